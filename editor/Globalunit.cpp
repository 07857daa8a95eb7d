#include "Globalunit.h"

#include "FormControls.h"
#include "Mapunit.h"
#include "Viewunit.h"

#include "terrain/qTerrain.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QVBoxLayout>

TGlobalForm* GlobalForm = nullptr;

namespace
{
QSlider* Slider(int minimum, int maximum, int start, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(minimum, maximum);
    slider->setValue(start);
    return slider;
}
} // namespace

TGlobalForm::TGlobalForm() : QDialog(MainForm, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setWindowTitle("Global Settings");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    TabControl1 = new QTabBar(this);
    for (const char* tab : {"Day", "Night", "Dawn/Dusk", "Day Weather", "Night Weather"})
        TabControl1->addTab(tab);
    connect(TabControl1, &QTabBar::currentChanged, this, &TGlobalForm::TabControl1Change);
    layout->addWidget(TabControl1);

    auto* grid = new QGridLayout();
    int row = 0;
    auto sliderRow = [&](const char* caption, QSlider*& slider, QLabel*& label, int minimum, int maximum, int start,
                         void (TGlobalForm::*handler)())
    {
        slider = Slider(minimum, maximum, start, this);
        label = new QLabel(this);
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(slider, row, 1, 1, 3);
        grid->addWidget(label, row, 4);
        connect(slider, &QSlider::valueChanged, this, handler);
        ++row;
    };
    sliderRow("Fog", FogSlider, FogLabel, 0, 1000, 500, &TGlobalForm::FogSliderChange);
    sliderRow("Clouds", CloudSlider, CloudLabel, 0, 1000, 1000, &TGlobalForm::CloudSliderChange);

    auto shape = [&](const char* caption, ShapeWidget*& square, void (TGlobalForm::*handler)())
    {
        square = new ShapeWidget(ShapeWidget::Kind::Square, Qt::white, this);
        square->setFixedSize(24, 24);
        square->onMouseUp = [this, handler]() { (this->*handler)(); };
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(square, row, 1);
        ++row;
    };
    shape("Fog Color", FogColorShape, &TGlobalForm::FogColorShapeMouseUp);
    shape("Ambient Color", AmbColorShape, &TGlobalForm::AmbColorShapeMouseUp);
    shape("Sun Color", SunColorShape, &TGlobalForm::SunColorShapeMouseUp);

    auto box = [&](const char* caption, QLineEdit*& edit, const char* placeholder, void (TGlobalForm::*handler)())
    {
        edit = new QLineEdit(placeholder, this);
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(edit, row, 1, 1, 4);
        connect(edit, &QLineEdit::textEdited, this, handler);
        ++row;
    };
    box("Sky", SkyBox, "../Sky/sky1.tga", &TGlobalForm::SkyBoxChange);
    box("Clouds", CloudBox, "../Sky/clouds.tga", &TGlobalForm::CloudBoxChange);
    box("Water", WaterBox, "../Water/water", &TGlobalForm::WaterBoxChange);

    for (int n = 0; n < kSounds; ++n)
    {
        SoundBox[n] = new QLineEdit(QString("sound[%1][]").arg(n), this);
        MinBox[n] = new QLineEdit(this);
        MaxBox[n] = new QLineEdit(this);
        UpDown[2 * n] = new SpinArrows(this);
        UpDown[2 * n]->Attach(MinBox[n], -1, 10000, -1);
        UpDown[2 * n + 1] = new SpinArrows(this);
        UpDown[2 * n + 1]->Attach(MaxBox[n], -1, 10000, -1);
        grid->addWidget(new QLabel(QString("Sound %1").arg(n + 1), this), row, 0);
        grid->addWidget(SoundBox[n], row, 1);
        grid->addWidget(MinBox[n], row, 2);
        grid->addWidget(UpDown[2 * n], row, 3);
        grid->addWidget(MaxBox[n], row, 4);
        grid->addWidget(UpDown[2 * n + 1], row, 5);
        connect(SoundBox[n], &QLineEdit::textEdited, this, [this, n]() { SoundBoxChange(n); });
        connect(MinBox[n], &QLineEdit::textChanged, this, [this, n]() { MinBoxChange(n); });
        connect(MaxBox[n], &QLineEdit::textChanged, this, [this, n]() { MaxBoxChange(n); });
        ++row;
    }

    sliderRow("Clip", ClipSlider, ClipLabel, 100, 5000, 300, &TGlobalForm::ClipSliderChange);
    ClipSlider->setSingleStep(50);
    ClipSlider->setPageStep(100);
    sliderRow("Height Scale", ScaleSlider, ScaleLabel, 100, 1000, 1000, &TGlobalForm::ScaleSliderChange);
    sliderRow("Detail", DetailSlider, DetailLabel, 1, 128, 1, &TGlobalForm::DetailSliderChange);
    layout->addLayout(grid);

    Button1 = new QPushButton("Close", this);
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(Button1, 0, Qt::AlignRight);
}

void TGlobalForm::SelectTab(int section)
{
    QSignalBlocker quiet(TabControl1);
    TabControl1->setCurrentIndex(section);
}

void TGlobalForm::TabControl1Change()
{
    const int section = TabControl1->currentIndex();
    QAction* items[] = {MainForm->Day1, MainForm->Night1, MainForm->DawnDusk1, MainForm->DayWeather1,
                        MainForm->NightWeather1};
    for (int s = 0; s < 5; ++s)
        items[s]->setChecked(s == section);
    if (ViewForm && ViewForm->TerrainLoaded())
        ViewForm->terrain->SetTimeOfDay(section);
    // Refilling the controls from the map is not built yet.
}

void TGlobalForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TGlobalForm::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

// The settings' edits of the map are not built yet.
void TGlobalForm::FormShow() {}
void TGlobalForm::FormClose() {}
void TGlobalForm::FogSliderChange() {}
void TGlobalForm::CloudSliderChange() {}
void TGlobalForm::ClipSliderChange() {}
void TGlobalForm::ScaleSliderChange() {}
void TGlobalForm::DetailSliderChange() {}
void TGlobalForm::FogColorShapeMouseUp() {}
void TGlobalForm::AmbColorShapeMouseUp() {}
void TGlobalForm::SunColorShapeMouseUp() {}
void TGlobalForm::SkyBoxChange() {}
void TGlobalForm::CloudBoxChange() {}
void TGlobalForm::WaterBoxChange() {}
void TGlobalForm::SoundBoxChange(int) {}
void TGlobalForm::MinBoxChange(int) {}
void TGlobalForm::MaxBoxChange(int) {}
