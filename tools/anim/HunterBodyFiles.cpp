/*
 * Builds the hunter's bodies and body animations in memory as pairs of path and glTF bytes. The
 * bodies come first, one per name, and differ only by the flag given to HunterBodyCharacter. Each
 * animation then joins the skeleton of the body built with false to one of a few clips picked by
 * its Motion, so many names share the same movement.
 */
#include "tools/anim/HunterBodyFiles.h"

#include "tools/anim/CharacterFamilies.h"

namespace
{
// The order matters: HunterBodyFiles passes true from index 3 on, so the three Male names must
// stay ahead of the three Female ones.
constexpr const char* kBodies[] = {"Male_Young", "Male_Mid", "Male_Old", "Female_Young", "Female_Mid", "Female_Old"};

enum class Motion
{
    Idle,
    Move,
    Kneel,
    Stand
};

constexpr struct
{
    const char* name;
    Motion motion;
} kAnimations[] = {
    {"Stand-Idle_01", Motion::Idle},     {"Stand-Idle_02", Motion::Idle},     {"Stand-Walk_01", Motion::Move},
    {"Stand-WalkBack_01", Motion::Move}, {"Stand-TurnL_01", Motion::Move},    {"Stand-TurnR_01", Motion::Move},
    {"Stand-WalkStL_01", Motion::Move},  {"Stand-WalkStR_01", Motion::Move},  {"Stand-Run_01", Motion::Move},
    {"Stand-RunStfL_01", Motion::Move},  {"Stand-RunStfR_01", Motion::Move},  {"Stand-Kneel_01", Motion::Kneel},
    {"Kneel-Idle_01", Motion::Idle},     {"Kneel-Idle_02", Motion::Idle},     {"Kneel-Walk_01", Motion::Move},
    {"Kneel-WalkBack_01", Motion::Move}, {"Kneel-TurnL_01", Motion::Move},    {"Kneel-TurnR_01", Motion::Move},
    {"Kneel-WalkStfL_01", Motion::Move}, {"Kneel-WalkStfR_01", Motion::Move}, {"Kneel-Stand_01", Motion::Stand},
};
constexpr float kPostureSeconds = 0.8f;
} // namespace

std::vector<HunterBodyFile> HunterBodyFiles()
{
    std::vector<HunterBodyFile> files;
    for (size_t kind = 0; kind < std::size(kBodies); ++kind)
        files.push_back(
            {std::string("Objects/player/") + kBodies[kind] + ".glb", WriteCharacter(HunterBodyCharacter(kind >= 3))});
    const Character body = HunterBodyCharacter(false);
    // Channels refer to bones by name rather than index, so this walk from another character fits
    // the body only where their bone names agree.
    const CharacterClip walk = BipedCharacter().clips[0];
    for (const auto& animation : kAnimations)
    {
        CharacterClip clip = body.clips[0];
        if (animation.motion == Motion::Move)
            clip = walk;
        else if (animation.motion != Motion::Idle)
            clip = KneelClip(kPostureSeconds, animation.motion == Motion::Kneel);
        files.push_back({std::string("Objects/player/Anims/") + animation.name + ".glb",
                         WriteCharacter(AnimationOnly(body, clip))});
    }
    return files;
}
