#include "Newmapunit.h"

#include "EditorMessageBox.h"
#include "Mapunit.h"

#include "platform/os/Path.h"
#include "terrain/AreaFile.h"
#include "terrain/FixedText.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <cstdio>
#include <filesystem>

TNewMapForm* NewMapForm = nullptr;

namespace
{
constexpr int kSizeStep = 16;
//! Sizes beyond this would make maps of gigabytes.
constexpr int kLargestSize = 8192;

bool IsFolder(const std::filesystem::path& path)
{
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}
} // namespace

TNewMapForm::TNewMapForm() : QDialog(MainForm)
{
    setWindowTitle("New Map");
    auto* form = new QFormLayout(this);
    Label10 = new QLabel(this);
    form->addRow("Map File Name:", Label10);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setRange(1, 100);
    TrackBar1->setTickInterval(5);
    TrackBar1->setValue(16);
    Label3 = new QLabel(this);
    auto* fpp = new QHBoxLayout();
    fpp->addWidget(TrackBar1);
    fpp->addWidget(Label3);
    form->addRow("Feet Per Pixel(FPP):", fpp);
    Edit1 = new QLineEdit("256", this);
    Edit2 = new QLineEdit("256", this);
    Edit2->setEnabled(false);
    auto* size = new QHBoxLayout();
    size->addWidget(Edit1);
    size->addWidget(new QLabel("x", this));
    size->addWidget(Edit2);
    form->addRow("Dimensions(pixels):", size);
    Panel2 = new QLabel(this);
    form->addRow(Panel2);
    Edit3 = new QLineEdit(this);
    Edit4 = new QLineEdit(this);
    Edit5 = new QLineEdit(this);
    form->addRow("Tile Directory:", Edit3);
    form->addRow("Object Texture Directory:", Edit4);
    form->addRow("Clouds:", Edit5);
    const char* skies[] = {"Day Sky:", "Night Sky:", "Dawn/Dusk Sky:", "Day Weather Sky:", "Night Weather Sky:"};
    for (int i = 0; i < 5; ++i)
    {
        skyEdits[i] = new QLineEdit(this);
        form->addRow(skies[i], skyEdits[i]);
    }
    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    connect(ok, &QPushButton::clicked, this, &TNewMapForm::Button1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::textChanged, this, &TNewMapForm::Edit1Change);
    connect(TrackBar1, &QSlider::valueChanged, this, &TNewMapForm::Edit1Change);
    Edit1Change();
}

int TNewMapForm::MapSize() const
{
    return Edit1->text().toInt();
}

void TNewMapForm::Edit1Change()
{
    Label3->setNum(TrackBar1->value());
    double miles = Edit1->text().toDouble() * TrackBar1->value() * (1.0 / 5280.0);
    char text[64];
    std::snprintf(text, sizeof text, "%.1fx%.1f miles", miles, miles);
    Panel2->setText(text);
    Edit2->setText(Edit1->text());
}

void TNewMapForm::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TNewMapForm::FormShow()
{
    Label3->setNum(TrackBar1->value());
    std::string start = NativePath(MainForm->startDirectory);
    std::filesystem::path relative = std::filesystem::path(NativePath(newMapPath)).lexically_relative(start);
    std::string shown = relative.empty() ? newMapPath : relative.generic_string();
    if (SplitPath(shown).extension.empty())
        shown += ".mpb";
    mapFolder = SplitPath(shown).folder;
    Label10->setText(QString::fromStdString(shown));
    newMapPath = shown;
}

void TNewMapForm::Button1Click()
{
    int size = MapSize();
    // A size of 0 or below would make a map without samples.
    if (size % kSizeStep != 0 || size <= 0 || size > kLargestSize)
    {
        char text[64];
        std::snprintf(text, sizeof text, "Map size must be multiple of %d", kSizeStep);
        ShowMessageBox(this, text, "Failed");
        return;
    }
    std::filesystem::path base = std::filesystem::path(NativePath(MainForm->startDirectory)) / NativePath(mapFolder);
    std::string tiles = Edit3->text().toStdString();
    if (tiles != ".")
    {
        if (tiles.empty() || tiles.back() != '/')
            Edit3->setText(QString::fromStdString(tiles += '/'));
        if (!IsFolder(base / NativePath(tiles)))
        {
            ShowMessageBox(this, "Tile directory doesn't exit", "Failed");
            return;
        }
    }
    std::string textures = Edit4->text().toStdString();
    if (textures != "." && !IsFolder(base / NativePath(textures)))
    {
        ShowMessageBox(this, "Object texture directory doesn't exist", "Failed");
        return;
    }
    accept();
}

void TNewMapForm::ApplyTo(AreaFile& document) const
{
    SetFixedText(document.tilesDir, Edit3->text().toStdString());
    SetFixedText(document.objTexDir, Edit4->text().toStdString());
    SetFixedText(document.cloudsName, Edit5->text().toStdString());
    for (int i = 0; i < 5; ++i)
        SetFixedText(document.skyName[i], skyEdits[i]->text().toStdString());
    document.fpp = static_cast<float>(TrackBar1->value());
}
