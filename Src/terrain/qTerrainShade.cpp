// The baked light at a point: from the lightmap over open ground, from an octree object's
// own lightmap under a roof, or from an indoor object's shade.
#include "terrain/qTerrain.h"

#include "core/Matrix4.h"
#include "model/qVisual.h"
#include "props/qTerrainObject.h"
#include "render/PrimitiveLock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
//! What ShadeTexelFilter found during one ray of GetShadeAt.
struct TexelSample
{
    float best = kNoHit;
    ARGB colour = 0;
    bool sampled = false;
} texelSample;

//! The coordinate brought into 0..1 as whole turns would bring it (1 stays 1); a value that
//! is no number reads as 0.
float WrapUnit(float t)
{
    if (!std::isfinite(t))
        return 0.0f;
    if (t > 1.0f)
        t -= std::ceil(t - 1.0f);
    if (t < 0.0f)
        t += std::ceil(-t);
    return std::clamp(t, 0.0f, 1.0f);
}

bool HasTexCoordSet1(RenderPrimitive* primitive)
{
#if defined(TESK_DRIVER_1_31)
    VertexFormat format;
    primitive->GetFormat(&format);
    return format.TexCoord(1) >= 0;
#else
    return true; // the game's mesh records always carry both sets
#endif
}

//! Reads the lightmap texel under a hit of an octree face (texture coordinate set 1 of its
//! vertices) into texelSample. Every hit is accepted.
bool ShadeTexelFilter(RenderPrimitive* primitive, float distance, float u, float v, uint16_t* vertex0,
                      uint16_t* vertex1, uint16_t* vertex2)
{
    if (!(distance < texelSample.best) || primitive == nullptr || vertex0 == nullptr || vertex1 == nullptr ||
        vertex2 == nullptr)
        return true;
    const qMaterial* material = primitive->material;
    qBitmap* lightmap = material != nullptr ? material->texture2 : nullptr;
    if (lightmap == nullptr || !HasTexCoordSet1(primitive) || lightmap->GetFormat() != kFormatRGB565)
        return true;

    float tu, tv;
    {
        PrimitiveLock lock(primitive, kLockRead, false);
        if (lock.vertices == nullptr || *vertex0 >= lock.vertexCount || *vertex1 >= lock.vertexCount ||
            *vertex2 >= lock.vertexCount)
            return true;
        const float* a = lock.vertices[*vertex0].uv1;
        const float* b = lock.vertices[*vertex1].uv1;
        const float* c = lock.vertices[*vertex2].uv1;
        tu = WrapUnit(a[0] + u * (b[0] - a[0]) + v * (c[0] - a[0]));
        tv = WrapUnit(a[1] + u * (b[1] - a[1]) + v * (c[1] - a[1]));
    }

    const int32_t width = lightmap->GetWidth(), height = lightmap->GetHeight();
    const int32_t pitch = lightmap->GetPitch(), bytes = lightmap->GetBytesPerPixel();
    if (width <= 0 || height <= 0 || bytes < 2 || pitch < width * bytes)
        return true;
    const int32_t column = std::min(static_cast<int32_t>(tu * width), width - 1);
    const int32_t row = std::min(static_cast<int32_t>(tv * height), height - 1);
    const auto* pixels = static_cast<const uint8_t*>(lightmap->Lock(2));
    if (pixels == nullptr)
        return true;
    const uint8_t* texel = pixels + static_cast<size_t>(row) * pitch + static_cast<size_t>(column) * bytes;
    const uint32_t word = texel[0] | texel[1] << 8;
    lightmap->Unlock();

    const uint32_t red = word >> 11 & 0x1F, green = word >> 5 & 0x3F, blue = word & 0x1F;
    texelSample.colour = 0xFF000000u | (red << 3) << 16 | (green << 2) << 8 | (blue << 3);
    texelSample.best = distance;
    texelSample.sampled = true;
    return true;
}
} // namespace

bool qTerrain::GetShadeAt(const Vector3& point, ARGB* out)
{
    TerrainRayHit objectHit;
    float objectY = TraceObjects(point, &objectHit, nullptr);
    float groundY = GetHeightAt(point);
    if (objectY == kNoHit && groundY == kNoHit)
        return false;
    if (objectY == kNoHit)
        objectY = -kNoHit;
    if (groundY == kNoHit)
        groundY = -kNoHit;

    if (point.y - groundY <= point.y - objectY)
    {
        if (vertexShade == nullptr)
            return false;
        GetLightmapColor(point, out, true);
        return true;
    }

    qTerrainObject* object = objectHit.object;
    const qTerrainDB* record = object->GetEntry();
    const qVisual* part = record != nullptr ? record->GetPart() : nullptr;
    if (part != nullptr && part->mesh != nullptr && part->mesh->meshKind == qMesh::kOctreeMesh)
    {
        Matrix4 toModel;
        object->UpdateTransform(&toModel);
        if (InvertMatrix4(toModel))
        {
            RayHit ray;
            ray.origin = TransformPoint(Vector3(point.x, point.y + 0.5f, point.z), toModel);
            ray.direction = TransformDirection(Vector3(0.0f, -1.0f, 0.0f), toModel);
            texelSample = TexelSample{};
            part->mesh->RayIntersect(&ray, ShadeTexelFilter);
            // A ray that met no texel says nothing: the indoor shade may still answer.
            if (texelSample.sampled)
            {
                *out = texelSample.colour;
                return true;
            }
        }
    }
    return object->indoor && objectHooks.indoorShade != nullptr && objectHooks.indoorShade(object, out);
}
