#pragma once

#include "AsyncKeyState.h"
#include "ObjectEditOptions.h"
#include "TileGroup.h"
#include "TransitionGroup.h"

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PictureWidget;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class ShapeWidget;
class qBitmap;
struct AreaEntry;
struct PlacementOptions;
class qVisual;
class qTerrainObject;

//! The editor's main window: the frame around the view and the small windows, with the
//! menus, the tool bar, the status line and the tool panel's four pages, and the state the
//! editor's commands share. It keeps the polled key state from the key events of every
//! editor window. Its work is split by concern: the window and its menus here and in
//! MainMenus.cpp, the map commands in MapCommands.cpp, one file per page, the View menu,
//! import and export, and the tools.
class TMainForm : public QMainWindow
{
public:
    TMainForm();
    ~TMainForm() override;

    //! The first show: fills the group box, sets the Object page's start values and both
    //! brush boxes, shows the statistics panel and the overview map, activates the Move
    //! page, applies the time-of-day tab and gives the view the focus.
    void FormShow();
    //! Puts a window into the frame's client area as a child window with a title bar and
    //! only a minimise button.
    QMdiSubWindow* AddChildWindow(QWidget* form);
    //! Shows a window, and the child window frame around it when it has one.
    static void ShowChildWindow(QWidget* form);

    // ---- map commands (MapCommands.cpp) ----

    //! Replaces the open map by the area file at path, or with textImport the text map
    //! file, read into the current maps. False when the file does not read: the map that
    //! was open stays open (none at start-up), or when the terrain does not build (shown,
    //! and the application told to end).
    bool LoadMap(const std::string& path, bool textImport);
    //! "New": a new empty map saved under a chosen name and opened.
    void New1Click();
    //! "Open...": loads a chosen area file.
    void FileOpen();
    //! "Save": writes the map and its next numbered backup; refused under "EdData".
    void FileSave();
    //! Save's work: false when refused or when the map was not written (both shown).
    bool SaveCurrentMap();
    //! "Save As...": writes the map under a chosen name, which becomes the current map.
    void SaveAs1Click();
    //! "Reload": loads the current map again.
    void Reload1Click();
    //! "Take a Screenshot": the back buffer as a TGA, or a BMP under a .bmp or .jpg name.
    void ToolButton9Click();
    void Screenshot1Click();
    //! "Configuration": the configuration dialog, modally.
    void Configuration1Click();
    //! "Exit": closes the main window, which ends the editor.
    void FileExit();

    // ---- import and export (ImportExport.cpp) ----
    void ImportDBFromMap1Click();
    void MergeObjects1Click();
    void Import1Click();
    void TileTGA2Click();
    void WaterTGA2Click();
    void q1Click();
    void ExportTerrain1Click();
    void TileTGA1Click();
    void WaterTGA1Click();
    void MAP1Click();

    // ---- tools and help (ToolCommands.cpp) ----
    void GenerateShadows1Click();
    //! Bakes the lightmap of the open map into path (GenerateShadows.cpp); throws TeskError.
    void GenerateLightmap(const std::string& path, int32_t darkness, int32_t sun, int32_t resolution,
                          bool includeLights, bool outputTga, bool blur);
    void GlobalSettings1Click();
    void WorldInformation1Click();
    void HelpAbout();

    // ---- edit modes: the mode buttons and the page tabs (EditModes.cpp) ----
    //! The four mode buttons: each shows its page and sets the edit mode, Move 0, Object 1,
    //! Tile 2, Terrain 3.
    void ToolButton4Click();
    void ToolButton5Click();
    void ToolButton6Click();
    void ToolButton7Click();
    //! A page chosen by its tab: the grabbed object is let go, and the page's mode button
    //! and edit mode follow the page.
    void PageControl1Change();
    //! The object keys, previewed before the main window's controls and forwarded by the
    //! view (virtual-key codes). Shift sets the Shift flag; Delete, Space, F1 to F3 and the
    //! Control and numpad nudges act only while no text box has the keyboard.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void FormKeyUp(int key, Qt::KeyboardModifiers shift);
    //! A mouse button released over the main window goes on to the view unchanged.
    void FormMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

    // ---- Move page: the camera (MovePage.cpp) ----
    void Button1Click(); //!< "Jump To..."
    void Button3Click(); //!< "Set Home"
    void Button2Click(); //!< "Return Home"
    void TopRButtonClick();
    void WalkRButtonClick();
    void FlyRButtonClick();

