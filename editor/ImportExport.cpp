// The File menu's Import and Export commands: the map's three images as TGA pictures, the
// text map, and another map's object library or placed objects.
#include "Mapunit.h"

#include "DeviceBitmap.h"

#include "EditorApplication.h"
#include "EditorFileDialog.h"
#include "EditorMessageBox.h"
#include "ObjectLibrary.h"
#include "Overviewunit.h"
#include "Viewunit.h"

#include "core/Quaternion.h"
#include "driver/TextureFormat.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "platform/os/FolderGuard.h"
#include "platform/os/Path.h"
#include "props/qTerrainObject.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainPatch.h"

#include <QComboBox>

#include <cstring>
#include <strings.h>
#include <unistd.h>

namespace
{
enum class MapImage
{
    Heights,
    Tiles,
    Water,
};

//! One of the document's images as its pictures hold it.
struct ImageShape
{
    const char* name;
    int32_t width, height;
    // Bytes per pixel, the same in the map and in the picture; a row is width times this, with no
    // padding on the map's side.
    int32_t bytesPerSample;
    int32_t exportFormat;
    // The two 16-bit maps are written with the alpha bit in their format but must load as the
    // format without it. Both are two bytes a pixel, so the bits are copied without conversion.
    int32_t importFormat;
    const char* formatError;
    // Borrowed from the document, not owned: an import writes through this pointer straight into
    // the map.
    uint8_t* samples;
};

// Takes the document by non-const reference because the returned samples pointer is also the
// target of an import.
ImageShape ShapeOf(MapImage image, AreaFile& document)
{
    switch (image)
    {
    case MapImage::Heights:
        return {"Heightmap",  document.width, document.height,     3,
                kFormatRGB24, kFormatRGB24,   "TGA must be 24bit", document.heightMap.data()};
    case MapImage::Tiles:
        return {"Tilemap",           document.width,
                document.height,     2,
                kFormatARGB1555,     kFormatXRGB1555,
                "TGA must be 16bit", reinterpret_cast<uint8_t*>(document.colorMap.data())};
    case MapImage::Water:
        break;
    }
    // Water has one sample for 16 by 16 map cells: a map of 512x256 gives a picture of 32x16. It
    // stands after the switch so that the function returns on every path.
    return {"Watermap",           document.width / 16,
            document.height / 16, 2,
            kFormatARGB1555,      kFormatXRGB1555,
            "TGA must be 16bit",  reinterpret_cast<uint8_t*>(document.waterMap.data())};
}

//! Copies rows of rowBytes from one pitch to another.
void CopyRows(uint8_t* to, size_t toPitch, const uint8_t* from, size_t fromPitch, size_t rowBytes, int32_t rows)
{
    // A bitmap's pitch may be larger than its row of pixels, so one memcpy of the whole image
    // would shear it. Each pass moves rowBytes and leaves the padding at the end of a row alone.
    for (int32_t row = 0; row < rows; ++row)
        std::memcpy(to + toPitch * static_cast<size_t>(row), from + fromPitch * static_cast<size_t>(row), rowBytes);
}

// Both commands below rely on this: they copy height rows of the document's width, so the image
// arrays must agree with the stored size before a pointer into them is used.
bool MapOpen()
{
    AreaFile& document = ViewForm->mapDocument;
    return ViewForm->TerrainLoaded() && document.width > 0 && document.MapsMatchSize();
}

// Settles the path, its extension and the replace question first, then builds a bitmap of the
// map's size, copies the samples in and saves it. Cancelling either dialog leaves without a
// message.
void ExportImage(TMainForm* form, MapImage image)
{
    if (!MapOpen())
        return;
    std::string path = RunFileDialog(form, FileDialogKind::Save, kPictureFilesFilter);
    if (path.empty())
        return;
    std::string extension = SplitPath(path).extension;
    if (extension.empty())
    {
        // The extension is added before ConfirmReplace, so the question is about the file that
        // will really be written: "area" is checked as "area.TGA".
        path += ".TGA";
        extension = ".TGA";
    }
    if (strcasecmp(extension.c_str(), ".TGA") != 0)
    {
        // A 16-bit tile or water map has no faithful BMP form: say so rather than seem to
        // have written it.
        ShowMessageBox(form, "Map images are exported as TGA only: nothing was written to " + path, "Error");
        return;
    }
    if (!ConfirmReplace(form, path))
        return;

    const ImageShape shape = ShapeOf(image, ViewForm->mapDocument);
    DeviceBitmap picture;
    qBitmap* bitmap = picture.bitmap;
    // From here written carries the outcome along: a failed Create, Lock or SaveTGA skips what
    // follows and ends in the one message below.
    bool written = bitmap && bitmap->Create(shape.name, shape.width, shape.height, shape.exportFormat, 0) >= 0;
    if (written)
    {
        auto* pixels = static_cast<uint8_t*>(bitmap->Lock(2));
        written = pixels != nullptr;
        if (written)
        {
            const size_t rowBytes = static_cast<size_t>(shape.width) * static_cast<size_t>(shape.bytesPerSample);
            CopyRows(pixels, static_cast<size_t>(bitmap->GetPitch()), shape.samples, rowBytes, rowBytes, shape.height);
            bitmap->Unlock();
        }
        // Saved after the Unlock, once the pixels are no longer held.
        written = written && bitmap->SaveTGA(NativePath(path).c_str()) >= 0;
    }
    // With no bitmap there is no error string to ask for, so the message then names just the path.
    if (!written)
        ShowMessageBox(form, "Can't write " + path + (bitmap ? std::string(": ") + bitmap->GetErrorString(0) : ""),
                       "Error");
}

// Format, size and lock are checked before the first sample is copied, so a refused picture leaves
// the document as it was.
void ImportImage(TMainForm* form, MapImage image)
{
    if (!MapOpen())
        return;
    const std::string path = RunFileDialog(form, FileDialogKind::Open, kTgaFilesFilter);
    if (path.empty())
        return;
    AreaFile& document = ViewForm->mapDocument;
    const ImageShape shape = ShapeOf(image, document);
    DeviceBitmap picture;
    qBitmap* bitmap = picture.bitmap;
    if (!bitmap)
        return;
    if (bitmap->Load(NativePath(path).c_str(), 0, 0) < 0)
    {
        ShowMessageBox(form, bitmap->GetErrorString(0), "Error");
        return;
    }
    if (bitmap->GetFormat() != shape.importFormat)
    {
        ShowMessageBox(form, shape.formatError, "Error");
        return;
    }
    // The picture is never scaled. The copy below uses the map's dimensions for both sides, so a
    // smaller picture would be read past its end.
    if (bitmap->GetWidth() != shape.width || bitmap->GetHeight() != shape.height)
    {
        const char* kind = image == MapImage::Water ? "water map" : "map";
        ShowMessageBox(form,
                       "TGA must have same dimensions as current " + std::string(kind) + " (" +
                           std::to_string(shape.width) + "x" + std::to_string(shape.height) + ")",
                       "Error");
        return;
    }
    const auto* pixels = static_cast<const uint8_t*>(bitmap->Lock(2));
    if (!pixels)
    {
        ShowMessageBox(form, bitmap->GetErrorString(0), "Error");
        return;
    }
    const size_t rowBytes = static_cast<size_t>(shape.width) * static_cast<size_t>(shape.bytesPerSample);
    // The reverse of the export: here the picture has the pitch and the map's rows are packed, so
    // rowBytes serves as both target pitch and row length.
    CopyRows(shape.samples, rowBytes, pixels, static_cast<size_t>(bitmap->GetPitch()), rowBytes, shape.height);
    bitmap->Unlock();

    qTerrain* terrain = ViewForm->terrain;
    // The copy went into the document behind the terrain's back, so after a tile import every
    // patch has to rebuild its tiles.
    if (image == MapImage::Tiles)
        for (int32_t i = 0; i < terrain->patchesX; ++i)
            for (int32_t j = 0; j < terrain->patchesZ; ++j)
                terrain->patches[i][j].RebuildTiles();
    MapForm->DrawOverview();
}

//! Reads another area file for a merge; false, with the message shown, when it does not read.
bool ReadOtherMap(TMainForm* form, AreaFile& other)
{
    const std::string path = RunFileDialog(form, FileDialogKind::Open, kMapFilesFilter);
    // A cancelled dialog also returns false, but without a message; callers simply stop in both
    // cases.
    if (path.empty())
        return false;
    if (other.Load(NativePath(path).c_str()))
        return true;
    ShowMessageBox(form, "Error loading mpb", "Error");
    return false;
}
} // namespace

