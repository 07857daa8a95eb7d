// Writes the seed files of the tile_transition_file and tile_group_file fuzz targets into
// the corpus folder given:
//   tile_file_seeds fuzz/corpus
#include "editor/TileGroupFiles.h"

#include <cstdio>
#include <string>

namespace
{
// Fills one group's slots, with -1 marking an empty entry. Slot 0 gets six consecutive tiles from
// base and slot 1 the single tile second; slots 2 to 13 follow when full is set, otherwise only 2
// to 4.
TransitionGroup::Slots Slots(int32_t base, int32_t second, bool full)
{
    TransitionGroup::Slots tiles;
    for (auto& slot : tiles)
        slot.fill(-1);
    // The -1 entries are spelled out because omitted ones would become 0, which is a tile number
    // in use here.
    tiles[0] = {base, base + 1, base + 2, base + 3, base + 4, base + 5, -1, -1, -1, -1,
                -1,   -1,       -1,       -1,       -1,       -1,       -1, -1, -1, -1};
    tiles[1][0] = second;
    // Slot 3 gets 3 % 4 + 1 = 4 entries, 26 to 29, while slot 4 gets only 28.
    for (int32_t slot = 2; slot < (full ? 14 : 5); ++slot)
        for (int32_t entry = 0; entry < slot % 4 + 1; ++entry)
            tiles[slot][entry] = 20 + slot * 2 + entry;
    return tiles;
}

bool Write(const std::string& path, const std::string& text)
{
    if (WriteTileFile(path, text))
        return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

// Works on its own copy, so the same text can be written with both line endings.
std::string WithoutCarriageReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
        return 2;
    }
    const std::string corpus = std::string(argv[1]) + "/";

    TransitionGroupList transitions;
    transitions.Add(Slots(0, 6, true), "0 to 6");
    transitions.Add(Slots(7, 0, false), "7 to 0");
    const std::string trg = TransitionFileText(transitions);
    TransitionGroupList one;
    one.Add(Slots(2, 3, true), "2 to 3");

    TileGroupList groups;
    // The pointer is still used after the next Add, so the list must not move its groups as it
    // grows.
    const TileGroup* block = groups.Add(4, 3, {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23});
    const TileGroup* pair = groups.Add(2, 1, {40, 41});

    const bool written = Write(corpus + "tile_transition_file/two_groups.trg", trg) &&
                         Write(corpus + "tile_transition_file/two_groups_lf.trg", WithoutCarriageReturns(trg)) &&
                         Write(corpus + "tile_transition_file/one_group.trg", TransitionFileText(one)) &&
                         Write(corpus + "tile_group_file/4x3.tlg", TileGroupFileText(*block)) &&
                         Write(corpus + "tile_group_file/2x1_lf.tlg", WithoutCarriageReturns(TileGroupFileText(*pair)));
    return written ? 0 : 1;
}
