/*
 * Turns given vertices and indices into meshes and shows them through a terrain's library. Box and
 * Square each fill a MeshPart, MakeMesh copies the parts' arrays and materials into a mesh and
 * computes its bounds, and AddMeshEntry hangs that mesh under a new visual. The visual and a new
 * entry of the area file are then joined in one library record, so both the document and the
 * terrain know the model.
 */
#include "props_lights/ShapeMeshes.h"

#include "model/qVisual.h"
#include "terrain/qTerrainDB.h"

#include <cstdio>

namespace
{
//! qMesh builds its own primitives from arrays; these tests hand it theirs.
class BuiltMesh : public qMesh
{
public:
    using qMesh::FillPrimitive;
    using qMesh::qMesh;
};

MeshVertex At(const Vector3& p, const Vector3& normal, ARGB colour)
{
    MeshVertex vertex;
    vertex.position[0] = p.x;
    vertex.position[1] = p.y;
    vertex.position[2] = p.z;
    vertex.normal[0] = normal.x;
    vertex.normal[1] = normal.y;
    vertex.normal[2] = normal.z;
    vertex.diffuse = colour;
    return vertex;
}
} // namespace

std::unique_ptr<qMesh> MakeMesh(qDevice& device, std::vector<MeshPart> parts)
{
    const auto count = static_cast<int32_t>(parts.size());
#if defined(TESK_DRIVER_1_31)
    auto mesh = std::make_unique<BuiltMesh>(&device, count);
#else
    (void)device;
    auto mesh = std::make_unique<BuiltMesh>(count);
#endif
    for (int32_t k = 0; k < count; ++k)
    {
        const MeshPart& part = parts[static_cast<size_t>(k)];
        mesh->FillPrimitive(k, part.vertices.data(), static_cast<int32_t>(part.vertices.size()), part.indices.data(),
                            static_cast<int32_t>(part.indices.size()), part.material);
    }
    mesh->ComputeBounds();
    return mesh;
}

qMaterial* NamedMaterial(const char* name)
{
    auto* material = new qMaterial;
    // A name longer than the field is cut, and the result is terminated either way.
    std::snprintf(material->name, sizeof material->name, "%s", name);
    return material;
}

MeshPart Box(const Vector3& low, const Vector3& high, qMaterial* material, ARGB colour)
{
    MeshPart part;
    part.material = material;
    const Vector3 centre = (low + high) * 0.5f;
    // Six faces: axis picks the direction of the normal and side its sign. The face spans the two
    // other axes in cyclic order, so axis 1 gives u = 2 and v = 0.
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side)
        {
            Vector3 normal;
            normal[axis] = side == 0 ? -1.0f : 1.0f;
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            Vector3 corners[4];
            // Going round in this order winds a face towards +axis, which is right for the high
            // side; the low side gets corners 1 and 3 swapped below. Corners 0 and 2 stay put, so
            // the same six indices fit both windings.
            const int us[4] = {0, 1, 1, 0};
            const int vs[4] = {0, 0, 1, 1};
            for (int c = 0; c < 4; ++c)
            {
                corners[c][axis] = side == 0 ? low[axis] : high[axis];
                corners[c][u] = us[c] == 0 ? low[u] : high[u];
                corners[c][v] = vs[c] == 0 ? low[v] : high[v];
            }
            // Wound so that the face's normal points away from the box.
            if (Dot(Cross(corners[1] - corners[0], corners[2] - corners[0]), corners[0] - centre) < 0.0f)
                std::swap(corners[1], corners[3]);
            // Indices count over the whole part, so each face starts after the vertices of those
            // before it: the third face has base 8 and indices 8, 9, 10, 8, 10, 11.
            const auto base = static_cast<uint16_t>(part.vertices.size());
            for (const Vector3& corner : corners)
                part.vertices.push_back(At(corner, normal, colour));
            for (int i : {0, 1, 2, 0, 2, 3})
                part.indices.push_back(static_cast<uint16_t>(base + i));
        }
    return part;
}

MeshPart Square(float half, float y, qMaterial* material, ARGB colour)
{
    MeshPart part;
    part.material = material;
    const Vector3 up(0.0f, 1.0f, 0.0f);
    // Seen from above: (p1 - p0) × (p2 - p0) points up.
    part.vertices = {At({-half, y, half}, up, colour), At({half, y, half}, up, colour),
                     At({half, y, -half}, up, colour), At({-half, y, -half}, up, colour)};
    part.indices = {0, 1, 2, 0, 2, 3};
    return part;
}

int16_t AddMeshEntry(qTerrain& terrain, AreaFile& area, std::unique_ptr<qMesh> mesh, std::vector<const char*> lines,
                     const char* name)
{
    auto part = std::make_unique<qVisual>();
    part->mesh = mesh.release();
    auto* model = new qVisual;
    part.release()->SetParent(model);

    char libraryName[16] = "Props";
    char modelName[32];
    // The library count makes the model name distinct: with two records present the next is
    // shape2.tesk.
    std::snprintf(modelName, sizeof modelName, "shape%d.tesk", terrain.libraryCount);
    AreaEntry* entry = area.AddEntry(modelName, name, libraryName);
    // Lines beyond kPropertyLineCount are dropped, and a line too long for its field is cut.
    for (size_t i = 0; i < lines.size() && i < kPropertyLineCount; ++i)
        std::snprintf(entry->props[i], kPropertyLineSize, "%s", lines[i]);

    auto* record = new qTerrainDB;
    record->visual = model;
    record->entry = entry;
    terrain.library[terrain.libraryCount] = record;
    // The count before the increment is the slot just filled, so the first record of an empty
    // library returns 0.
    return static_cast<int16_t>(terrain.libraryCount++);
}
