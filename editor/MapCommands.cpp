// The map file commands: the load sequence, New, Open, Reload, Save with its backups,
// Save As, Exit and the screenshot.
#include "Mapunit.h"

#include "CameraControl.h"
#include "Configunit.h"
#include "EditorApplication.h"
#include "EditorFileDialog.h"
#include "EditorMessageBox.h"
#include "EmptyWorld.h"
#include "Globalunit.h"
#include "Infounit.h"
#include "MapSave.h"
#include "Newmapunit.h"
#include "Overviewunit.h"
#include "TileGroupFiles.h"
#include "Viewunit.h"
#include "Waitunit.h"

#include "core/RayHit.h"
#include "core/TeskError.h"
#include "driver/TextureFormat.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "platform/os/FolderGuard.h"
#include "platform/os/Path.h"
#include "qFrame/qCamera.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"

#include <QImage>
#include <QRadioButton>
#include <QTabWidget>

#include <memory>
#include <unistd.h>

namespace
{
// Added to the ground height under the origin for both the stored start and the camera: ground at
// 12 puts both at 18.
constexpr float kHomeAboveGround = 6.0f;

//! Whether the text map at path reads into a copy of the document's maps, which the
//! import keeps: a text map that fails then leaves the open map as it was.
bool TextMapReads(const AreaFile& document, const std::string& path, std::string& error)
{
    auto staged = std::make_unique<AreaFile>();
    // The trial read starts from the same size and maps as the open document, because the import
    // keeps those and the real read will meet them too.
    staged->width = document.width;
    staged->height = document.height;
    staged->heightMap = document.heightMap;
    staged->colorMap = document.colorMap;
    staged->waterMap = document.waterMap;
    if (staged->ReadMapText(path.c_str()))
        return true;
    // The error text is copied out here, since the trial document is destroyed on return.
    error = staged->LastError().what();
    return false;
}
} // namespace

// Replaces the map in three stages: a text import is tried on a copy, the old terrain and
// everything that leans on it is let go, then the file is read and BuildLoadedMap brings the
// editor up again. False leaves the reason in loadError, except when the terrain failed to build,
// which has already been shown.
bool TMainForm::LoadMap(const std::string& path, bool textImport)
{
    // From the terrain's unloading to its building nothing may draw it.
    EditorApplication::FrameHold hold;
    WaitForm->ShowWaiting("Loading Map...");
    AreaFile& document = ViewForm->mapDocument;
    loadError.clear();
    // This check comes before anything is unloaded, so a bad text file returns with the terrain
    // still standing and nothing to rebuild.
    if (textImport && !TextMapReads(document, path, loadError))
    {
        WaitForm->HideWaiting();
        return false;
    }

    // Has to be asked before UnloadTerrain, as the answer decides below whether there is a map to
    // build again.
    const bool hadMap = ViewForm->TerrainLoaded();
    FreeTileGroups();
    ViewForm->ClearVertexSelection();
    ViewForm->UnloadTerrain();
    // The library the chosen type came from is unloaded with the terrain.
    SelectObjectType(-1);

    bool read;
    if (textImport)
    {
        document.Reset(false);
        read = document.ReadMapText(path.c_str());
        // The document keeps the name of the current map and not that of the text file, which was
        // only the source of the import.
        if (read)
            SetFixedText(document.fileName, currentMap);
    }
    else
    {
        // A file that does not read leaves the document as it was.
        read = document.Load(path.c_str());
    }
    if (!read)
    {
        // The reason is stored before the old map is rebuilt. Even when that rebuilding succeeds
        // the result is false, so that the caller shows why the chosen file was not opened.
        loadError = document.LastError().what();
        WaitForm->HideWaiting();
        // The map that was open is built again; at start-up there is none.
        if (hadMap)
            BuildLoadedMap(currentMap, false);
        return false;
    }
    // A text import passes false for replaced: the current path, the window title and the camera
    // stay as they are.
    return BuildLoadedMap(path, !textImport);
}

