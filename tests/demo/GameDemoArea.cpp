/*
 * Makes the demo data by running a generator program, and loads its area into a terrain the way
 * the game does. Load expects the data to be in root already and moves there, since the area and
 * texture paths are relative. It also sets static state of the terrain, textures and packs, which
 * the destructor clears before it returns to the old folder. The picture finder reads file headers
 * only, so the recording device can describe a texture without decoding it.
 */
#include "GameDemoArea.h"

#include "DemoArea.h"
#include "core/TeskError.h"
#include "model/TeskFile.h"
#include "pack/PackArchive.h"
#include "pack/PackFile.h"
#include "props/qTerrainObject.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrainDB.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <fstream>

extern char** environ;

bool RunDemoDataGenerator(const std::filesystem::path& root, std::string& error)
{
    const std::string program = std::string(TESK_BIN_DIR) + "/make-demo-data";
    const std::string folder = root.string();
    // posix_spawn wants a null-terminated array of non-const pointers, hence the casts. program
    // and folder own the characters and must outlive the call.
    char* arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0)
    {
        error = "can't start " + program;
        return false;
    }
    int status = 0;
    // An end by signal counts as failure just like an exit code other than 0. WEXITSTATUS has a
    // meaning only once WIFEXITED holds, so the order of the tests matters.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        error = program + " failed";
        return false;
    }
    return true;
}

namespace
{
// Reads a little-endian number from its highest byte down: 0x40 0x01 gives 1, then 0x100 | 0x40 =
// 320. More than 4 bytes would not fit the result.
uint32_t Little(const unsigned char* bytes, int count)
{
    uint32_t value = 0;
    for (int k = count - 1; k >= 0; --k)
        value = value << 8 | bytes[k];
    return value;
}
} // namespace

bool DemoPictureOnDisk(const std::string& path, PictureFile* out)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char header[18] = {};
    // A missing file or one shorter than the 18-byte header ends here, with out untouched.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return false;
    out->width = static_cast<int32_t>(Little(header + 12, 2));
    out->height = static_cast<int32_t>(Little(header + 14, 2));
    // Byte 16 of a TGA header is the bits per pixel. Any depth but 32 is described as 24-bit
    // without alpha.
    out->hasAlpha = header[16] == 32;
    out->format = out->hasAlpha ? kFormatARGB32 : kFormatRGB24;
    return out->width > 0 && out->height > 0;
}

// The terrain goes before the camera and the area handed to it in Load. qTerrain::device is static
// and would otherwise outlast the device it points to.
GameDemoArea::~GameDemoArea()
{
    terrain.reset();
    camera.reset();
    area.Reset(true);
    AreaFile::FreeInstancePool();
    qTerrain::device = nullptr;
    SharedTextureDir.clear();
    PackFreeArchives();
    if (!previous.empty())
        std::filesystem::current_path(previous);
}

bool GameDemoArea::Load(const std::filesystem::path& root, qDevice* onDevice)
{
    qDevice* used = onDevice != nullptr ? onDevice : &device;
    previous = std::filesystem::current_path();
    std::filesystem::current_path(root);
    device.findPicture = &DemoPictureOnDisk;
    PackSetExtension(".za");
    SharedTextureDir = "../SharedTex/";
    qTerrainObject::InstallTerrainHooks();
    qTerrain::EditorMode = 0;
    camera = std::make_unique<qCamera>(used);
    terrain = std::make_unique<qTerrain>();

    const std::string path = std::string(DemoLayout::kAreaFolder) + "/" + DemoLayout::kAreaFile;
    if (!area.Load(path.c_str()))
    {
        error = area.LastError().what();
        return false;
    }
    // The game's build reads object textures from the area's object texture folder only; the
    // demo area leaves them to the editor's search, which finds them in the shared folder.
    SetFixedText(area.objTexDir, SharedTextureDir);
    // The game's load: a caught TeskError is the failed load.
    try
    {
        terrain->Load(&area, used, camera.get());
    }
    catch (const TeskError& failure)
    {
        error = failure.what();
        return false;
    }
    camera->SetFarClip(area.clip);
    return true;
}

qTerrainObject* GameDemoArea::FindObject(const std::string& name, int nth) const
{
    for (qTerrainObject* object = terrain->objects; object != nullptr; object = object->next)
    {
        // A record or its entry may be null, so both are tested before the name is read.
        const qTerrainDB* record = object->GetEntry();
        if (record != nullptr && record->entry != nullptr && name == record->entry->name && nth-- == 0)
            return object;
    }
    return nullptr;
}