    // ---- Object page: library and placement (ObjectPage.cpp) ----
    //! The group box changed: lists the object types of the chosen group.
    void ComboBox1Change();
    void ListBox1Click();
    void ListBox1MouseDown(Qt::MouseButton button, int x, int y);
    void ListBox1MouseUp(Qt::MouseButton button, int x, int y);
    void Button16Click(); //!< "Import Object"
    void Button17Click(); //!< "Ren"
    void Button18Click(); //!< "Del"
    //! The object type placed next: library entry index, with the visual part it places;
    //! none for an index outside the library.
    void SelectObjectType(int32_t index);
    //! Refills the group box with the map's library names, selecting group keep (the first
    //! when it is not there), and lists its types.
    void RefillGroupBox(int32_t keep);
    //! Loads the model of the type just appended to the map's library into the terrain's.
    //! When it fails the error shows under "Error Importing Object" and the type goes
    //! again (with its group when it was made for it, groupsBefore being the count before).
    bool LoadAppendedType(AreaEntry* entry, int32_t groupsBefore);
    void PlaceButtonClick();
    void MoveButtonClick();
    void RotButtonClick();
    void ScaleButtonClick();
    void XButtonClick();
    void YButtonClick();
    void ZButtonClick();
    void Edit1Change();
    void Edit2Change();
    void Button4Click();  //!< "Reset All Heights"
    void Button5Click();  //!< "Clear All Objects"
    void Button9Click();  //!< "Global Place"
    void Button10Click(); //!< "Object Paint"
    void EditProperties1Click();
    void Information1Click();
    void MoveToGroup1Click();
    void RemoveFromMap1Click();
    void ResetHeights1Click();
    void Rename1Click();
    void Replace1Click();
    void ResetRotations1Click();
    void ResetScales1Click();
    void TrimObject1Click();
    void Delete1Click();
    //! A chosen model file relative to the map's folder, as the library keeps it; empty when
    //! it does not fit a library field (shown under caption).
    std::string ModelPathInMap(const std::string& chosen, const char* caption);
    //! Unbinds the device's material and textures before objects or types go.
    void UnbindObjectTextures();
    //! What placing candidates reads of the Object page, with the dialog's under-water choice.
    PlacementOptions PagePlacementOptions(bool underWater) const;
    //! Reset All Heights (type -1) and Reset Heights: each object's height the ground's under
    //! it, plus Edit5 with Set Position, after "Are you sure?".
    void ResetObjectHeights(int32_t type);
    //! Reset Rotations and Reset Scales: change for each object of the selected type, after
    //! the question; nothing while no type is selected.
    void ChangeObjectsOfType(const char* question, const std::function<void(qTerrainObject*)>& change);

    // ---- Tiles page (TilesPage.cpp) ----
    //! Redraws the tile picker.
    void RefreshTilePicker();
    //! Sets the tile of cell (column, row); nothing outside the map.
    void PaintTile(int32_t column, int32_t row, int32_t tile);
    //! The first tile group holding the tile, or null.
    TileGroup* FindTileGroup(int32_t tile) const;
    //! Shows the tile's picture in the control, or its tile group's tiles in their grid.
    void DrawTileImage(PictureWidget* picture, int32_t tile);
    void ImageClick(PictureWidget* sender);
    void ScrollBar1Change();
    void AllTilesCheckClick();
    void GenerateTransitions(); //!< "Generate Transitions"
    void ClearTransitions();    //!< "Clear Transitions"
    void Button14Click();       //!< "Edit Transition Groups"
    void Button15Click();       //!< "Reload Tiles"
    void Button12Click();       //!< "Import Tile Group"
    void Button13Click();       //!< "Delete Tile"
    void Button19Click();       //!< "Re-Import Tile Group"
    void Button11Click();       //!< "Fill Height Range"

    // ---- Terrain page (TerrainPage.cpp) ----
    void SpeedButton9Click();  //!< "Level Selected Vertices"
    void SpeedButton10Click(); //!< "Smooth Selected Vertices"
    void SpeedButton11Click(); //!< clears the vertex selection
    void TrackBar1Change();
    void Button8Click(); //!< "Set Water Globally"

    // ---- View menu (ViewMenu.cpp): each switch toggles from the state the window
    // starts with, checks its item to match and keeps the check in the configuration ----
    void TerrainWireframe1Click();
    void HideObjects1Click();
    void ShowInvisibleObjects1Click();
    void HideFog1Click();
    void HideTerrain1Click();
    void HideWater1Click();
    void Day1Click();
    void Night1Click();
    void DawnDusk1Click();
    void DayWeather1Click();
    void NightWeather1Click();
    void HideEntireSky1Click();
    void HideClouds1Click();
    void HideSkyImage1Click();
    void HideStars1Click();
    void HideTerrainLighting1Click();
    void ObjectWireframe1Click();
    void DisableLOD1Click();
    //! Puts the switches' state into the terrain and its sky again, after a map load, a
    //! time of day or a rebuilt sky has set them anew.
    void KeepViewSwitchesInForce();