void TMainForm::ExportTerrain1Click()
{
    ExportImage(this, MapImage::Heights);
}

void TMainForm::TileTGA1Click()
{
    ExportImage(this, MapImage::Tiles);
}

void TMainForm::WaterTGA1Click()
{
    ExportImage(this, MapImage::Water);
}

void TMainForm::Import1Click()
{
    ImportImage(this, MapImage::Heights);
}

void TMainForm::TileTGA2Click()
{
    ImportImage(this, MapImage::Tiles);
}

void TMainForm::WaterTGA2Click()
{
    ImportImage(this, MapImage::Water);
}

// The group box is refilled whether or not the write succeeded, keeping the group that was shown.
void TMainForm::MAP1Click()
{
    if (!ViewForm->TerrainLoaded())
        return;
    const std::string path = RunFileDialog(this, FileDialogKind::Save, kTextMapFilesFilter);
    if (path.empty() || !ConfirmReplace(this, path))
        return;
    AreaFile& document = ViewForm->mapDocument;
    if (!document.WriteMapText(NativePath(path).c_str()))
        ShowMessageBox(this, document.LastError().what(), "Error");
    // Names with blanks were written with '_', and the library holds them so now.
    RefillGroupBox(ComboBox1->currentIndex());
}

void TMainForm::q1Click()
{
    const std::string path = RunFileDialog(this, FileDialogKind::Open, kTextMapFilesFilter);
    // A cancelled dialog is no error, and a load that fails while the application is terminating
    // is not reported either.
    if (!path.empty() && !LoadMap(path, true) && !Application->Terminated())
        ShowMessageBox(this, loadError, "Error");
}

