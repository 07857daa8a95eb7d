#pragma once

// The hunter's body files as the hunt loads them: the six bodies by hunter kind
// ("Objects/player/Male_Young.glb" .. "Female_Old.glb", read for their ".grn" names) and
// the 21 body animations of "Objects/player/Anims/", each a skeleton with one clip.

#include <cstdint>
#include <string>
#include <vector>

struct HunterBodyFile
{
    std::string path;
    std::vector<uint8_t> bytes;
};

//! The bodies, then the animations in the order the hunt opens them. Every run gives the
//! same bytes.
std::vector<HunterBodyFile> HunterBodyFiles();
