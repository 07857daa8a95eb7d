/*
 * Builds a small flat meadow out of pieces of the demo area. BuildDemoArea2 sets the texts, the
 * size and the height, colour and water maps, then adds the object types, and last places objects
 * that refer to those types by index, which is why types come first. The demo area must already be
 * filled, as its entry and instance lists are read here.
 */
#include "DemoArea2.h"

#include "terrain/FixedText.h"

#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
const AreaEntry& DemoType(const AreaFile& demo, const char* name)
{
    for (const AreaEntry* entry = demo.entries; entry; entry = entry->next)
        if (FixedText(entry->name) == name)
            return *entry;
    // A missing name stops the whole build instead of leaving a gap in the type indexes.
    throw std::runtime_error(std::string("The demo area has no type ") + name);
}

void AddType(AreaFile& area, const char* model, const char* name, const char* group,
             const std::vector<std::string>& lines)
{
    char library[kAreaTextSize];
    SetFixedText(library, group);
    AreaEntry* entry = area.AddEntry(model, name, library);
    for (size_t k = 0; k < lines.size(); ++k)
        SetFixedText(entry->props[k], lines[k]);
}
} // namespace

void BuildDemoArea2(const AreaFile& demo, AreaFile& area)
{
    using namespace DemoLayout;
    SetFixedText(area.name, "Demo Meadow");
    // Its model and tile paths lead from its own folder to the demo's shared ones.
    SetFixedText(area.tilesDir, "../EdData/Tiles/");
    SetFixedText(area.objTexDir, ".");
    area.fpp = demo.fpp;
    area.clip = demo.clip;
    area.width = area.height = kArea2Size;
    // Three values a point, 64 * 64 * 3 = 12288, all 96, so the ground is flat and lies above the
    // zero water.
    area.heightMap.assign(size_t{kArea2Size} * kArea2Size * 3, 96);
    area.colorMap.assign(size_t{kArea2Size} * kArea2Size, 0);
    area.waterMap.assign(AreaFile::WaterValueCount(kArea2Size, kArea2Size), 0);

    for (const char* name : kArea2SharedTypes)
    {
        const AreaEntry& type = DemoType(demo, name);
        char library[kAreaTextSize];
        // The index counts in the demo's own library table, so the name is handed over instead.
        SetFixedText(library, FixedText(demo.libraryNames[type.library]));
        AreaEntry* entry = area.AddEntry(type.modelFile, type.name, library);
        entry->visual = type.visual;
        std::memcpy(entry->props, type.props, sizeof entry->props);
    }
    AddType(area, "../Objects/Rocks/RockMedium.tesk", kArea2OwnType, "Meadow", {"COLLISION", "DRAWDIST 600"});
    const int16_t typeCount = static_cast<int16_t>(std::size(kArea2SharedTypes) + 1);

    // Beside the demo area's first objects, so they lie on its ground; the first few
    // exactly where those stand.
    const AreaInstance* place = demo.instances;
    // At most nine objects, fewer if the demo's list ends first. With four types, k = 3 takes the
    // area's own type, 2.5 aside, and k = 4 the first shared one again.
    for (int k = 0; k < kArea2SharedPlaces + kArea2NewPlaces && place; ++k, place = place->next)
    {
        const float shift = k < kArea2SharedPlaces ? 0.0f : 2.5f;
        const int16_t type = static_cast<int16_t>(k % typeCount);
        area.AddInstance(type, place->x + shift, place->y, place->z + shift, 0.0f, 0.0f, 0.0f, 1.0f,
                         1.0f + 0.1f * static_cast<float>(k % 3));
    }
}
