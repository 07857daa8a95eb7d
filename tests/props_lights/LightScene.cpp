/*
 * Gives each test a real device, a tilted camera and a terrain without ground, and draws meshes
 * and placed objects into an open frame that the test presents and reads back. SetUp fills in by
 * hand the terrain fields and static pointers the objects work through, and TearDown takes them
 * away again. Place turns a mesh into a library entry with an object attached to it, and
 * DrawObject finds the mesh again through that entry.
 */
#include "props_lights/LightScene.h"

#include "model/qVisual.h"
#include "terrain/qTerrainDB.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

qMaterial* UnlitMaterial(const char* name)
{
    qMaterial* material = NamedMaterial(name);
    material->lighting = 0;
    return material;
}

void LightScene::SetUp()
{
    // A failed start leaves SetUp here; GoogleTest still calls TearDown, which therefore checks
    // the terrain for null.
    ASSERT_TRUE(harness.Start()) << harness.Error();
    device = harness.Device();
    qTerrain::device = device;
    qTerrainObject::InstallTerrainHooks();
    camera = std::make_unique<qCamera>(device);
    // From the south and above, looking down at the origin at 45 degrees.
    camera->position = Vector3(0.0f, 12.0f, -12.0f);
    // The last row, (0, -0.707, 0.707), is the viewing direction, so the ray from (0, 12, -12)
    // meets the floor at the origin after about 17 units.
    const float c = std::sqrt(0.5f);
    const float rows[9] = {1, 0, 0, 0, c, c, 0, -c, c};
    std::copy(rows, rows + 9, camera->orientation.m);
    // The editor's near distance.
    camera->nearClip = 1.0f;
    camera->farClip = 200.0f;
    camera->Update(0.0f);

    terrain = std::make_unique<qTerrain>();
    terrain->areaFile = &area;
    terrain->camera = camera.get();
    terrain->cellSize = 2.0f;
    terrain->width = terrain->height = 16;
    terrain->libraryCapacity = 16;
    terrain->library = new qTerrainDB*[terrain->libraryCapacity]();
    terrain->stencilShadows = device->GetStencilBits() >= 8 ? 1 : 0;
    device->CreateLight(&terrain->sunLight);
    terrain->sunLight->type = kLightDirectional;
    qTerrainObject::terrain = terrain.get();

    device->SetBackgroundColor(0xFF000000);
    // Tests begin inside an open frame; one that presents and then draws again has to call
    // BeginScene itself.
    device->BeginScene(1);
}

void LightScene::TearDown()
{
    // Objects go first, while the library entries they refer to still exist; likewise the terrain
    // goes before the camera it points to.
    for (qTerrainObject* object : objects)
        delete object;
    objects.clear();
    qTerrainProp::FreePool();
    qTerrainObject::FreePool();
    if (terrain != nullptr)
    {
        for (int32_t i = 0; i < terrain->libraryCount; ++i)
            delete terrain->library[i];
        delete[] terrain->library;
        terrain->library = nullptr;
        terrain->libraryCount = terrain->libraryCapacity = 0;
        terrain->hookVisual = nullptr;
    }
    terrain.reset();
    camera.reset();
    qTerrain::device = nullptr;
    qTerrainObject::terrain = nullptr;
}

qTerrainObject* LightScene::Place(std::unique_ptr<qMesh> mesh, std::vector<const char*> lines, const Vector3& at)
{
    const int16_t entry = AddMeshEntry(*terrain, area, std::move(mesh), std::move(lines), "Shape");
    AreaInstance* instance = area.AddInstance(entry, at.x, at.y, at.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    auto* object = new qTerrainObject;
    // An object that fails to attach is deleted at once and the caller gets null; one that
    // succeeds is owned through the list.
    if (!object->Attach(instance, terrain.get()))
    {
        delete object;
        return nullptr;
    }
    objects.push_back(object);
    return object;
}

void LightScene::DrawFloor(float half)
{
    std::vector<MeshPart> parts;
    parts.push_back(Square(half, 0.0f, UnlitMaterial("Floor"), 0xFFFFFFFF));
    const std::unique_ptr<qMesh> floor = MakeMesh(*device, std::move(parts));
    const Matrix4 identity;
    device->SetWorldMatrix(identity.m);
    floor->Render(device);
}

void LightScene::DrawObject(qTerrainObject* object)
{
    qVisual* visual = object->GetEntry()->GetPart();
    // The part belongs to the entry, not to the object, so its matrix is filled in for this object
    // before the hooks can reach it through hookVisual.
    object->UpdateTransform(&visual->world);
    terrain->hookVisual = visual;
    if (object->preRender)
        object->PreRenderProps(0.016f);
    // Worked out and set after the hooks, so that a hook that moves the object affects this draw
    // and a matrix it left on the device does not.
    object->UpdateTransform(&visual->world);
    device->SetWorldMatrix(visual->world.m);
    visual->mesh->Render(device);
    if (object->postRender)
        object->PostRenderProps(0.016f);
    terrain->hookVisual = nullptr;
}

void LightScene::PixelOf(const Vector3& point, int* x, int* y)
{
    const Matrix4 identity;
    // Identity makes the point a world position, and it stays set on the device afterwards. The
    // casts below drop the fraction: 80.7 gives pixel 80.
    device->SetWorldMatrix(identity.m);
    float projected[4];
    const float p[3] = {point.x, point.y, point.z};
    device->ProjectPoint(projected, p);
    *x = static_cast<int>(projected[0]);
    *y = static_cast<int>(projected[1]);
}

std::string LightScene::WritePicture(const char* name, int width, int height, uint32_t colour)
{
    // In the program's own working folder: the other build's program writes the same names.
    const std::string path = std::filesystem::absolute(name).string();
    std::ofstream file(path, std::ios::binary);
    // Uncompressed true-colour TGA, 32 bits, rows from the top.
    const unsigned char header[18] = {0,
                                      0,
                                      2,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      static_cast<unsigned char>(width),
                                      static_cast<unsigned char>(width >> 8),
                                      static_cast<unsigned char>(height),
                                      static_cast<unsigned char>(height >> 8),
                                      32,
                                      0x28};
    file.write(reinterpret_cast<const char*>(header), sizeof header);
    // Low byte first gives the format's order of blue, green, red, alpha: 0x80000000 becomes 0, 0,
    // 0, 0x80.
    const unsigned char pixel[4] = {static_cast<unsigned char>(colour), static_cast<unsigned char>(colour >> 8),
                                    static_cast<unsigned char>(colour >> 16), static_cast<unsigned char>(colour >> 24)};
    for (int i = 0; i < width * height; ++i)
        file.write(reinterpret_cast<const char*>(pixel), sizeof pixel);
    return path;
}