bool TMainForm::BuildLoadedMap(const std::string& path, bool replaced)
{
    // Shown again because LoadMap hides the waiting window before it rebuilds the old map.
    WaitForm->ShowWaiting("Loading Map...");
    try
    {
        ViewForm->LoadTerrain();
    }
    catch (const TeskError& error)
    {
        WaitForm->HideWaiting();
        ShowMessageBox(this, error.what(), "Error");
        // The callers test Terminated before they show loadError, so after this message no second,
        // empty one follows.
        Application->Terminate();
        return false;
    }
    ViewForm->AttachTerrain();

    AreaFile& document = ViewForm->mapDocument;
    // currentMap changes only here, once the terrain is built; a failed load never gets this far
    // with a new path.
    if (replaced)
    {
        currentMap = path;
        setWindowTitle(QString::fromStdString("Quelm - " + currentMap));
        ViewForm->ReturnToHomeView();
        qCamera* camera = ViewForm->camera;
        camera->SetFarClip(SaneFarClip(document.clip, camera->GetNearClip()));
    }

    MapForm->DrawOverview();
    // Needs the new terrain, whose tile count it passes on, and comes before the tile picker is
    // redrawn, which can show whole groups.
    ReadTileGroups();
    FillGroupBox();
    RefreshTilePicker();

    ShowChildWindow(InfoForm);
    ShowChildWindow(MapForm);
    PageControl1->setCurrentWidget(MovePage);
    SpeedButton3->setChecked(true);
    // Setting the page and the button from code runs neither the tab's nor the button's handler,
    // so the edit mode is set to 0, Move, by hand.
    ViewForm->editMode = 0;
    GlobalForm->TabControl1Change();

    WaitForm->HideWaiting();
    ConfigForm->config.SetStartMap(currentMap);
    WalkRButton->setChecked(true);
    // setChecked emits no clicked signal, so the handler is called directly to put the camera in
    // walking mode.
    WalkRButtonClick();
    ViewForm->viewChanged = 1;
    return true;
}

void TMainForm::FileOpen()
{
    std::string path = RunFileDialog(this, FileDialogKind::Open, kMapFilesFilter);
    // An empty path means the dialog was cancelled. The order of the tests matters: Terminated is
    // asked only after a load has failed.
    if (!path.empty() && !LoadMap(path, false) && !Application->Terminated())
        ShowMessageBox(this, loadError, "Error");
}

void TMainForm::Reload1Click()
{
    if (!LoadMap(currentMap, false) && !Application->Terminated())
        ShowMessageBox(this, loadError, "Error");
}

bool TMainForm::SaveTo(const std::string& path)
{
    std::string error;
    if (SaveMapWithBackup(ViewForm->mapDocument, path, error))
        return true;
    ShowMessageBox(this, "Can't save " + path + ": " + error, "Error");
    return false;
}

void TMainForm::FileSave()
{
    SaveCurrentMap();
}

bool TMainForm::SaveCurrentMap()
{
    if (IsProtectedMapPath(currentMap))
    {
        ShowMessageBox(this, "You must save under a new filename", "Error");
        return false;
    }
    return SaveTo(currentMap);
}

std::string TMainForm::ChooseMapToWrite()
{
    std::string chosen = RunFileDialog(this, FileDialogKind::Save, kMapFilesFilter);
    if (chosen.empty())
        return {};
    // The extension is added before the question about replacing, so the question concerns the
    // file that will really be written: "Town" is checked as "Town.mpb".
    chosen = WithMapExtension(chosen);
    return ConfirmReplace(this, chosen) ? chosen : std::string();
}

void TMainForm::SaveAs1Click()
{
    std::string chosen = ChooseMapToWrite();
    if (chosen.empty())
        return;
    currentMap = chosen;
    setWindowTitle(QString::fromStdString("Quelm - " + currentMap));
    ConfigForm->config.SetStartMap(currentMap);
    AreaFile& document = ViewForm->mapDocument;
    // EnterMapFolder starts from this field, so from here on the tile folder is looked for beside
    // the new file.
    SetFixedText(document.folder, SplitPath(currentMap).folder);
    SaveTo(currentMap);
}

void TMainForm::New1Click()
{
    std::string chosen = ChooseMapToWrite();
    if (chosen.empty())
        return;
    NewMapForm->newMapPath = chosen;
    if (NewMapForm->exec() != QDialog::Accepted)
        return;
    // Read back from the dialog after it closes, so that a path changed there is the one used.
    const std::string path = NewMapForm->newMapPath;

    // The empty world is made and written apart from the open map, which stays open and
    // whole until the new one is on disk and loads in its place.
    {
        // The block ends the new world's life before LoadMap reads the file back, so the two
        // documents are not held at once.
        auto world = std::make_unique<AreaFile>();
        FillEmptyWorld(*world, NewMapForm->MapSize());
        NewMapForm->ApplyTo(*world);
        if (!world->Save(NativePath(path).c_str()))
        {
            ShowMessageBox(this, "Can't save " + path + ": " + world->LastError().what(), "Error");
            return;
        }
    }
    if (!LoadMap(path, false))
    {
        if (!Application->Terminated())
            ShowMessageBox(this, loadError, "Error");
        return;
    }

    AreaFile& document = ViewForm->mapDocument;
    float ground = ViewForm->terrain->TraceGround(Vector3(0.0f, 0.0f, 0.0f), nullptr, nullptr);
    // kNoHit means the trace found no ground under the origin; start and camera then keep the
    // heights the load gave them.
    if (ground < kNoHit)
    {
        document.start[1] = ground + kHomeAboveGround;
        // LoadMap has already moved the camera to the old home height, so it is raised here along
        // with the stored start. With ground at 2.5 both become 8.5.
        ViewForm->camera->position.y = ground + kHomeAboveGround;
    }
    // The second save puts the corrected start height into the file, which was first written
    // before any ground could be traced.
    if (!document.Save(NativePath(path).c_str()))
        ShowMessageBox(this, "Can't save " + path + ": " + document.LastError().what(), "Error");
}

