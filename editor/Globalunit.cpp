/*
 * Edits the map's global values, many of them held once per section, the time of day or weather
 * chosen on the tab bar. A change handler writes its control straight into ViewForm's mapDocument.
 * Sliders and colours then go through TabControl1Change, which hands the section to the terrain
 * and rewrites the controls in RefreshControls with signals blocked, so no handler runs again.
 * Changed sky, cloud and water names are only marked, and FormClose loads them. MainForm and
 * ViewForm must exist before the window is shown.
 */
#include "Globalunit.h"

#include "EditorColourDialog.h"
#include "EditorMessageBox.h"
#include "FormControls.h"
#include "GlobalRules.h"
#include "Mapunit.h"
#include "Viewunit.h"

#include "core/TeskError.h"
#include "qFrame/qCamera.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

TGlobalForm* GlobalForm = nullptr;

namespace
{
//! What the map's text fields hold besides their terminator.
constexpr int kLongestText = kAreaTextSize - 1;

//! Moves the slider down to the position snap gives for it, without running its change
//! handler again; that position.
int SnapSlider(QSlider* slider, int (*snap)(int))
{
    const int position = snap(slider->value());
    if (position != slider->value())
    {
        QSignalBlocker quiet(slider);
        slider->setValue(position);
    }
    return position;
}

QSlider* Slider(int minimum, int maximum, int start, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    // The range comes first, as a new slider holds 0 to 99 and would cut a larger start value.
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
    // Connected after the tabs are added, because adding the first one makes it current and emits
    // currentChanged.
    connect(TabControl1, &QTabBar::currentChanged, this, &TGlobalForm::TabControl1Change);
    layout->addWidget(TabControl1);

    auto* grid = new QGridLayout();
    int row = 0;
    // Builds one grid row and stores its widgets in the members passed by reference. The start
    // position is set before the connection, so building the window writes nothing to the map.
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
        // Set as real text, not as a Qt placeholder, and before the connection; the map's name
        // replaces it at the next refresh.
        edit = new QLineEdit(placeholder, this);
        edit->setMaxLength(kLongestText);
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(edit, row, 1, 1, 4);
        connect(edit, &QLineEdit::textChanged, this, handler);
        ++row;
    };
    box("Sky", SkyBox, "../Sky/sky1.tga", &TGlobalForm::SkyBoxChange);
    box("Clouds", CloudBox, "../Sky/clouds.tga", &TGlobalForm::CloudBoxChange);
    box("Water", WaterBox, "../Water/water", &TGlobalForm::WaterBoxChange);

    for (int n = 0; n < kSounds; ++n)
    {
        SoundBox[n] = new QLineEdit(QString("sound[%1][]").arg(n), this);
        SoundBox[n]->setMaxLength(kLongestText);
        MinBox[n] = new QLineEdit(this);
        MaxBox[n] = new QLineEdit(this);
        // The arrows of the least pause sit at 2n and those of the greatest at 2n + 1, so n = 1
        // uses 2 and 3.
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
        // Connected after Attach, whose setText would otherwise store -1 in the map. The arrows
        // need no link of their own: a step changes the edit's text, and textChanged stores it.
        connect(SoundBox[n], &QLineEdit::textChanged, this, [this, n]() { SoundBoxChange(n); });
        connect(MinBox[n], &QLineEdit::textChanged, this, [this, n]() { MinBoxChange(n); });
        connect(MaxBox[n], &QLineEdit::textChanged, this, [this, n]() { MaxBoxChange(n); });
        ++row;
    }

    sliderRow("Clip", ClipSlider, ClipLabel, 100, 5000, 300, &TGlobalForm::ClipSliderChange);
    // The handler snaps down to a multiple of 50, so a key step of 1 from 300 would fall back to
    // 300.
    ClipSlider->setSingleStep(50);
    ClipSlider->setPageStep(100);
    sliderRow("Height Scale", ScaleSlider, ScaleLabel, 100, 1000, 1000, &TGlobalForm::ScaleSliderChange);
    sliderRow("Detail", DetailSlider, DetailLabel, 1, 128, 1, &TGlobalForm::DetailSliderChange);
    layout->addLayout(grid);

    Button1 = new QPushButton("Close", this);
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(Button1, 0, Qt::AlignRight);

    // These texts last only until RefreshControls writes the map's own values.
    ClipLabel->setText("1000");
    ScaleLabel->setText("1.0");
    DetailLabel->setText("15");
    adjustSize();
    move(screen()->availableGeometry().center() - rect().center());
}

