#pragma once

// What the morph fuzz target and its seeds share: the model file and the picture the seeds'
// scripts and morph files name, beside them in the folder the morphs are read from.

#include "tools/morph/MorphShapes.h"

//! The model file the seed scripts name, and the picture their cloth wears.
inline constexpr const char* kMorphFuzzModel = "flag.tesk";
inline constexpr const char* kMorphFuzzPicture = "cloth.tga";

//! The seeds' morph: a flag of 3 columns over 4 key frames, textured.
inline MorphModel MorphFuzzFlag()
{
    MorphModel flag = WavingFlag(4, 3);
    flag.base.materials[0].texture = kMorphFuzzPicture;
    flag.animations[0].keys[1].events = {1, 2};
    return flag;
}
