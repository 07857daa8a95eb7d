/*
 * Builds simple models out of triangles and quads: boxes, an arrow, a tree, a rock and a cabin.
 * Each model function adds its materials to a new ModelVisual first, because the shapes refer to
 * them by the index AddMaterial returns. The shapes then pass through AddOutwardTriangle or
 * AddOutwardQuad, which turn each face away from a given centre point, so callers need not care
 * about winding. That point has to lie behind the face, on the inner side of the shape.
 */
#include "tools/model/ModelShapes.h"

#include <cmath>

namespace
{
constexpr float kPi = 3.14159265358979f;

Vector3 Normalised(const Vector3& v)
{
    // A zero vector comes back unchanged instead of being divided by its length.
    const float length = Length(v);
    return length > 0 ? v * (1.0f / length) : v;
}

//! Appends the triangle with its front side facing away from centre.
void AddOutwardTriangle(ModelVisual& visual, ModelCorner a, ModelCorner b, ModelCorner c, const Vector3& centre,
                        int32_t material)
{
    // The cross product gives the side the winding faces. If it points towards the centre,
    // swapping two corners reverses it, and each corner takes its colour and texture coordinates
    // along.
    const Vector3 normal = Cross(b.position - a.position, c.position - a.position);
    const Vector3 middle = (a.position + b.position + c.position) * (1.0f / 3.0f);
    if (Dot(normal, middle - centre) < 0)
        std::swap(b, c);
    visual.AddTriangle(a, b, c, material);
}

//! Appends the quad a, b, c, d (in order around its edge) facing away from centre.
void AddOutwardQuad(ModelVisual& visual, Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Vector3& centre,
                    int32_t material, uint32_t color = 0xFFFFFFFF, Vector2 repeat = {1, 1})
{
    // Three corners decide for all four, so the quad has to be flat.
    const Vector3 normal = Cross(b - a, c - a);
    const Vector3 middle = (a + b + c + d) * 0.25f;
    if (Dot(normal, middle - centre) < 0)
    {
        // The order becomes b, a, d, c, which reverses the winding but keeps the edge between a
        // and b first. Swapping only b and d would turn the texture on its side.
        std::swap(a, b);
        std::swap(c, d);
    }
    visual.AddQuad(a, b, c, d, material, color, repeat);
}

//! A cone (or, with topRadius > 0, a frustum) of the given sides around the y axis, from y0 to y1.
void AddRing(ModelVisual& visual, float y0, float y1, float radius0, float radius1, int sides, int32_t material,
             uint32_t color, bool bottomCap)
{
    const Vector3 centre{0, (y0 + y1) * 0.5f, 0};
    for (int i = 0; i < sides; ++i)
    {
        // With 8 sides the step is 45 degrees. The last side ends at the full circle with u = 1
        // while the first starts with u = 0, so corners are not shared there and the texture wraps
        // exactly once.
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        const float u0 = static_cast<float>(i) / static_cast<float>(sides);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(sides);
        const Vector3 b0{radius0 * std::cos(a0), y0, radius0 * std::sin(a0)};
        const Vector3 b1{radius0 * std::cos(a1), y0, radius0 * std::sin(a1)};
        const Vector3 t0{radius1 * std::cos(a0), y1, radius1 * std::sin(a0)};
        const Vector3 t1{radius1 * std::cos(a1), y1, radius1 * std::sin(a1)};
        const ModelCorner cb0{b0, color, {u0, 1}, {u0, 1}};
        const ModelCorner cb1{b1, color, {u1, 1}, {u1, 1}};
        const ModelCorner ct0{t0, color, {u0, 0}, {u0, 0}};
        const ModelCorner ct1{t1, color, {u1, 0}, {u1, 0}};
        AddOutwardTriangle(visual, ct0, cb0, cb1, centre, material);
        // On a cone t0 and t1 are both the tip, so this second triangle would have no area.
        if (radius1 > 0)
            AddOutwardTriangle(visual, ct0, cb1, ct1, centre, material);
        if (bottomCap)
        {
            const ModelCorner middle{{0, y0, 0}, color, {0.5f, 0.5f}, {0.5f, 0.5f}};
            // The cap lies level with y0, so a point above it serves as the centre and makes it
            // face down. The top has no cap, and a frustum stays open there.
            const Vector3 above{0, y0 + 1, 0};
            AddOutwardTriangle(visual, middle, cb0, cb1, above, material);
        }
    }
}

//! A small deterministic hash of a quantised direction and a seed, 0..1.
float Jitter(const Vector3& direction, uint32_t seed)
{
    uint32_t h = seed * 2654435761u;
    for (float value : {direction.x, direction.y, direction.z})
    {
        // Rounding to thousandths gives directions that differ only by tiny float errors the same
        // hash as a rule. The cast through int32_t lets negative values wrap in a defined way: -1
        // becomes -1000, then 4294966296.
        h ^= static_cast<uint32_t>(static_cast<int32_t>(std::lround(value * 1000.0f)));
        h *= 16777619u;
        h ^= h >> 13;
    }
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}
} // namespace

