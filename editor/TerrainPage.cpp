// The Terrain page: the vertex buttons, the height brush and the water level.
#include "Mapunit.h"

#include "FormControls.h"
#include "TileRules.h"
#include "Viewunit.h"

#include "qFrame/qCamera.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

// The page gets no parent here, so the caller has to put it into a parent or own it. Its controls
// are children of the page or of the water box and go with it, while the form's members keep plain
// pointers to them.
QWidget* TMainForm::BuildTerrainPage()
{
    auto* page = new QWidget();
    auto* layout = new QVBoxLayout(page);

    auto* vertices = new QHBoxLayout();
    auto button = [page](const char* caption, const char* hint)
    {
        auto* speed = new QToolButton(page);
        speed->setText(caption);
        // A null hint, as for "Clear", leaves the button without one.
        if (hint)
            SetHint(speed, hint);
        return speed;
    };
    SpeedButton9 = button("Level", "Level Selected Vertices");
    SpeedButton10 = button("Smooth", "Smooth Selected Vertices");
    SpeedButton11 = button("Clear", nullptr);
    for (QToolButton* speed : {SpeedButton9, SpeedButton10, SpeedButton11})
        vertices->addWidget(speed);
    connect(SpeedButton9, &QToolButton::clicked, this, &TMainForm::SpeedButton9Click);
    connect(SpeedButton10, &QToolButton::clicked, this, &TMainForm::SpeedButton10Click);
    connect(SpeedButton11, &QToolButton::clicked, this, &TMainForm::SpeedButton11Click);
    layout->addLayout(vertices);

    layout->addWidget(new QLabel("Brush Size", page));
    TerrainBrushBox = new QComboBox(page);
    TerrainBrushBox->addItems({"1", "3", "5", "7", "9"});
    layout->addWidget(TerrainBrushBox);

    auto* water = new QGroupBox("Water", page);
    auto* waterLayout = new QVBoxLayout(water);
    waterLayout->addWidget(new QLabel("Tile Water Level", water));
    TrackBar1 = new QSlider(Qt::Vertical, water);
    TrackBar1->setRange(0, 256);
    // 0 at the top: the highest water.
    TrackBar1->setInvertedAppearance(true);
    TrackBar1->setTickInterval(16);
    TrackBar1->setTickPosition(QSlider::TicksBothSides);
    // Set before valueChanged is connected, so the starting value doesn't run TrackBar1Change,
    // which uses ViewForm, while the page is still being built.
    TrackBar1->setValue(254);
    SetHint(TrackBar1, "Raise/Lower current tile's water level");
    waterLayout->addWidget(TrackBar1, 1);
    Button8 = new QPushButton("Set Water Globally", water);
    SetHint(Button8, "Set the water level of the entire map to the same as the current tile's water level");
    waterLayout->addWidget(Button8);
    // The frame loop moves the slider with its signals blocked.
    connect(TrackBar1, &QSlider::valueChanged, this, &TMainForm::TrackBar1Change);
    connect(Button8, &QPushButton::clicked, this, &TMainForm::Button8Click);
    // The stretch of 1 gives the water box the spare height of the page, and with it the slider
    // inside.
    layout->addWidget(water, 1);
    return page;
}

void TMainForm::SpeedButton11Click()
{
    ViewForm->ClearVertexSelection();
}

void TMainForm::SpeedButton9Click()
{
    if (ViewForm->TerrainLoaded())
        LevelVertices(*ViewForm->terrain, ViewForm->vertexSelection);
}

void TMainForm::SpeedButton10Click()
{
    if (ViewForm->TerrainLoaded())
        SmoothVertices(*ViewForm->terrain, ViewForm->vertexSelection);
}

// Runs on each change of the slider's value, so the water follows a drag while it is under way.
// The tile changed is the one at the camera's x and z; the camera's height plays no part.
void TMainForm::TrackBar1Change()
{
    if (!ViewForm->TerrainLoaded())
        return;
    const Vector3& at = ViewForm->camera->position;
    SetWaterUnder(*ViewForm->terrain, at.x, at.z, WaterLevelOfSlider(TrackBar1->value()));
}

void TMainForm::Button8Click()
{
    // Takes the level from the slider, not from the terrain; the frame loop's updates of the
    // slider are what tie it to the current tile.
    if (ViewForm->TerrainLoaded())
        SetWaterEverywhere(*ViewForm->terrain, WaterLevelOfSlider(TrackBar1->value()));
}