    //! Path of the current map as the user chose it.
    std::string currentMap = "Area1/area.mpb";
    //! Why the last LoadMap did not read its file.
    std::string loadError;
    //! The working folder at start-up with a backslash appended.
    std::string startDirectory;
    //! The key state the editor polls.
    AsyncKeyState keyState;
    //! Library index of the object type chosen on the Object page, -1 for none, and the
    //! visual it places.
    int16_t selectedType = -1;
    qVisual* selectedVisual = nullptr;
    //! The Random Scale range in percent.
    int32_t randomScaleMin = 0;
    int32_t randomScaleMax = 0;
    //! The Object page's sub-mode and axis buttons.
    ObjectEditOptions objectOptions;
    //! Set while Shift is held (Terrain mode then adds to the vertex selection).
    bool shiftDown = false;
    //! The tile the Tiles page paints, -1 for none.
    int32_t selectedTile = 0;
    //! The picker's first listed tile shown: its scroll position times 3.
    int32_t firstVisibleTile = 0;
    //! The map's tile groups, newest first, and its transition groups.
    TileGroupList tileGroups;
    TransitionGroupList transitionGroups;
    //! Top View: the angles it replaced, given back by Walking or Flying.
    bool topView = false;
    float savedPitch = 0.0f;
    float savedYaw = 0.0f;

    // Menus.
    QMenuBar* MainMenu = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction *New1 = nullptr, *Open1 = nullptr, *SaveAs1 = nullptr, *Save1 = nullptr, *Reload1 = nullptr;
    QAction *ImportDBFromMap1 = nullptr, *MergeObjects1 = nullptr, *Import1 = nullptr, *TileTGA2 = nullptr,
            *WaterTGA2 = nullptr, *q1 = nullptr;
    QAction *ExportTerrain1 = nullptr, *TileTGA1 = nullptr, *WaterTGA1 = nullptr, *MAP1 = nullptr;
    QAction *Configuration1 = nullptr, *Exit1 = nullptr;
    QAction *GenerateShadows1 = nullptr, *Screenshot1 = nullptr, *GlobalSettings1 = nullptr,
            *WorldInformation1 = nullptr;
    QAction *HideFog1 = nullptr, *HideWater1 = nullptr;
    QAction *TerrainWireframe1 = nullptr, *HideTerrain1 = nullptr, *HideTerrainLighting1 = nullptr;
    QAction *HideObjects1 = nullptr, *ShowInvisibleObjects1 = nullptr, *ObjectWireframe1 = nullptr,
            *DisableLOD1 = nullptr;
    QAction *Day1 = nullptr, *Night1 = nullptr, *DawnDusk1 = nullptr, *DayWeather1 = nullptr, *NightWeather1 = nullptr;
    QAction *HideEntireSky1 = nullptr, *HideClouds1 = nullptr, *HideSkyImage1 = nullptr, *HideStars1 = nullptr;
    QAction* About1 = nullptr;
    QAction *EditProperties1 = nullptr, *Information1 = nullptr, *MoveToGroup1 = nullptr, *RemoveFromMap1 = nullptr,
            *ResetHeights1 = nullptr, *Rename1 = nullptr, *Replace1 = nullptr, *ResetRotations1 = nullptr,
            *ResetScales1 = nullptr, *TrimObject1 = nullptr, *Delete1 = nullptr;

    // Tool bar and status line.
    QToolBar* ToolBar1 = nullptr;
    QAction *SpeedButton1 = nullptr, *SpeedButton2 = nullptr;
    //! The four mode buttons, Move, Object, Tile and Terrain Mode.
    QAction *SpeedButton3 = nullptr, *SpeedButton4 = nullptr, *SpeedButton5 = nullptr, *SpeedButton6 = nullptr;
    QAction *SpeedButton7 = nullptr, *SpeedButton12 = nullptr;
    QStatusBar* StatusLine = nullptr;

    // The frame's client area and the tool panel.
    QMdiArea* mdiArea = nullptr;
    QWidget* Panel1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget *MovePage = nullptr, *ObjectPage = nullptr, *TilesPage = nullptr, *TerrainPage = nullptr;

    // Move page.
    QRadioButton *WalkRButton = nullptr, *FlyRButton = nullptr, *TopRButton = nullptr;
    QLabel *PosX = nullptr, *PosY = nullptr, *PosZ = nullptr;
    QLineEdit *JumpXEdit = nullptr, *JumpYEdit = nullptr, *JumpZEdit = nullptr;
    QPushButton *Button1 = nullptr, *Button3 = nullptr, *Button2 = nullptr;

