#pragma once

#include "AsyncKeyState.h"

#include <QMainWindow>

#include <string>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QRadioButton;
class QSlider;
class QTabWidget;

//! The editor's main window: the frame around the view and the small windows, with the
//! menus, and the state the editor's commands share. It keeps the polled key state from
//! the key events of every editor window.
class TMainForm : public QMainWindow
{
public:
    TMainForm();
    ~TMainForm() override;

    //! Replaces the open map by the area file at path, or with textImport the text map
    //! file, read into the current maps. False when the file does not read or the terrain
    //! does not build (the latter shown, and the application told to end).
    bool LoadMap(const std::string& path, bool textImport);

    //! Puts a window into the frame's client area as a child window with a title bar and
    //! only a minimise button.
    QMdiSubWindow* AddChildWindow(QWidget* form);

    // File menu and tool bar.
    //! "New": a new empty map saved under a chosen name and opened.
    void New1Click();
    //! "Open...": loads a chosen area file.
    void FileOpen();
    //! "Save": writes the map and its next numbered backup; refused under "EdData".
    void FileSave();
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

    // Move page: the camera.
    void Button1Click(); //!< "Jump To..."
    void Button3Click(); //!< "Set Home"
    void Button2Click(); //!< "Return Home"
    void TopRButtonClick();
    void WalkRButtonClick();
    void FlyRButtonClick();

    // View menu switches: each toggles its state from the one the window starts with.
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

    //! The object keys, from the main window or forwarded by the view.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void FormKeyUp(int key, Qt::KeyboardModifiers shift);

    //! The Object page's group changed: lists the object types of the chosen group.
    void ComboBox1Change();
    //! Redraws the tile picker.
    void RefreshTilePicker();

    //! Path of the current map as the user chose it.
    std::string currentMap = "Area1/area.mpb";
    //! The working folder at start-up with a backslash appended.
    std::string startDirectory;
    //! The key state the editor polls.
    AsyncKeyState keyState;

    QMdiArea* mdiArea = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* MovePage = nullptr;
    QRadioButton* WalkRButton = nullptr;
    QRadioButton* FlyRButton = nullptr;
    QRadioButton* TopRButton = nullptr;
    QLabel* PosX = nullptr;
    QLabel* PosY = nullptr;
    QLabel* PosZ = nullptr;
    QLineEdit* JumpXEdit = nullptr;
    QLineEdit* JumpYEdit = nullptr;
    QLineEdit* JumpZEdit = nullptr;
    //! Terrain page: the water level under the camera, 256 minus the level.
    QSlider* TrackBar1 = nullptr;
    //! Brush sizes of the Tiles and Terrain pages.
    QComboBox* TileBrushBox = nullptr;
    QComboBox* TerrainBrushBox = nullptr;
    QAction* HideFog1 = nullptr;
    QAction* ObjectWireframe1 = nullptr;
    //! Top View: the angles it replaced, given back by Walking or Flying.
    bool topView = false;
    float savedPitch = 0.0f;
    float savedYaw = 0.0f;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    //! Frees the tile and transition groups of the map.
    void FreeTileGroups();
    void CreateMenus();
    void CreateToolBar();
    void CreatePages();
    //! Writes the map to path with its backup, reporting a failure.
    void SaveTo(const std::string& path);
    //! Reads the transition groups and tile groups of the map's tile folder.
    void ReadTileGroups();
};

extern TMainForm* MainForm;
