// The main window's menu bar and tool bar, each item wired to its handler.
#include "Mapunit.h"

#include <QActionGroup>
#include <QMenuBar>
#include <QToolBar>

namespace
{
//! A menu item with its handler and the hint the status line shows.
QAction* AddItem(QMenu* menu, const char* caption, TMainForm* form, void (TMainForm::*handler)(),
                 const char* hint = nullptr)
{
    // The menu owns the action it creates, so the pointer returned is for finding the item again
    // and not for deleting it.
    QAction* action = menu->addAction(caption);
    if (hint)
        action->setStatusTip(hint);
    // triggered also carries the item's checked state. Qt lets a handler with fewer parameters be
    // connected and drops the value, so a handler has to know its switch's state from elsewhere.
    QObject::connect(action, &QAction::triggered, form, handler);
    return action;
}

//! A check item: its handler sets the check.
QAction* AddCheckItem(QMenu* menu, const char* caption, TMainForm* form, void (TMainForm::*handler)())
{
    // Qt flips the check of a checkable item before it emits triggered. The handler therefore runs
    // with the check already changed and must set it from its own state, or the item and the
    // switch can drift apart.
    QAction* action = AddItem(menu, caption, form, handler);
    action->setCheckable(true);
    return action;
}
} // namespace

// Called from the constructor. Each item's action goes into a member, so that other code can check
// or reach it later, while the menus themselves stay local pointers owned by the menu or bar they
// were added to. Items appear on screen in the order they are added here.
void TMainForm::CreateMenus()
{
    MainMenu = menuBar();
    // An ampersand marks the letter that chooses an entry from the keyboard, here Alt+F for the
    // menu and further down x for Exit.
    QMenu* file = MainMenu->addMenu("&File");
    New1 = AddItem(file, "New", this, &TMainForm::New1Click);
    Open1 = AddItem(file, "&Open...", this, &TMainForm::FileOpen, "Open an existing file");
    SaveAs1 = AddItem(file, "Save As...", this, &TMainForm::SaveAs1Click);
    Save1 = AddItem(file, "&Save", this, &TMainForm::FileSave, "Save current file");
    Reload1 = AddItem(file, "Reload", this, &TMainForm::Reload1Click);
    QMenu* import = file->addMenu("Import");
    ImportDBFromMap1 = AddItem(import, "DB From Map", this, &TMainForm::ImportDBFromMap1Click);
    MergeObjects1 = AddItem(import, "Objects from Map", this, &TMainForm::MergeObjects1Click);
    Import1 = AddItem(import, "Terrain TGA", this, &TMainForm::Import1Click);
    TileTGA2 = AddItem(import, "Tile TGA", this, &TMainForm::TileTGA2Click);
    WaterTGA2 = AddItem(import, "Water TGA", this, &TMainForm::WaterTGA2Click);
    q1 = AddItem(import, "qTerrain .MAP", this, &TMainForm::q1Click);
    QMenu* exportMenu = file->addMenu("Export");
    ExportTerrain1 = AddItem(exportMenu, "Terrain TGA", this, &TMainForm::ExportTerrain1Click);
    TileTGA1 = AddItem(exportMenu, "Tile TGA", this, &TMainForm::TileTGA1Click);
    WaterTGA1 = AddItem(exportMenu, "Water TGA", this, &TMainForm::WaterTGA1Click);
    MAP1 = AddItem(exportMenu, "qTerrain .MAP", this, &TMainForm::MAP1Click);
    Configuration1 = AddItem(file, "Configuration", this, &TMainForm::Configuration1Click);
    // FileExit only closes the window; closeEvent then tells the application to end, so this item
    // and the window's close button take the same path.
    Exit1 = AddItem(file, "E&xit", this, &TMainForm::FileExit, "Exit this application");

    QMenu* tools = MainMenu->addMenu("Tools");
    GenerateShadows1 = AddItem(tools, "Generate Shadows", this, &TMainForm::GenerateShadows1Click);
    // Goes through Screenshot1Click to the handler of the tool bar's screenshot button, so both
    // take the picture the same way.
    Screenshot1 = AddItem(tools, "Screenshot", this, &TMainForm::Screenshot1Click);
    GlobalSettings1 = AddItem(tools, "Global Settings", this, &TMainForm::GlobalSettings1Click);
    WorldInformation1 = AddItem(tools, "World Information", this, &TMainForm::WorldInformation1Click);

    QMenu* view = MainMenu->addMenu("View");
    HideFog1 = AddCheckItem(view, "Hide Fog", this, &TMainForm::HideFog1Click);
    HideWater1 = AddCheckItem(view, "Hide Water", this, &TMainForm::HideWater1Click);
    QMenu* terrain = view->addMenu("Terrain");
    TerrainWireframe1 = AddCheckItem(terrain, "Terrain Wireframe", this, &TMainForm::TerrainWireframe1Click);
    HideTerrain1 = AddCheckItem(terrain, "Hide Terrain", this, &TMainForm::HideTerrain1Click);
    HideTerrainLighting1 = AddCheckItem(terrain, "Hide Terrain Lighting", this, &TMainForm::HideTerrainLighting1Click);
    QMenu* objects = view->addMenu("Objects");
    HideObjects1 = AddCheckItem(objects, "Hide Objects", this, &TMainForm::HideObjects1Click);
    ShowInvisibleObjects1 =
        AddCheckItem(objects, "Show Invisible Objects", this, &TMainForm::ShowInvisibleObjects1Click);
    ObjectWireframe1 = AddCheckItem(objects, "Object Wireframe", this, &TMainForm::ObjectWireframe1Click);
    DisableLOD1 = AddCheckItem(objects, "Disable LOD", this, &TMainForm::DisableLOD1Click);
    QMenu* time = view->addMenu("Time of Day");
    // These five items share no action group, unlike the mode buttons of the tool bar. Checking
    // Night does not uncheck Day by itself; the handlers have to keep the checks in step.
    Day1 = AddCheckItem(time, "Day", this, &TMainForm::Day1Click);
    Night1 = AddCheckItem(time, "Night", this, &TMainForm::Night1Click);
    DawnDusk1 = AddCheckItem(time, "Dawn/Dusk", this, &TMainForm::DawnDusk1Click);
    DayWeather1 = AddCheckItem(time, "Day Weather", this, &TMainForm::DayWeather1Click);
    NightWeather1 = AddCheckItem(time, "Night Weather", this, &TMainForm::NightWeather1Click);
    QMenu* sky = view->addMenu("Sky");
    HideEntireSky1 = AddCheckItem(sky, "Hide Entire Sky", this, &TMainForm::HideEntireSky1Click);
    HideClouds1 = AddCheckItem(sky, "Hide Clouds", this, &TMainForm::HideClouds1Click);
    HideSkyImage1 = AddCheckItem(sky, "Hide Sky Image", this, &TMainForm::HideSkyImage1Click);
    HideStars1 = AddCheckItem(sky, "Hide Stars", this, &TMainForm::HideStars1Click);

    QMenu* help = MainMenu->addMenu("&Help");
    About1 = AddItem(help, "&About...", this, &TMainForm::HelpAbout, "Show program information");
}

