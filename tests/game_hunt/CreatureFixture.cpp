/*
 * Sets up the hunt the creature tests run in and takes it down again. SetUp writes a generated
 * body and walk clip to disk, loads them into the species `deer` and makes `counting` the global
 * hunt session. Spawn then loads creatures from that species, and Step publishes the clock and
 * frame time before it runs one update. The vectors `spawned` and `waypoints` own what Spawn and
 * AddWaypoint return, so those raw pointers last until the vectors are cleared.
 */
#include "CreatureFixture.h"

#include "game/platform/GrannyModel.h"
#include "props/MarkerProps.h"
#include "tools/anim/CharacterFamilies.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}
} // namespace

void CreatureTest::SetUp()
{
    HunterTest::SetUp();
    // A fatal assertion in the base only leaves the base's function, so the check here keeps the
    // rest from using a host or terrain that was not made.
    if (HasFatalFailure())
        return;
    const Character body = WithHitZoneBones(FourLeggedCharacter());
    WriteBytes("GameData/Animals/Test/Test.glb", WriteCharacter(body));
    WriteBytes("GameData/Animals/Test/Anims/Walk.glb", WriteCharacter(AnimationOnly(body, body.clips[0])));

    deer.id = 1;
    deer.index = 1;
    std::strcpy(deer.name, "Test Deer");
    std::strcpy(deer.modelPath, "GameData/Animals/Test/Test.grn");
    deer.weightMin = 90;
    deer.weightMax = 300;
    deer.health = 100;
    deer.walkSpeed = 14.0f;
    deer.runSpeed = 60.0f;
    deer.alarmThreshold = 30;
    deer.hearing = 1.0f;
    deer.smell = 1.0f;
    deer.viewCone = 0.5f;
    deer.smellRange = 400.0f;
    deer.templateModel = std::make_unique<GrannyModel>();
    deer.templateModel->LoadModel(&host.device, deer.modelPath, nullptr);
    // The same clip is opened 32 times, so animations differ by id and not by motion.
    for (int id = 1; id <= 32; ++id)
        deer.templateModel->OpenAnimation("GameData/Animals/Test/Anims/Walk.grn");

    // The hunt the creatures see: the fixture's hunter, terrain and a day hour.
    loadedHunt = hunt;
    counting.hunter = hunter;
    counting.terrain = terrain->terrain.get();
    counting.hour = 10;
    gHuntSession = &counting;
    gClockDifference = 0;
    Creature::SetNoiseLevel(0);
    Creature::SetScentLevel(0);
    Creature::SetHunterVisible(0);
    Place(-600.0f, -600.0f);
}

void CreatureTest::TearDown()
{
    // Creatures go first, while the waypoints they point to and the species they were loaded from
    // still exist.
    spawned.clear();
    // The registry holds raw pointers, so a waypoint must leave it before its owner is cleared.
    for (auto& waypoint : waypoints)
        WaypointProp::registry.Remove(waypoint.get());
    waypoints.clear();
    deer.templateModel.reset();
    counting.hunter = nullptr;
    counting.terrain = nullptr;
    gHuntSession = loadedHunt;
    gClockDifference = 0;
    Creature::HunterInvisible = 0;
    HunterTest::TearDown();
}

Creature* CreatureTest::Spawn(float x, float z, int32_t state)
{
    auto creature = std::make_unique<Creature>();
    creature->position = Vector3{x, terrain->terrain->GetHeightAt(Vector3{x, 0.0f, z}), z};
    // EXPECT, because a fatal ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(creature->Load(&deer));
    // Written directly and not through SetState, so no animation or timer starts with the state.
    creature->state = creature->requestedState = creature->previousState = state;
    // The matrices only: the creature's own step is the test's to run.
    creature->qFrame::Update(0.0f);
    for (qListNode<qFrame>* child = creature->children.head; child; child = child->next)
        child->item->UpdateTree(0.0f);
    spawned.push_back(std::move(creature));
    return spawned.back().get();
}

WaypointProp* CreatureTest::AddWaypoint(float x, float z, int32_t speciesId)
{
    auto waypoint = std::make_unique<WaypointProp>();
    waypoint->position[0] = x;
    waypoint->position[1] = 0.0f;
    waypoint->position[2] = z;
    waypoint->path = speciesId;
    WaypointProp::registry.AddHead(waypoint.get());
    waypoints.push_back(std::move(waypoint));
    return waypoints.back().get();
}

void CreatureTest::Step(Creature* creature, int32_t clock, float seconds)
{
    gClockDifference = clock;
    app.frameSeconds = seconds;
    creature->Update(seconds);
}
