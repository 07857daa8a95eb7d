/*
 * Builds models, a sun and pictures in a world whose device records calls instead of drawing them,
 * so that tests can inspect what was asked of it. Meshes become library entries, entries are
 * placed as objects, and CallsOf counts the logged calls by label and name.
 */
#include "props_lights/LightWorld.h"

#include "props/LightProps.h"
#include "props/ShadowProps.h"

void LightWorld::SetUp()
{
    // The base runs first, so that the limit set after it stands: a device of 8 lights gives 7.
    PropWorld::SetUp();
    // The world installed every object hook; the terrain lights as many as the device allows.
    world.terrain->maxNearestLights = device.maxLights - 1;
}

void LightWorld::TearDown()
{
    PropWorld::TearDown();
}

int16_t LightWorld::MeshEntry(std::unique_ptr<qMesh> mesh, std::vector<const char*> lines, const char* name)
{
    return AddMeshEntry(*world.terrain, world.area, std::move(mesh), std::move(lines), name);
}

qTerrainObject* LightWorld::PlaceBox(std::vector<const char*> lines, float half, float x, float z)
{
    std::vector<MeshPart> parts;
    parts.push_back(Box({-half, 0.0f, -half}, {half, 2.0f * half, half}, NamedMaterial("Box")));
    return Place(MeshEntry(MakeMesh(device, std::move(parts)), std::move(lines)), x, 0.0f, z);
}

void LightWorld::SunAlong(const Vector3& direction)
{
    qTerrain& terrain = *world.terrain;
    // The light is made once and reused by later calls. The direction is stored as given, without
    // normalising it.
    if (terrain.sunLight == nullptr)
    {
        device.CreateLight(&terrain.sunLight);
        terrain.sunLight->type = kLightDirectional;
    }
    terrain.sunLight->direction[0] = direction.x;
    terrain.sunLight->direction[1] = direction.y;
    terrain.sunLight->direction[2] = direction.z;
    terrain.sunLight->Commit();
}

void LightWorld::AddPicture(const char* name, int32_t width, int32_t height)
{
    PictureFile picture;
    picture.width = width;
    picture.height = height;
    picture.format = kFormatARGB32;
    picture.hasAlpha = true;
    device.files[name] = picture;
}

int CallsOf(const RecordingDevice& device, const std::string& label, const std::string& name)
{
    int count = 0;
    for (const RecordedCall& call : device.log.calls)
        count += call.object == label && call.name == name ? 1 : 0;
    return count;
}