void TMainForm::CreateToolBar()
{
    ToolBar1 = addToolBar("ToolBar1");
    ToolBar1->setIconSize(QSize(32, 32));
    ToolBar1->setMovable(false);
    // One text serves as caption, tool tip and status hint. The lambda captures by reference,
    // which holds because it is called only while this function runs.
    auto button = [&](const char* hint, void (TMainForm::*handler)())
    {
        QAction* action = ToolBar1->addAction(hint);
        action->setToolTip(hint);
        action->setStatusTip(hint);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // Open and Save use the very handlers of the File menu, so a change to either command reaches
    // both places.
    SpeedButton1 = button("Open", &TMainForm::FileOpen);
    SpeedButton2 = button("Save", &TMainForm::FileSave);
    ToolBar1->addSeparator();
    SpeedButton3 = button("Move Mode", &TMainForm::ToolButton4Click);
    SpeedButton4 = button("Object Mode", &TMainForm::ToolButton5Click);
    SpeedButton5 = button("Tile Mode", &TMainForm::ToolButton6Click);
    SpeedButton6 = button("Terrain Mode", &TMainForm::ToolButton7Click);
    // An action group is exclusive unless told otherwise: pressing Tile Mode releases Object Mode,
    // and a click on the button already down leaves it down.
    auto* modes = new QActionGroup(this);
    for (QAction* mode : {SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6})
    {
        mode->setCheckable(true);
        modes->addAction(mode);
    }
    // Matches the Move page that CreatePages selects. setChecked does not emit triggered, so no
    // mode handler runs while the window is still being built.
    SpeedButton3->setChecked(true);
    ToolBar1->addSeparator();
    // This button and the next are added after the group is filled: they run a command once and
    // leave the mode button that is down as it is.
    SpeedButton7 = button("Take a Screenshot", &TMainForm::ToolButton9Click);
    SpeedButton12 = button("Show the Global Dialog", &TMainForm::GlobalSettings1Click);
}