// The remaining fields keep their defaults; callers set flags, blending or colour on the returned
// copy where they need them.
ModelMaterial TexturedMaterial(const std::string& name, const std::string& texture, const std::string& texture2)
{
    ModelMaterial material;
    material.name = name;
    material.texture = texture;
    material.texture2 = texture2;
    return material;
}

// Each face gets its own quad with its own texture coordinates, and the box's middle serves as the
// centre for all six. The material must already have been added to the visual.
void AddBox(ModelVisual& visual, const Vector3& minimum, const Vector3& maximum, int32_t material, uint32_t color)
{
    const Vector3 centre = (minimum + maximum) * 0.5f;
    const float x0 = minimum.x, y0 = minimum.y, z0 = minimum.z;
    const float x1 = maximum.x, y1 = maximum.y, z1 = maximum.z;
    // Sides top edge first, so the texture stands upright.
    AddOutwardQuad(visual, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0}, centre, material, color);
    AddOutwardQuad(visual, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, {x1, y0, z1}, centre, material, color);
    AddOutwardQuad(visual, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, centre, material, color);
    AddOutwardQuad(visual, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {x1, y0, z0}, centre, material, color);
    AddOutwardQuad(visual, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}, centre, material, color);
    AddOutwardQuad(visual, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, centre, material, color);
}

ModelVisual BoxModel(const std::string& name, const Vector3& size, const ModelMaterial& material)
{
    ModelVisual visual;
    visual.name = name;
    const int32_t index = visual.AddMaterial(material);
    // The origin is the middle of the base, so the box stands on y = 0: size (4, 2, 6) runs from
    // (-2, 0, -3) to (2, 2, 3).
    AddBox(visual, {-size.x * 0.5f, 0, -size.z * 0.5f}, {size.x * 0.5f, size.y, size.z * 0.5f}, index);
    return visual;
}

ModelVisual ArrowModel(const std::string& name)
{
    ModelVisual visual;
    visual.name = name;
    const int32_t index = visual.AddMaterial(TexturedMaterial("Arrow", ""));
    // The origin sits at the +z end, and the shaft reaches 30 units back along -z.
    AddBox(visual, {-0.2f, -0.2f, -30.0f}, {0.2f, 0.2f, 0.0f}, index, 0xFF6B4A2B);
    return visual;
}

ModelVisual TreeModel(const std::string& name, float height)
{
    ModelVisual visual;
    visual.name = name;
    const ModelMaterial bark = TexturedMaterial("Bark", ModelTextures::kBark, ModelTextures::kShade);
    ModelMaterial leaves = TexturedMaterial("Leaves", ModelTextures::kLeaves);
    leaves.flags = 1;
    leaves.srcBlend = 5;
    leaves.dstBlend = 6;
    const int32_t barkIndex = visual.AddMaterial(bark);
    const int32_t leavesIndex = visual.AddMaterial(leaves);
    // All measures scale with the height. At height 10 the trunk reaches y = 4 and the crowns span
    // 2.5 to 7.5 and 5.5 to 10. The trunk's open top is hidden, because the lower crown is still
    // about 2.1 wide in radius at y = 4.
    AddRing(visual, 0, height * 0.4f, height * 0.06f, height * 0.045f, 6, barkIndex, 0xFFB0A090, false);
    AddRing(visual, height * 0.25f, height * 0.75f, height * 0.3f, 0, 8, leavesIndex, 0xFF60A050, true);
    AddRing(visual, height * 0.55f, height, height * 0.22f, 0, 8, leavesIndex, 0xFF70B060, true);
    return visual;
}

ModelVisual RockModel(const std::string& name, float radius, uint32_t seed)
{
    ModelVisual visual;
    visual.name = name;
    const int32_t material = visual.AddMaterial(TexturedMaterial("Rock", ModelTextures::kRock, ModelTextures::kShade));

    // An octahedron with each face split in four, pushed out to a lumpy, flattened sphere.
    const Vector3 poles[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0}, {0, 4, 3}, {4, 1, 3}, {1, 5, 3}, {5, 0, 3}};
    // Position and shade depend only on the direction and the seed, so faces that share a corner
    // compute the same point and leave no gap between them.
    auto corner = [&](const Vector3& direction)
    {
        const Vector3 d = Normalised(direction);
        // Ranges from 0.75 to 1.25 of the radius.
        const float lump = 0.75f + 0.5f * Jitter(d, seed);
        // Height is squeezed to 0.6 and raised by 0.4 of the radius. The lowest pole ends between
        // -0.05 and -0.35 radius, so the rock always sinks a little into the ground.
        const Vector3 p{d.x * radius * lump, d.y * radius * lump * 0.6f + radius * 0.4f, d.z * radius * lump};
        // The next seed makes the shade, 150 to 250, independent of the lump at the same corner.
        const auto grey = static_cast<uint32_t>(150 + 100 * Jitter(d, seed + 1));
        // The texture is laid on from above, so the upper and lower halves share the same
        // coordinates.
        const Vector2 uv{d.x * 0.5f + 0.5f, d.z * 0.5f + 0.5f};
        return ModelCorner{p, 0xFF000000u | grey << 16 | grey << 8 | grey, uv, uv};
    };
    const Vector3 centre{0, radius * 0.4f, 0};
    for (const auto& f : faces)
    {
        const Vector3 a = poles[f[0]], b = poles[f[1]], c = poles[f[2]];
        // The midpoints lie inside the sphere until corner normalises them: (0.5, 0.5, 0) moves
        // out to about (0.71, 0.71, 0). The 8 faces thus become 32 triangles.
        const Vector3 ab = (a + b) * 0.5f, bc = (b + c) * 0.5f, ca = (c + a) * 0.5f;
        const Vector3 parts[4][3] = {{a, ab, ca}, {ab, b, bc}, {ca, bc, c}, {ab, bc, ca}};
        for (const auto& t : parts)
            AddOutwardTriangle(visual, corner(t[0]), corner(t[1]), corner(t[2]), centre, material);
    }
    return visual;
}

