/*
 * Builds the editor's view around a loaded area for tests, and takes it down again. Start moves
 * into the data root and sets up the driver, sound, frame tree, camera and terrain; LoadArea then
 * fills the terrain, and Step advances the tree by one frame. Relative paths such as ../SharedTex/
 * depend on that working folder, so Start has to come before any load. The property classes reach
 * the camera and the sound system through static pointers, which the destructor clears again.
 */
#include "DemoScene.h"

#include "core/TeskError.h"
#include "model/TeskFile.h"
#include "pack/PackArchive.h"
#include "pack/PackFile.h"
#include "props/MotionProps.h"
#include "props/SoundProps.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "sound/SoundSystem.h"
#include "terrain/qTerrain.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

DemoScene::DemoScene(int width, int height) : harness(width, height) {}

// The terrain goes before the area it was loaded from, and the static pointers are cleared before
// the camera and the sound system they point to. The old working folder comes back last.
DemoScene::~DemoScene()
{
    if (terrain)
    {
        terrain->Detach();
        terrain.reset();
    }
    area.Reset(true);
    AreaFile::FreeInstancePool();
    PropSoundSystem = nullptr;
    SoundProxProp::ViewerPosition = nullptr;
    SwayProxProp::ViewerPosition = nullptr;
    // camera is a raw pointer hanging under rootFrame, so it is detached and deleted while its
    // parent still exists. It is null when Start failed early.
    if (camera)
    {
        camera->Detach();
        delete camera;
    }
    rootFrame.reset();
    sound.reset();
    SharedTextureDir.clear();
    PackFreeArchives();
    if (!previous.empty())
        std::filesystem::current_path(previous);
}

bool DemoScene::Load(const std::filesystem::path& dataRoot)
{
    // The && leaves the area alone when Start fails: terrain may still be null then, and error
    // keeps Start's reason.
    return Start(dataRoot) && LoadDemoArea();
}

bool DemoScene::Start(const std::filesystem::path& dataRoot)
{
    root = dataRoot;
    // Taken before the folder changes. An empty previous tells the destructor that there is no
    // folder to go back to.
    previous = std::filesystem::current_path();
    std::filesystem::current_path(root);
    if (!harness.Start())
    {
        error = "driver: " + harness.Error();
        return false;
    }
    Device()->Start();

    // As the editor starts its sound system: 16 handles at 22050 Hz, providers ranked by
    // the data set's Miles folder.
    sound = std::make_unique<SoundSystem>();
    if (sound->Create(1, 16, 22050, ".\\Miles") < 0)
    {
        // lastError may be null, and a null char pointer can't be appended to a std::string.
        error = std::string("sound: ") + (sound->lastError ? sound->lastError : "");
        return false;
    }
    sound->Init3D();
    sound->Open3DProvider(sound->GetBest3DProvider());
    sound->SetMasterVolume(100);

    rootFrame = std::make_unique<qFrame>();
    camera = new qCamera(Device());
    camera->SetParent(rootFrame.get());
    camera->SetNearClip(1.0f);
    SharedTextureDir = "../SharedTex/";
    PackSetExtension(".za");

    qTerrainObject::InstallTerrainHooks();
    terrain = std::make_unique<qTerrain>();
    qTerrain::EditorMode = 1;
    PropSoundSystem = sound.get();
    // Points into the camera rather than copying its position, so the properties follow SetView
    // without being told.
    SoundProxProp::ViewerPosition = &camera->position.x;
    SwayProxProp::ViewerPosition = &camera->position.x;
    return true;
}

bool DemoScene::LoadDemoArea()
{
    try
    {
        LoadArea();
    }
    catch (const TeskError& failure)
    {
        error = failure.what();
        return false;
    }
    terrain->SetParent(rootFrame.get());
    return true;
}

void DemoScene::LoadArea()
{
    area.Reset(true);
    const std::string path = std::string(DemoLayout::kAreaFolder) + "/" + DemoLayout::kAreaFile;
    // Thrown so that LoadDemoArea's one catch serves both a bad file and a failing terrain load.
    // From Reload it goes on to the caller.
    if (!area.Load(path.c_str()))
        throw area.LastError();
    terrain->Load(&area, Device(), camera);
    // As the editor's map load leaves the camera: at the home view, seeing as far as the
    // area's clip distance.
    camera->SetFarClip(area.clip);
    // start holds x, y, z, pitch, yaw, but a viewpoint takes yaw before pitch, hence index 4
    // before 3.
    SetView({"home", {area.start[0], area.start[1], area.start[2]}, area.start[4], area.start[3]});
}

void DemoScene::Reload()
{
    // The terrain lets go before LoadArea resets the area under it. It stays a child of rootFrame,
    // so SetParent is not needed again.
    terrain->Unload();
    LoadArea();
}

void DemoScene::SetView(const DemoViewpoint& view)
{
    const float sy = std::sin(view.yaw), cy = std::cos(view.yaw);
    const float sp = std::sin(view.pitch), cp = std::cos(view.pitch);
    // Rows are the right, up and forward axes. Both angles 0 give the identity, looking along +z;
    // yaw pi/2 gives forward (1, 0, 0), and pitch pi/2 gives (0, -1, 0), straight down.
    const float rows[3][3] = {{cy, 0, -sy}, {sp * sy, cp, sp * cy}, {cp * sy, -sp, cp * cy}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            camera->orientation.at(r, c) = rows[r][c];
    camera->position = view.position;
}

std::string DemoScene::LogText() const
{
    std::string text;
    for (const auto& folder : {root, root / DemoLayout::kAreaFolder})
    {
        // Where a folder has no log the stream doesn't open, and nothing is added to text.
        std::ifstream in(folder / "renderer.log");
        std::stringstream lines;
        lines << in.rdbuf();
        text += lines.str();
    }
    return text;
}

qTerrainObject* DemoScene::FindObject(const std::string& name, int nth) const
{
    // An instance names its library entry by position, so the linked list is copied to a vector
    // that can be indexed.
    std::vector<const AreaEntry*> entries;
    for (const AreaEntry* entry = area.entries; entry; entry = entry->next)
        entries.push_back(entry);
    for (qTerrainObject* object = terrain->objects; object; object = object->next)
    {
        const int16_t index = object->instance->entry;
        // nth-- stands last so that it counts matching names only: with nth 1 the first match
        // lowers it to 0 and the second is returned. An index outside the library is passed over.
        if (index >= 0 && static_cast<size_t>(index) < entries.size() &&
            name == entries[static_cast<size_t>(index)]->name && nth-- == 0)
            return object;
    }
    return nullptr;
}

void DemoScene::Step(float seconds)
{
    Device()->BeginScene(1);
    rootFrame->UpdateTree(seconds);
    Device()->EndScene();
}

std::string DemoScene::SoundLogText() const
{
    std::ifstream in(root / "sound.log");
    std::stringstream lines;
    lines << in.rdbuf();
    return lines.str();
}
