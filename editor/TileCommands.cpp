// The Tiles page's commands on the tile folder: Edit Transition Groups, Reload Tiles,
// Import and Re-Import Tile Group, and Delete Tile.
#include "Mapunit.h"

#include "DeviceBitmap.h"
#include "EditorFileDialog.h"
#include "EditorMessageBox.h"
#include "TileGroupFiles.h"
#include "TileRules.h"
#include "Transeditunit.h"
#include "Viewunit.h"

#include "core/TeskError.h"
#include "driver/qBitmap.h"
#include "driver/qMaterial.h"
#include "pack/PackFile.h"
#include "platform/os/FolderGuard.h"
#include "platform/os/Path.h"
#include "terrain/qTerrain.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace
{
//! The tile image numbered n in the tile folder.
std::string TileImageName(const std::string& tilesDir, int32_t n)
{
    // The number is joined straight to the folder, so tilesDir has to end in a separator: "tiles/"
    // and 12 give "tiles/12.tga".
    return tilesDir + std::to_string(n) + ".tga";
}

//! Whether the tile image exists as the file layer finds it (also inside an archive).
bool TileImageExists(const std::string& tilesDir, int32_t n)
{
    PackFile* file = PackOpen(TileImageName(tilesDir, n).c_str(), "rb");
    PackClose(file);
    return file != nullptr;
}

//! The texture of tile 0, whose size every tile has; null without one.
qBitmap* FirstTileTexture()
{
    qTerrain* terrain = ViewForm->terrain;
    if (!ViewForm->TerrainLoaded() || terrain->tileCount < 1 || !terrain->tileMaterials[0])
        return nullptr;
    return terrain->tileMaterials[0]->texture;
}
} // namespace

void TMainForm::Button14Click()
{
    const bool hadGroups = transitionGroups.First() != nullptr;
    // exec returns only when the dialog is closed, so the picker and the file below get the groups
    // as edited.
    TransEdit->exec();
    RefreshTilePicker();
    // Deleting the last group is a change too: the file then holds none.
    if (transitionGroups.First() || hadGroups)
        WriteTransitionFile();
}

void TMainForm::WriteTransitionFile()
{
    FolderGuard back;
    const std::string path = TransitionFileName(TilesDir());
    // The folder is entered before the write, and when that fails nothing is written; both
    // failures give the same message.
    if (!EnterMapFolder() || !WriteTileFile(path, TransitionFileText(transitionGroups)))
        ShowMessageBox(this, "Can't write " + path, "Error");
}

// Also the last step of importing, re-importing and deleting, which change the files and leave it
// to this method to bring the loaded tiles up to date.
void TMainForm::Button15Click()
{
    if (!ViewForm->TerrainLoaded())
        return;
    try
    {
        ViewForm->terrain->ReloadTiles();
    }
    catch (const TeskError& error)
    {
        // The tiles that did load stay, and cells past them draw without a texture: the
        // map can still be saved and the folder mended, so the editor carries on.
        ShowMessageBox(this, error.what(), "Error Reloading Tiles");
    }
    RefreshTilePicker();
}

// Returns a picture the caller has to Release, or null. A cancelled dialog gives null without a
// message; a failed load shows the bitmap's own error and releases the bitmap first.
qBitmap* TMainForm::LoadChosenPicture()
{
    const std::string path = RunFileDialog(this, FileDialogKind::Open, kTgaFilesFilter);
    if (path.empty())
        return nullptr;
    qBitmap* picture = nullptr;
    ViewForm->device->CreateBitmap(&picture);
    if (!picture)
        return nullptr;
    if (picture->Load(NativePath(path).c_str(), 0, 0) < 0)
    {
        ShowMessageBox(this, picture->GetErrorString(0), "Error");
        picture->Release();
        return nullptr;
    }
    return picture;
}

