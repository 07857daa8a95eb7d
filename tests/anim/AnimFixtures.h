#pragma once

#include "platform/anim/FileAccess.h"
#include "platform/anim/Model.h"
#include "tools/anim/CharacterFamilies.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

//! Files held in memory, reached through the layer's callbacks, counting opens and closes.
class MemoryFiles
{
public:
    std::map<std::string, std::vector<uint8_t>> files;
    int opened = 0;
    int closed = 0;
    //! Names asked for, in order.
    std::vector<std::string> asked;

    anim::FileAccess Access();
};

//! The model the writer makes of character; fails the test when it does not load.
std::shared_ptr<const anim::Model> LoadCharacter(const Character& character);

//! Expects a and b to lie within tolerance of each other.
void ExpectNear(anim::Vec3 a, anim::Vec3 b, float tolerance = 1e-4f);
anim::Vec3 ToVec(const std::array<float, 3>& a);
