/*
 * Helpers for the animation tests: files served from memory through the open, seek, read and close
 * callbacks, a loader for written characters, and vector comparisons.
 */
#include "AnimFixtures.h"

#include <cstring>

namespace
{
struct OpenFile
{
    // Points into the map of MemoryFiles, so the entry has to stay there until the file is closed.
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};
} // namespace

anim::FileAccess MemoryFiles::Access()
{
    anim::FileAccess access;
    access.open = [this](const std::string& name) -> void*
    {
        // Noted before the lookup, so names that are not found are listed too, while opened counts
        // only successes.
        asked.push_back(name);
        const auto found = files.find(name);
        if (found == files.end())
            return nullptr;
        ++opened;
        return new OpenFile{&found->second};
    };
    access.seek = [](void* file, uint32_t offset)
    {
        auto* open = static_cast<OpenFile*>(file);
        // The end itself is allowed; at never passes it, so the subtraction in read cannot wrap.
        if (offset > open->bytes->size())
            return false;
        open->at = offset;
        return true;
    };
    access.read = [](void* file, void* buffer, size_t size)
    {
        auto* open = static_cast<OpenFile*>(file);
        if (size > open->bytes->size() - open->at)
            return false;
        std::memcpy(buffer, open->bytes->data() + open->at, size);
        open->at += size;
        return true;
    };
    access.close = [this](void* file)
    {
        ++closed;
        delete static_cast<OpenFile*>(file);
    };
    return access;
}

std::shared_ptr<const anim::Model> LoadCharacter(const Character& character)
{
    const std::vector<uint8_t> bytes = WriteCharacter(character);
    std::string error;
    auto model = anim::Model::FromBytes(bytes.data(), bytes.size(), error);
    // Does not stop the function, so a failed load returns null to the caller.
    EXPECT_TRUE(model) << error;
    return model;
}

void ExpectNear(anim::Vec3 a, anim::Vec3 b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

anim::Vec3 ToVec(const std::array<float, 3>& a)
{
    return {a[0], a[1], a[2]};
}