// Copies each square of the picture into one reused bitmap and saves that under the matching id.
// ids has to hold at least columns * rows numbers, row by row. False means a message was already
// shown; images saved before the failure stay on disk. The picture remains the caller's to
// release.
bool TMainForm::WriteTileImages(qBitmap* picture, int32_t size, int32_t columns, int32_t rows,
                                const std::vector<int32_t>& ids)
{
    DeviceBitmap holder;
    // The holder takes the picture's format, so the squares are saved in the format of their
    // source.
    if (!holder.bitmap || holder.bitmap->Create("SplitHolder", size, size, picture->GetFormat(), 0) < 0)
    {
        ShowMessageBox(this, holder.bitmap ? holder.bitmap->GetErrorString(0) : "No bitmap", "Error");
        return false;
    }
    FolderGuard back;
    if (!EnterMapFolder())
    {
        ShowMessageBox(this, "Can't open the map's folder", "Error");
        return false;
    }
    const std::string tilesDir = TilesDir();
    const float square = static_cast<float>(size);
    const float target[4] = {0.0f, 0.0f, square, square};
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column)
        {
            // With size 64, column 2 of row 1 is the square from (128, 64) to (192, 128); in a
            // picture three columns wide it gets ids[5].
            const float left = square * static_cast<float>(column), top = square * static_cast<float>(row);
            const float source[4] = {left, top, left + square, top + square};
            picture->Blit(source, target, holder.bitmap);
            const std::string name = TileImageName(tilesDir, ids[static_cast<size_t>(row * columns + column)]);
            if (holder.bitmap->SaveTGA(name.c_str()) < 0)
            {
                ShowMessageBox(this, "Can't write " + name + ": " + holder.bitmap->GetErrorString(0), "Error");
                return false;
            }
        }
    return true;
}

// Imports a picture as a new group: the images are written first, then the group is added and its
// file written, and the reload comes last. A failure before the group is added leaves the group
// list as it was.
void TMainForm::Button12Click()
{
    qBitmap* first = FirstTileTexture();
    if (!first)
    {
        ShowMessageBox(this, "There is no tile 0 to take the tile size from", "Error");
        return;
    }
    qBitmap* picture = LoadChosenPicture();
    if (!picture)
        return;
    const int32_t size = first->GetWidth();
    // Whole tiles only: with size 64, a picture of 256 by 150 gives 4 columns and 2 rows, and its
    // lowest 22 lines are not used. The width, unlike the height, has to divide evenly.
    const int32_t columns = picture->GetWidth() / size, rows = picture->GetHeight() / size;
    char text[64];
    if (picture->GetWidth() % size != 0 || rows < 1)
    {
        std::snprintf(
            text, sizeof text,
            picture->GetWidth() % size != 0 ? "Bitmap must be multiple of %d" : "Bitmap must be %d high or more", size);
        ShowMessageBox(this, text, "Error");
        picture->Release();
        return;
    }
    std::vector<int32_t> ids;
    // New tiles are numbered on from the loaded ones, so none of those is overwritten: with 40
    // tiles loaded, a 4 by 2 picture gets 40 to 47.
    for (int32_t k = 0; k < columns * rows; ++k)
        ids.push_back(ViewForm->terrain->tileCount + k);
    const bool written = WriteTileImages(picture, size, columns, rows, ids);
    // Released before the result is looked at, so both ways out free it.
    picture->Release();
    if (!written)
        return;
    const TileGroup* group = tileGroups.Add(columns, rows, ids);
    {
        FolderGuard back;
        const std::string path = TileGroupFileName(TilesDir(), ids.front());
        if (!EnterMapFolder() || !WriteTileFile(path, TileGroupFileText(*group)))
            ShowMessageBox(this, "Can't write " + path, "Error");
    }
    Button15Click();
}

// Overwrites the images of the selected tile's group under their old numbers. Size and ids stay
// the same, so neither the group nor its file needs changing.
void TMainForm::Button19Click()
{
    const TileGroup* group = FindTileGroup(selectedTile);
    if (!group)
    {
        ShowMessageBox(this, "Tile not a group", "Error");
        return;
    }
    qBitmap* first = FirstTileTexture();
    if (!first)
        return;
    qBitmap* picture = LoadChosenPicture();
    if (!picture)
        return;
    const int32_t size = first->GetWidth();
    // The size has to match exactly, as each id needs its own square: a 4 by 2 group of 64 by 64
    // tiles takes only a 256 by 128 picture.
    if (picture->GetWidth() != size * group->width || picture->GetHeight() != first->GetHeight() * group->height)
    {
        ShowMessageBox(this, "New file not the same size as original", "Error");
        picture->Release();
        return;
    }
    const bool written = WriteTileImages(picture, size, group->width, group->height, group->ids);
    picture->Release();
    if (written)
        Button15Click();
}