// Moves the tab without applying the section: neither the terrain nor the controls follow until
// TabControl1Change runs.
void TGlobalForm::SelectTab(int section)
{
    QSignalBlocker quiet(TabControl1);
    TabControl1->setCurrentIndex(section);
}

int TGlobalForm::Section() const
{
    // The result is used as an array index, and a tab bar without a current tab reports -1.
    return std::clamp(TabControl1->currentIndex(), 0, kAreaSectionCount - 1);
}

// Applies the current section: ticks its menu item, hands it to a loaded terrain and refreshes the
// controls. The slider and colour handlers call it too, so that labels and shapes follow the new
// value.
void TGlobalForm::TabControl1Change()
{
    const int section = Section();
    // The order must match the tabs, since the index s stands for both.
    QAction* items[] = {MainForm->Day1, MainForm->Night1, MainForm->DawnDusk1, MainForm->DayWeather1,
                        MainForm->NightWeather1};
    for (int s = 0; s < kAreaSectionCount; ++s)
        items[s]->setChecked(s == section);
    if (ViewForm && ViewForm->TerrainLoaded())
    {
        ViewForm->terrain->SetTimeOfDay(section);
        // The time of day sets the terrain's fog; the View menu's switches go over it.
        MainForm->KeepViewSwitchesInForce();
    }
    RefreshControls(section);
}

void TGlobalForm::RefreshControls(int section)
{
    // Every descendant stays blocked until the vector is destroyed on return. Otherwise setting a
    // slider would run its handler, which writes the map and comes back here.
    std::vector<QSignalBlocker> quiet;
    for (QObject* control : findChildren<QObject*>())
        quiet.emplace_back(control);

    const AreaFile& map = ViewForm->mapDocument;
    FogColorShape->SetColour(ColourOfWord(ColourWord(map.fogColor[section])));
    AmbColorShape->SetColour(ColourOfWord(ColourWord(map.ambient[section])));
    SunColorShape->SetColour(ColourOfWord(ColourWord(map.sun[section])));
    FogLabel->setText(QString::asprintf("%.2f", map.fogStart[section]));
    // The scales here undo those of the handlers: a fogStart of 0.5 gives position 500, and a
    // detailTile of 7.5 gives 15.
    FogSlider->setValue(SliderPosition(map.fogStart[section], 1000.0f));
    CloudLabel->setText(QString::asprintf("%.2f", map.cloudAlpha[section]));
    CloudSlider->setValue(SliderPosition(map.cloudAlpha[section], 1000.0f));

    auto text = [](const auto& field) { return QString::fromStdString(std::string(FixedText(field))); };
    SkyBox->setText(text(map.skyName[section]));
    CloudBox->setText(text(map.cloudsName));
    WaterBox->setText(text(map.waterName));
    for (int n = 0; n < kSounds; ++n)
    {
        SoundBox[n]->setText(text(map.soundName[n][section]));
        MinBox[n]->setText(QString::number(map.soundMin[n][section]));
        MaxBox[n]->setText(QString::number(map.soundMax[n][section]));
    }

    ClipLabel->setText(QString::asprintf("%.2f", map.clip));
    // A clip of 6000 leaves the slider at its end, 5000, while the label shows 6000.00. The map
    // keeps its value, as the blocked slider reports no change.
    ClipSlider->setValue(SliderPosition(map.clip, 1.0f));
    ScaleLabel->setText(QString::asprintf("%.2f", map.heightScale));
    ScaleSlider->setValue(SliderPosition(map.heightScale, 100.0f));
    DetailLabel->setText(QString::asprintf("%.1f", map.detailTile));
    DetailSlider->setValue(SliderPosition(map.detailTile, 2.0f));
}

void TGlobalForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimised. Running
    // FormShow then would clear skyMark and lose a pending sky rebuild.
    if (!event->spontaneous())
        FormShow();
}

// QDialog's own closeEvent is not called, since it would call reject, which here calls close
// again.
void TGlobalForm::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

// close sends a closeEvent and so runs FormClose, while QDialog's reject would just hide the
// window.
void TGlobalForm::reject()
{
    // Escape closes the window as its Close button does.
    close();
}

void TGlobalForm::FormShow()
{
    // The refresh that follows fills the boxes with signals blocked, so the mark stays clear until
    // a name is edited.
    skyMark = false;
    TabControl1Change();
}

