/*
 * Bakes the light of a fixed sun into the demo terrain's lightmap. Shading first works out how
 * directly the sun strikes each grid vertex; At then blends those values for a point between
 * vertices, drops them if a hill is in the way and adds the ambient light. DemoLightmap asks At
 * once for each vertex and once for each texel of each patch, and hands the greys to the
 * LightmapWriter, which gives the finished bytes.
 */
#include "DemoLightmap.h"

#include "tools/lightmap/LightmapWriter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kSize = DemoTerrain::kSize;
constexpr int32_t kPatches = kSize / DemoTerrain::kPatchCells;
// Towards the sun the terrain places by default, and the light it leaves in shadow.
const Vector3 kToSun{0.7071f, 0.5951f, 0.3820f};
constexpr float kAmbient = 0.45f;

class Shading
{
public:
    // The member terrain has to be set before the loop, since Normal reads heights through it.
    // Slopes turned away from the sun give a negative cosine, which is cut to 0.
    explicit Shading(const DemoTerrain& terrain_) : terrain(terrain_), direct(kSize * kSize)
    {
        for (int32_t row = 0; row < kSize; ++row)
            for (int32_t column = 0; column < kSize; ++column)
                direct[Index(column, row)] = std::max(0.0f, Dot(Normal(column, row), kToSun));
    }

    //! Light at a fractional grid position, 0..255, in steps of 4 so that evenly lit ground
    //! gives equal texels.
    uint8_t At(float column, float row) const
    {
        // The cell stops at kSize - 2 so that c + 1 and r + 1 still exist. On the last column the
        // fraction becomes 1 and the outermost vertex gets the full weight.
        const int32_t c = std::clamp(static_cast<int32_t>(column), 0, kSize - 2);
        const int32_t r = std::clamp(static_cast<int32_t>(row), 0, kSize - 2);
        const float fx = std::clamp(column - c, 0.0f, 1.0f), fz = std::clamp(row - r, 0.0f, 1.0f);
        const float diffuse = (1 - fx) * (1 - fz) * direct[Index(c, r)] + fx * (1 - fz) * direct[Index(c + 1, r)] +
                              (1 - fx) * fz * direct[Index(c, r + 1)] + fx * fz * direct[Index(c + 1, r + 1)];
        const float light = kAmbient + (1.0f - kAmbient) * diffuse * (Shadowed(column, row) ? 0.0f : 1.0f);
        // The integer division drops the remainder: full sun gives 255 and is stored as 252, full
        // shadow gives 114 and is stored as 112.
        const int32_t level = static_cast<int32_t>(light * 255.0f) / 4 * 4;
        return static_cast<uint8_t>(std::clamp(level, 0, 255));
    }

private:
    static size_t Index(int32_t column, int32_t row) { return static_cast<size_t>(row) * kSize + column; }

    Vector3 Normal(int32_t column, int32_t row) const
    {
        auto h = [this](int32_t c, int32_t r)
        {
            return static_cast<float>(terrain.Height(std::clamp(c, 0, kSize - 1), std::clamp(r, 0, kSize - 1))) *
                   DemoTerrain::kHeightScale;
        };
        // The slope from the neighbours on both sides, two cells apart, which is why y is twice
        // the cell size. The z difference is taken the other way round than the x one, as z falls
        // while the row grows. Since y is above 0, the length is never 0.
        Vector3 n{h(column - 1, row) - h(column + 1, row), 2 * DemoTerrain::kCellSize,
                  h(column, row + 1) - h(column, row - 1)};
        return n * (1.0f / Length(n));
    }

    //! A hill stands between the point and the sun.
    bool Shadowed(float column, float row) const
    {
        const Vector3 start = DemoTerrain::WorldOf(column, row);
        const float ground = terrain.GroundAt(start.x, start.z);
        const float step = DemoTerrain::kCellSize * 0.5f;
        // Walks towards the sun in half-cell steps, at most 60 cells. The start is lifted by 0.5
        // so that the ground under the point does not shade it, and a ray that leaves the grid
        // counts as lit.
        for (int i = 1; i <= 120; ++i)
        {
            const Vector3 p = Vector3{start.x, ground + 0.5f, start.z} + kToSun * (step * static_cast<float>(i));
            float c, r;
            DemoTerrain::GridOf(p.x, p.z, &c, &r);
            if (c < 0 || r < 0 || c > kSize - 1 || r > kSize - 1)
                return false;
            if (terrain.GroundAt(p.x, p.z) > p.y)
                return true;
        }
        return false;
    }

    // Only a reference: the terrain must outlive this object.
    const DemoTerrain& terrain;
    std::vector<float> direct;
};
} // namespace

std::vector<uint8_t> DemoLightmap(const DemoTerrain& terrain)
{
    const Shading shading(terrain);
    LightmapWriter lightmap(kSize, kSize, kPatches, kPatches, kLightmapTexSize);
    auto grey = [](uint32_t light) { return light << 16 | light << 8 | light; };
    for (int32_t row = 0; row < kSize; ++row)
        for (int32_t column = 0; column < kSize; ++column)
            lightmap.SetVertex(column, row, grey(shading.At(static_cast<float>(column), static_cast<float>(row))));

    // Two texels a cell; a patch lit evenly throughout is kept as its one colour.
    const float texelsPerCell = static_cast<float>(kLightmapTexSize) / DemoTerrain::kPatchCells;
    // One buffer serves all patches; the loops below overwrite every texel before it is handed
    // over.
    std::vector<uint32_t> texels(static_cast<size_t>(kLightmapTexSize) * kLightmapTexSize);
    for (int32_t pr = 0; pr < kPatches; ++pr)
        for (int32_t pc = 0; pc < kPatches; ++pc)
        {
            for (int32_t ty = 0; ty < kLightmapTexSize; ++ty)
                for (int32_t tx = 0; tx < kLightmapTexSize; ++tx)
                {
                    // The half puts the sample at the middle of the texel: at two texels a cell,
                    // the first two lie at 0.25 and 0.75 of the cell.
                    const float column = pc * DemoTerrain::kPatchCells + (tx + 0.5f) / texelsPerCell;
                    const float row = pr * DemoTerrain::kPatchCells + (ty + 0.5f) / texelsPerCell;
                    texels[static_cast<size_t>(ty) * kLightmapTexSize + tx] = grey(shading.At(column, row));
                }
            lightmap.SetTexels(pr * kPatches + pc, texels);
        }
    return lightmap.Bytes();
}