// Appends the other map's object types one at a time, first to the document and then to the
// terrain, so that both lists stay the same length.
void TMainForm::ImportDBFromMap1Click()
{
    if (!ViewForm->TerrainLoaded())
        return;
    AreaFile other;
    if (!ReadOtherMap(this, other))
        return;
    AreaFile& document = ViewForm->mapDocument;
    ObjectLibrary library(document);
    for (const AreaEntry* type = other.entries; type; type = type->next)
    {
        // Taken before CopyType, which may add a group along with the type; LoadAppendedType needs
        // the old count to undo that.
        const int32_t groupsBefore = document.libraryCount;
        AreaEntry* entry = library.CopyType(other, *type);
        // A type for which CopyType returns null is passed over and the loop goes on. A type whose
        // model fails to load ends the import, while those appended before it stay.
        if (entry && !LoadAppendedType(entry, groupsBefore))
            break;
    }
    RefillGroupBox(ComboBox1->currentIndex());
}

// Places copies of the other map's objects on this terrain. The types must already be in the
// current library, since none are added here.
void TMainForm::MergeObjects1Click()
{
    if (!ViewForm->TerrainLoaded())
        return;
    AreaFile other;
    if (!ReadOtherMap(this, other))
        return;
    qTerrain* terrain = ViewForm->terrain;
    int added = 0;
    {
        // The objects' properties find their files from the map's folder.
        FolderGuard folder;
        const std::string mapFolder(FixedText(ViewForm->mapDocument.folder));
        // An unnamed folder means staying in the current directory. If the change of directory
        // fails nothing is merged, and the message reports 0 objects.
        if (mapFolder.empty() || chdir(NativePath(mapFolder).c_str()) == 0)
        {
            for (const ObjectLibrary::MergedObject& object : ObjectLibrary(ViewForm->mapDocument).ObjectsToMerge(other))
            {
                // The type is an index into the terrain's library; one past its end has no model
                // to place, so the object is left out of the count.
                if (object.type >= terrain->libraryCount)
                    continue;
                const float* q = object.instance.rotation;
                Matrix3 rotation;
                QuaternionToMatrix3(rotation, Quaternion(q[0], q[1], q[2], q[3]));
                const Vector3 position(object.instance.x, object.instance.y, object.instance.z);
                // The comparison adds 1 for a placed object and 0 for a null result: of 10
                // objects, 2 with types out of range and 1 not placed give "Added 7".
                added += terrain->PlaceObject(object.type, position, rotation, object.instance.scale) != nullptr;
            }
        }
    }
    ShowMessageBox(this, "Added " + std::to_string(added) + " objects to current map", "Done");
}