void TGlobalForm::FormClose()
{
    // Without a terrain there is nothing to rebuild; the edited names are already in the map
    // document.
    if (!ViewForm || !ViewForm->TerrainLoaded())
        return;
    qTerrain* terrain = ViewForm->terrain;
    if (skyMark)
    {
        // Built once for the changes made since the window was shown.
        skyMark = false;
        try
        {
            terrain->ResetSky();
        }
        catch (const TeskError& error)
        {
            ShowMessageBox(this, error.what(), "Error");
        }
        // Reached after a failed rebuild too, as the error is caught above.
        MainForm->KeepViewSwitchesInForce();
    }
    if (waterMark)
        terrain->LoadWaterTextures();
}

void TGlobalForm::FogSliderChange()
{
    // Position 250 is stored as 0.25, in the current section only.
    ViewForm->mapDocument.fogStart[Section()] = FractionOfPosition(FogSlider->value());
    TabControl1Change();
}

void TGlobalForm::CloudSliderChange()
{
    ViewForm->mapDocument.cloudAlpha[Section()] = FractionOfPosition(CloudSlider->value());
    TabControl1Change();
}

void TGlobalForm::ClipSliderChange()
{
    // Position 337 becomes 300, and the slider, the map and the camera then agree.
    const int position = SnapSlider(ClipSlider, SnapClipPosition);
    ViewForm->mapDocument.clip = static_cast<float>(position);
    if (ViewForm->camera)
        ViewForm->camera->SetFarClip(static_cast<float>(position));
    TabControl1Change();
}

void TGlobalForm::ScaleSliderChange()
{
    // Position 876 snaps to 870 and is stored as 8.7.
    ViewForm->mapDocument.heightScale = HeightScaleOfPosition(SnapSlider(ScaleSlider, SnapScalePosition));
    TabControl1Change();
}

void TGlobalForm::DetailSliderChange()
{
    // Position 15 is stored as 7.5.
    ViewForm->mapDocument.detailTile = DetailTileOfPosition(DetailSlider->value());
    TabControl1Change();
}

// rgb points at three floats inside the map document, which are overwritten in place; cancelling
// leaves them as they were. The shape is not recoloured here: the refresh reads its colour back
// from the map.
void TGlobalForm::ChooseColour(ShapeWidget* shape, float* rgb)
{
    QColor chosen;
    if (!RunColourDialog(this, shape->Colour(), chosen))
        return;
    ColourChannels(ColourWordOf(chosen), rgb);
    TabControl1Change();
}

void TGlobalForm::FogColorShapeMouseUp()
{
    ChooseColour(FogColorShape, ViewForm->mapDocument.fogColor[Section()]);
}

void TGlobalForm::AmbColorShapeMouseUp()
{
    ChooseColour(AmbColorShape, ViewForm->mapDocument.ambient[Section()]);
}

void TGlobalForm::SunColorShapeMouseUp()
{
    ChooseColour(SunColorShape, ViewForm->mapDocument.sun[Section()]);
}

// Runs at each keystroke, so it stores the name and leaves the costly rebuild to FormClose.
void TGlobalForm::SkyBoxChange()
{
    SetFixedText(ViewForm->mapDocument.skyName[Section()], SkyBox->text().toStdString());
    skyMark = true;
}

void TGlobalForm::CloudBoxChange()
{
    // One name serves all sections, unlike the sky's, which is stored per section.
    SetFixedText(ViewForm->mapDocument.cloudsName, CloudBox->text().toStdString());
    skyMark = true;
}

void TGlobalForm::WaterBoxChange()
{
    SetFixedText(ViewForm->mapDocument.waterName, WaterBox->text().toStdString());
    waterMark = true;
}

void TGlobalForm::SoundBoxChange(int n)
{
    SetFixedText(ViewForm->mapDocument.soundName[n][Section()], SoundBox[n]->text().toStdString());
}

// An emptied box or a lone minus sign is stored as 0. The edit's text is not rewritten, so
// half-typed numbers stay as they are.
void TGlobalForm::MinBoxChange(int n)
{
    ViewForm->mapDocument.soundMin[n][Section()] = ReadSoundPause(MinBox[n]->text().toStdString());
}

void TGlobalForm::MaxBoxChange(int n)
{
    // Stored independently of the least pause; neither box adjusts the other.
    ViewForm->mapDocument.soundMax[n][Section()] = ReadSoundPause(MaxBox[n]->text().toStdString());
}
