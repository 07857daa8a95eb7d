#pragma once

// Meshes made as the model loader makes them (one three-vertex triangle per face), in
// either build, and read back through the mesh's own view of its primitives.

#include "driver/qDevice.h"

#include "render/qMesh.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

//! One face: three corners and the material it is drawn with (owned by the mesh once built).
struct Face
{
    MeshVertex corner[3];
    qMaterial* material = nullptr;
};

//! A corner at a position with texture coordinates and a colour.
inline MeshVertex Corner(float x, float y, float z, float u = 0.0f, float v = 0.0f, ARGB color = 0xFF808080)
{
    MeshVertex vertex;
    vertex.position[0] = x;
    vertex.position[1] = y;
    vertex.position[2] = z;
    vertex.uv0[0] = u;
    vertex.uv0[1] = v;
    vertex.diffuse = color;
    return vertex;
}

inline Face MakeFace(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, qMaterial* material)
{
    Face face;
    face.corner[0] = a;
    face.corner[1] = b;
    face.corner[2] = c;
    face.material = material;
    return face;
}

//! A material with a name, optionally holding one new reference to each texture given.
inline qMaterial* NewMaterial(const char* name, qBitmap* texture = nullptr, qBitmap* texture2 = nullptr)
{
    auto* material = new qMaterial;
    std::snprintf(material->name, sizeof(material->name), "%s", name);
    if (texture != nullptr)
        material->texture = texture->AddRef();
    if (texture2 != nullptr)
        material->texture2 = texture2->AddRef();
    return material;
}

inline std::unique_ptr<qMesh> BuildMesh(qDevice& device, const std::vector<Face>& faces)
{
    const auto count = static_cast<int32_t>(faces.size());
#if defined(TESK_DRIVER_1_31)
    static constexpr VertexFormat kFormat = MeshVertexFormat();
    auto mesh = std::make_unique<qMesh>(&device, count);
    for (int32_t k = 0; k < count; ++k)
    {
        qPrimitive* primitive = nullptr;
        device.CreatePrimitive(&primitive);
        primitive->Create(kTriangleList, 3, 0, &kFormat, 0);
        std::copy(faces[k].corner, faces[k].corner + 3, static_cast<MeshVertex*>(primitive->LockVertices(kLockFill)));
        primitive->UnlockVertices();
        primitive->material = faces[k].material;
        mesh->primitives[k] = primitive;
    }
#else
    (void)device;
    auto mesh = std::make_unique<qMesh>(count);
    for (int32_t k = 0; k < count; ++k)
    {
        MeshVertex* vertices = mesh->primitives[k].AllocVertices(3, kTriangleList);
        std::copy(faces[k].corner, faces[k].corner + 3, vertices);
        mesh->primitives[k].material = faces[k].material;
    }
#endif
    return mesh;
}

//! Copies of primitive k's vertices.
inline std::vector<MeshVertex> VerticesOf(const qMesh& mesh, int32_t k)
{
    PrimitiveLock lock(mesh.GetPrimitive(k), kLockRead, false);
    return {lock.vertices, lock.vertices + lock.vertexCount};
}

//! Copies of primitive k's indices (none when it has none).
inline std::vector<uint16_t> IndicesOf(const qMesh& mesh, int32_t k)
{
    PrimitiveLock lock(mesh.GetPrimitive(k), kLockRead, true);
    return {lock.indices, lock.indices + lock.indexCount};
}

//! The distinct materials as a vector (the list's end marker left off).
inline std::vector<qMaterial*> MaterialsOf(const qMesh& mesh)
{
    std::vector<qMaterial*> out;
    qMaterial** list = mesh.GetMaterials();
    for (qMaterial** m = list; m != nullptr && *m != nullptr; ++m)
        out.push_back(*m);
    delete[] list;
    return out;
}

inline Vector3 PositionOf(const MeshVertex& v)
{
    return {v.position[0], v.position[1], v.position[2]};
}

inline Vector3 NormalOf(const MeshVertex& v)
{
    return {v.normal[0], v.normal[1], v.normal[2]};
}

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