void TMainForm::Screenshot1Click()
{
    ToolButton9Click();
}

void TMainForm::ToolButton9Click()
{
    std::string name = RunFileDialog(this, FileDialogKind::Save, kPictureFilesFilter);
    if (name.empty())
        return;
    std::string extension = SplitPath(name).extension;
    if (extension.empty())
    {
        // Both the name and the local extension are completed; without the second the test below
        // would turn the name away.
        name += ".TGA";
        extension = ".TGA";
    }
    QString kind = QString::fromStdString(extension).toUpper();
    if (kind != ".TGA" && kind != ".BMP" && kind != ".JPG")
        return;
    if (!ConfirmReplace(this, name))
        return;

    qDevice* device = ViewForm->device;
    qBitmap* backBuffer = device->GetBackBuffer();
    qBitmap* copy = nullptr;
    device->CreateBitmap(&copy);
    bool written = false;
    if (copy && backBuffer)
    {
        int32_t width = backBuffer->GetWidth();
        int32_t height = backBuffer->GetHeight();
        // The copy takes the back buffer's own format so that the blit is between like bitmaps;
        // the conversion to 24 bits follows as a separate step. Negative results mean failure.
        if (copy->Create("BackBuffer Copy", width, height, backBuffer->GetFormat(), 0) >= 0)
        {
            device->DebugLog("bbCopy created");
            const float rectangle[4] = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
            backBuffer->Blit(rectangle, rectangle, copy);
            device->DebugLog("bltfast");
            copy->Reformat(kFormatRGB24);
            written = kind == ".TGA" ? copy->SaveTGA(NativePath(name).c_str()) >= 0 : SaveBmpPicture(copy, name);
        }
    }
    if (copy)
        copy->Release();
    if (!written)
        ShowMessageBox(this, "Can't write " + name, "Error");
}

bool TMainForm::SaveBmpPicture(qBitmap* copy, const std::string& name)
{
    // The picture is taken from the 24-bit copy, whatever the back buffer's own pixel size,
    // so that no row runs past the picture's.
    const int32_t width = copy->GetWidth(), height = copy->GetHeight();
    QImage picture(width, height, QImage::Format_RGB888);
    const auto* rows = static_cast<const uint8_t*>(copy->Lock(2));
    if (!rows)
        return false;
    const int32_t pitch = copy->GetPitch();
    for (int32_t y = 0; y < height; ++y)
    {
        // Rows are found by the pitch, which may be larger than the pixels need: 101 pixels take
        // 303 bytes, yet the next row may start at 304. QImage pads its rows as well, hence
        // scanLine for the target.
        const uint8_t* source = rows + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        uint8_t* target = picture.scanLine(y);
        for (int32_t x = 0; x < width; ++x)
        {
            // The first and third bytes trade places, because Format_RGB888 wants red first: 10,
            // 20, 30 becomes 30, 20, 10.
            target[x * 3 + 0] = source[x * 3 + 2];
            target[x * 3 + 1] = source[x * 3 + 1];
            target[x * 3 + 2] = source[x * 3 + 0];
        }
    }
    copy->Unlock();
    return picture.save(QString::fromStdString(NativePath(name)), "BMP");
}

void TMainForm::Configuration1Click()
{
    ConfigForm->exec();
}

void TMainForm::FileExit()
{
    close();
}

void TMainForm::FreeTileGroups()
{
    tileGroups.Clear();
    transitionGroups.Clear();
}

void TMainForm::ReadTileGroups()
{
    // Clearing first means that a folder which can't be entered leaves empty lists, not the groups
    // of the previous map.
    FreeTileGroups();
    // Must stand before EnterMapFolder changes the working folder, so that each way out of this
    // function, the early return included, goes back to the old one.
    FolderGuard back;
    if (!EnterMapFolder())
        return;
    qDevice* device = ViewForm->device;
    // The tile folder is given relative to the map's folder, so this works only after
    // EnterMapFolder. The "%s" keeps a percent sign in a line from being read as a format.
    ReadTileFolderGroups(TilesDir(), ViewForm->terrain->tileCount, transitionGroups, tileGroups,
                         [device](const std::string& line) { device->DebugLog("%s", line.c_str()); });
}

bool TMainForm::EnterMapFolder() const
{
    const std::string folder(FixedText(ViewForm->mapDocument.folder));
    return folder.empty() || chdir(NativePath(folder).c_str()) == 0;
}

std::string TMainForm::TilesDir() const
{
    return NativePath(std::string(FixedText(ViewForm->mapDocument.tilesDir)));
}