ModelVisual CabinModel(const std::string& name)
{
    ModelVisual visual;
    visual.name = name;
    const ModelMaterial logs = TexturedMaterial("Logs", ModelTextures::kLogs, ModelTextures::kShade);
    ModelMaterial roof = TexturedMaterial("Roof", ModelTextures::kRoof);
    roof.flags = 1;
    const ModelMaterial door = TexturedMaterial("Door", ModelTextures::kDoor, ModelTextures::kShade);
    ModelMaterial stone = TexturedMaterial("Stone", ModelTextures::kStone);
    stone.color = 0xFFD0D0D0;
    const int32_t logsIndex = visual.AddMaterial(logs);
    const int32_t roofIndex = visual.AddMaterial(roof);
    const int32_t doorIndex = visual.AddMaterial(door);
    const int32_t stoneIndex = visual.AddMaterial(stone);

    // Half the walls' height, on the inner side of walls, gables and door alike.
    const Vector3 inside{0, 1.25f, 0};
    // Walls without a floor, the logs repeated along their length; the ends a little darker.
    const Vector3 footprint[4] = {{-2, 0, -1.5f}, {2, 0, -1.5f}, {2, 0, 1.5f}, {-2, 0, 1.5f}};
    const Vector3 wallHeight{0, 2.5f, 0};
    for (int i = 0; i < 4; ++i)
    {
        const Vector3& a = footprint[i];
        const Vector3& b = footprint[(i + 1) % 4];
        // The top edge comes first to keep the logs upright. The repeat equals the wall's size, 4
        // by 2.5 or 3 by 2.5, so logs have the same scale on long and short walls.
        AddOutwardQuad(visual, a + wallHeight, b + wallHeight, b, a, inside, logsIndex, i % 2 ? 0xFFE0E0E0 : 0xFFFFFFFF,
                       {Length(b - a), 2.5f});
    }
    // Gables under the ridge.
    for (float x : {-2.0f, 2.0f})
        AddOutwardTriangle(visual, {{x, 3.6f, 0}, 0xFFFFFFFF, {0.5f, 0}, {0.5f, 0}},
                           {{x, 2.5f, -1.5f}, 0xFFFFFFFF, {0, 1}, {0, 1}},
                           {{x, 2.5f, 1.5f}, 0xFFFFFFFF, {1, 1}, {1, 1}}, inside, logsIndex);
    // Roof: two slopes from the ridge over the eaves.
    const Vector3 below{0, 0, 0};
    // The roof reaches 0.2 past the gables and 0.3 past the long walls. Above a wall, at z = 1.5,
    // it is 2.6 high, just clear of the wall's top at 2.5.
    AddOutwardQuad(visual, {-2.2f, 3.6f, 0}, {2.2f, 3.6f, 0}, {2.2f, 2.4f, -1.8f}, {-2.2f, 2.4f, -1.8f}, below,
                   roofIndex, 0xFFFFFFFF, {3, 1});
    AddOutwardQuad(visual, {2.2f, 3.6f, 0}, {-2.2f, 3.6f, 0}, {-2.2f, 2.4f, 1.8f}, {2.2f, 2.4f, 1.8f}, below, roofIndex,
                   0xFFFFFFFF, {3, 1});
    // Door, just in front of the -z wall.
    AddOutwardQuad(visual, {-0.4f, 1.9f, -1.51f}, {0.4f, 1.9f, -1.51f}, {0.4f, 0, -1.51f}, {-0.4f, 0, -1.51f}, inside,
                   doorIndex);
    // The chimney starts at 2.6, below the slope, which is between about 3.1 and 3.4 high there,
    // so its base is hidden. It ends 0.6 above the ridge.
    AddBox(visual, {1.1f, 2.6f, 0.3f}, {1.6f, 4.2f, 0.8f}, stoneIndex, 0xFFC0C0C0);
    return visual;
}