    // Object page.
    QComboBox* ComboBox1 = nullptr;
    QPushButton *Button17 = nullptr, *Button18 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QToolButton *PlaceButton = nullptr, *MoveButton = nullptr, *RotButton = nullptr, *ScaleButton = nullptr;
    QToolButton *XButton = nullptr, *YButton = nullptr, *ZButton = nullptr;
    QCheckBox *StackCheck = nullptr, *SnapCheck = nullptr, *RandRotCheck = nullptr, *RandScaleCheck = nullptr,
              *SetRotCheck = nullptr, *SetPosCheck = nullptr, *RandGroupCheck = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr,
              *Edit6 = nullptr;
    QPushButton *Button16 = nullptr, *Button4 = nullptr, *Button5 = nullptr, *Button9 = nullptr, *Button10 = nullptr;

    // Tiles page.
    static constexpr int kTilePictures = 18;
    QWidget* Panel2 = nullptr;
    PictureWidget* tileImages[kTilePictures] = {};
    QScrollBar* ScrollBar1 = nullptr;
    ShapeWidget* Shape1 = nullptr;
    QCheckBox *AllTilesCheck = nullptr, *VarCheck = nullptr;
    QPushButton *Button6 = nullptr, *Button7 = nullptr, *Button14 = nullptr, *Button15 = nullptr, *Button12 = nullptr,
                *Button13 = nullptr, *Button19 = nullptr, *Button11 = nullptr;
    //! Brush size of the Tiles page.
    QComboBox* ComboBox2 = nullptr;

    // Terrain page.
    //! Brush size of the Terrain page.
    QComboBox* TerrainBrushBox = nullptr;
    QToolButton *SpeedButton9 = nullptr, *SpeedButton10 = nullptr, *SpeedButton11 = nullptr;
    //! The water level under the camera, 256 minus the level.
    QSlider* TrackBar1 = nullptr;
    QPushButton* Button8 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The window's parts, each built by its own file.
    void CreateMenus();
    void CreateToolBar();
    void CreatePages();
    QWidget* BuildMovePage();
    QWidget* BuildObjectPage();
    QWidget* BuildTilesPage();
    QWidget* BuildTerrainPage();

    //! Refills the group box with the map's library names, selects the first and lists
    //! its types.
    void FillGroupBox();
    //! Frees the tile and transition groups of the map.
    void FreeTileGroups();
    //! Shows a mode's page with its mode button down and sets the view's edit mode.
    void ChooseEditMode(int32_t mode);
    //! Chooses the Object page's sub-mode, shows what it allows and lets go of the grabbed
    //! object.
    void ChooseSubMode(ObjectSubMode mode);
    //! The axis buttons and random checks as the sub-mode has them.
    void ShowObjectOptions();
    //! Whether a text box of the main window has the keyboard: keys typed there are text.
    bool TextBoxHasFocus() const;
    //! Whether a key event for receiver goes to the object keys before the control gets it.
    bool PreviewsKeysOf(QObject* receiver) const;
    //! Reads the transition groups and tile groups of the map's tile folder.
    void ReadTileGroups();
    //! Changes into the open map's folder, where its tile folder is found (nothing for a
    //! map without one); false when it can't. Callers restore the folder with a FolderGuard.
    bool EnterMapFolder() const;
    //! The open map's tile folder, relative to the map's folder.
    std::string TilesDir() const;
    //! Writes the transition group file into the tile folder; a failure is shown.
    void WriteTransitionFile();
    //! Loads a picture chosen in the import dialog; null after a cancel or a failure shown.
    qBitmap* LoadChosenPicture();
    //! Cuts columns x rows squares of size pixels from the picture, row by row, and writes
    //! them as the tile images numbered ids in the tile folder; false after a failure shown.
    bool WriteTileImages(qBitmap* picture, int32_t size, int32_t columns, int32_t rows,
                         const std::vector<int32_t>& ids);
    //! The load sequence from the terrain's building on, for the map in the document:
    //! with replaced, a map just read, which becomes the current map and moves the camera
    //! to its home view; without, the map that was open, built again as it was.
    bool BuildLoadedMap(const std::string& path, bool replaced);
    //! The map file a command is to write, chosen in the save dialog, with ".mpb" appended
    //! when it has no extension; empty when cancelled or when the user keeps a file there.
    std::string ChooseMapToWrite();
    //! Writes the map to path with its backup, reporting a failure; true when written.
    bool SaveTo(const std::string& path);
    //! Writes the screenshot's 24-bit copy of the back buffer as a BMP picture.
    static bool SaveBmpPicture(qBitmap* copy, const std::string& name);

    //! The View menu switch of a saved configuration integer (0..12 but 6): toggled, its
    //! item checked to match and the check kept in the configuration. The new state.
    bool ToggleViewSwitch(int index, QAction* item);
    //! Selects the time-of-day tab of section (0..4) and keeps it in the configuration.
    void ChooseTimeOfDay(int section);
    //! The View menu switches as their handlers left them, by configuration integer.
    bool viewSwitches[13] = {};
    bool lodDisabled = false;
};

extern TMainForm* MainForm;
