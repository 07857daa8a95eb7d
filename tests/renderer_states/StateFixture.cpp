/*
 * Sets up the device the renderer tests draw with and gives them textures, quads and a reusable
 * square. PixelSpace sets the matrices that let PixelQuad and ResidentSquare work in window
 * pixels, so a test calls it before drawing with either. Textures made on the way are collected
 * and released in TearDown. ResidentSquare has two builds behind one interface: a driver primitive
 * written under locks, or an engine-side record that takes a new revision after each write.
 */
#include "StateFixture.h"

#include <cstring>

void StateTest::SetUp()
{
    // A fatal failure here makes googletest skip the test body but still run TearDown, which then
    // finds no textures.
    ASSERT_TRUE(harness.Start()) << harness.Error();
    device = harness.Device();
    device->SetBackgroundColor(0xFF000000);
}

void StateTest::TearDown()
{
    // The harness is a member and outlives this call, so the textures go while the device still
    // exists.
    for (qBitmap* texture : textures_)
        texture->Release();
}

void StateTest::PixelSpace()
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Row-vector layout, with the offsets in the last row: x = 0, 32, 64 gives -1, 0, 1, y = 48
    // gives 1 (the top), and z from -0.5 to 0.5 becomes 0 to 1.
    const float project[16] = {2.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0, 0, 0, 1, 0, -1, -1, 0.5f, 1};
    device->SetWorldMatrix(identity);
    device->SetViewMatrix(identity);
    device->SetProjectionMatrix(project);
}

qBitmap* StateTest::MakeTexture(int w, int h, const std::function<ARGB(int x, int y)>& texel)
{
    qBitmap* texture = nullptr;
    device->CreateTexture(&texture);
    // ASSERT macros need a void function, so failures are recorded with EXPECT and the null cases
    // return by hand.
    EXPECT_NE(texture, nullptr);
    if (!texture)
        return nullptr;
    // Listed before Create and Lock, so a texture that fails in either is still released.
    textures_.push_back(texture);
    EXPECT_GE(texture->Create("made", w, h, kFormatARGB32, kBitmapNoMipMaps), 0) << texture->GetErrorString(0);
    auto* pixels = static_cast<uint8_t*>(texture->Lock(2));
    EXPECT_NE(pixels, nullptr);
    if (!pixels)
        return texture;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const ARGB c = texel(x, y);
            // Rows are stepped by the pitch in bytes, which may exceed 4 * w.
            std::memcpy(pixels + y * texture->GetPitch() + 4 * x, &c, 4);
        }
    texture->Unlock();
    return texture;
}

void StateTest::PixelQuad(float x0, float row0, float x1, float row1, float z, const float normal[3], ARGB color,
                          qMaterial* material)
{
    // Top left, top right, bottom right, bottom left: clockwise on the screen.
    const float corners[4][4] = {
        {x0, kHeight - row0, 0, 0}, {x1, kHeight - row0, 1, 0}, {x1, kHeight - row1, 1, 1}, {x0, kHeight - row1, 0, 1}};
    MeshVertex v[4];
    for (int i = 0; i < 4; ++i)
    {
        v[i].position[0] = corners[i][0];
        // The corners already count y upwards: row 8 from the top became 48 - 8 = 40.
        v[i].position[1] = corners[i][1];
        v[i].position[2] = z;
        std::memcpy(v[i].normal, normal, sizeof(v[i].normal));
        v[i].diffuse = color;
        v[i].uv0[0] = v[i].uv1[0] = corners[i][2];
        v[i].uv0[1] = v[i].uv1[1] = corners[i][3];
    }
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    static constexpr VertexFormat format = MeshVertexFormat();
    device->DrawIndexed(kTriangleList, v, 4, &format, indices, 6, material);
}

void Translation(float out[16], float x, float y, float z)
{
    const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    std::memcpy(out, matrix, sizeof(matrix));
}

namespace
{
// Corners clockwise on the screen as PixelSpace shows them (y up), two triangles.
void FillSquare(MeshVertex* v, uint16_t* indices, float size, ARGB color)
{
    const float corners[4][2] = {{0, size}, {size, size}, {size, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i)
    {
        // Covers the fields not set below, such as the texture coordinates.
        v[i] = MeshVertex();
        v[i].position[0] = corners[i][0];
        v[i].position[1] = corners[i][1];
        std::memcpy(v[i].normal, kTowardsCamera, sizeof(v[i].normal));
        v[i].diffuse = color;
    }
    const uint16_t order[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(indices, order, sizeof(order));
}
} // namespace

#if defined(TESK_DRIVER_1_31)
ResidentSquare::ResidentSquare(qDevice* device, float size, ARGB color)
{
    device->CreatePrimitive(&primitive_);
    const VertexFormat format = MeshVertexFormat();
    EXPECT_GE(primitive_->Create(kTriangleList, 4, 6, &format, 0), 0);
    FillSquare(static_cast<MeshVertex*>(primitive_->LockVertices(1)), primitive_->LockIndices(1), size, color);
    primitive_->UnlockIndices();
    primitive_->UnlockVertices();
}

ResidentSquare::~ResidentSquare()
{
    primitive_->Release();
}

void ResidentSquare::Draw(qDevice* device, const float world[16], qMaterial* material)
{
    device->SetWorldMatrix(world);
    primitive_->material = material;
    device->DrawPrimitive(primitive_);
    // The material is borrowed for one draw; the caller may destroy it afterwards.
    primitive_->material = nullptr;
}

void ResidentSquare::SetColor(ARGB color)
{
    auto* v = static_cast<MeshVertex*>(primitive_->LockVertices(2));
    for (int i = 0; i < 4; ++i)
        v[i].diffuse = color;
    primitive_->UnlockVertices();
}
#else
ResidentSquare::ResidentSquare(qDevice*, float size, ARGB color)
{
    record_.Allocate(4, 6, kTriangleList);
    FillSquare(record_.vertices, record_.indices, size, color);
    // Taken after the vertices are written, so the revision stands for finished contents.
    record_.revision = MeshPrimitive::NextRevision();
}

ResidentSquare::~ResidentSquare()
{
    record_.Free();
}

void ResidentSquare::Draw(qDevice* device, const float world[16], qMaterial* material)
{
    device->SetWorldMatrix(world);
    record_.material = material;
    device->DrawPrimitive(&record_);
    record_.material = nullptr;
}

void ResidentSquare::SetColor(ARGB color)
{
    for (int i = 0; i < 4; ++i)
        record_.vertices[i].diffuse = color;
    // A driver that keeps a copy by revision could otherwise go on drawing the old colour.
    record_.revision = MeshPrimitive::NextRevision();
}
#endif