// Deletes the selected tile, or its whole group, and moves the later tiles down to close the gap.
// All checks come before the first deletion. Files are then found by the old numbers until
// LowerTileNumbers runs, and group files are written by the new ones after it.
void TMainForm::Button13Click()
{
    if (selectedTile < 0 || !ViewForm->TerrainLoaded())
        return;
    if (!AskYesNo(this, "This will delete the actual TGA file from the tile directory, continue?", "Confirm"))
        return;
    TileGroup* group = FindTileGroup(selectedTile);
    // The steps below treat the tiles as one run from first to first + count - 1, so a group's ids
    // have to be consecutive, as Button12Click makes them.
    const int32_t first = group ? group->ids.front() : selectedTile;
    const int32_t count = group ? group->width * group->height : 1;
    {
        FolderGuard back;
        if (!EnterMapFolder())
        {
            ShowMessageBox(this, "Can't open the map's folder", "Error");
            return;
        }
        const std::string tilesDir = TilesDir();
        // Images inside an archive can be neither deleted nor renamed: stop before any
        // change rather than leave a gap in the numbers.
        int32_t end = first + count;
        // Leaves end one past the last image of the unbroken run; images beyond a gap in the
        // numbers keep their names.
        while (end < 32768 && TileImageExists(tilesDir, end))
            ++end;
        for (int32_t n = first; n < end; ++n)
            if (TileImageExists(tilesDir, n) &&
                !std::filesystem::is_regular_file(NativePath(TileImageName(tilesDir, n))))
            {
                ShowMessageBox(this,
                               TileImageName(tilesDir, n) +
                                   " lies in an archive and can't be deleted or renamed; no tile was deleted",
                               "Error");
                return;
            }

        // Groups whose numbers change get their files again under their new names.
        std::vector<TileGroup*> renamed;
        // Collected while the ids still hold old numbers, which the comparison with first needs.
        // The group being deleted is left out because Remove frees it, and the list is used after
        // that.
        for (TileGroup* other = tileGroups.First(); other; other = other->next)
            if (other != group &&
                std::any_of(other->ids.begin(), other->ids.end(), [first](int32_t id) { return id >= first; }))
                renamed.push_back(other);
        if (group)
        {
            for (int32_t id : group->ids)
                std::remove(NativePath(TileImageName(tilesDir, id)).c_str());
            std::remove(NativePath(TileGroupFileName(tilesDir, first)).c_str());
            // Has to follow the loop over group->ids, since it frees the group; first and count
            // were copied earlier for the steps that remain.
            tileGroups.Remove(group);
        }
        else
        {
            std::remove(NativePath(TileImageName(tilesDir, first)).c_str());
        }
        // All old group files go before a new one is written. With 4 tiles deleted, the group at
        // 20 becomes 16.tlg, which may be the old file of another group; removing that one later
        // would destroy the new file.
        for (TileGroup* other : renamed)
            std::remove(NativePath(TileGroupFileName(tilesDir, other->ids.front())).c_str());
        // Goes upward so that each target name is already free: after deleting 10 to 13, image 14
        // becomes 10, and by the time 18 becomes 14, the old 14 has moved.
        for (int32_t n = first + count; n < end; ++n)
            if (std::rename(NativePath(TileImageName(tilesDir, n)).c_str(),
                            NativePath(TileImageName(tilesDir, n - count)).c_str()) != 0)
            {
                ShowMessageBox(this, "Can't rename " + TileImageName(tilesDir, n), "Error");
                break;
            }

        // Has to come before the loop below, which names and fills the group files from the
        // lowered ids.
        LowerTileNumbers(*ViewForm->terrain, transitionGroups, tileGroups, first, count);
        for (TileGroup* other : renamed)
        {
            const std::string path = TileGroupFileName(tilesDir, other->ids.front());
            if (!WriteTileFile(path, TileGroupFileText(*other)))
                ShowMessageBox(this, "Can't write " + path, "Error");
        }
    }
    if (transitionGroups.First())
        WriteTransitionFile();
    Button15Click();
}
