// The tracking tool on the creatures' terrain: the search radius and the time-of-day hints,
// the carcass and spoor search, the lines it prints about spoor, and the camera's flight out,
// hold and back at fixed frame times.
#include "FieldItemsFixture.h"

#include "game/equipment/ItemTable.h"
#include "game/equipment/TrackFinder.h"
#include "game/platform/BitmapFont.h"
#include "game/platform/RotationHelpers.h"
#include "props/MarkerProps.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Drives the tool through the session's SetActiveTool and then by hand-fed frames. Activation
// searches around the hunter, carcasses first and then spoor, and either ends at once with a hint
// or takes the camera over. Render then advances the flight by the frame time, prints the lines
// about the spoor and, after the return, puts the tool down. The text helpers are also called
// directly, with values on the edges of their ranges. Times are in milliseconds, which makes an
// hour 3600000.
constexpr int32_t kHour = 3600000;

class TrackFinderTest : public FieldItemsTest
{
protected:
    void SetUp() override
    {
        FieldItemsTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before its objects are used.
        if (HasFatalFailure())
            return;
        finder = static_cast<TrackFinder*>(GetSetupTool(SetupTool::TrackFinder));
        ASSERT_NE(finder, nullptr);
        // Difficulty 0 gives the widest search, 300 units, which the distances in the tests count
        // on.
        counting.career.difficulty = 0;
        counting.career.area = 0;
        Place(-600.0f, -600.0f);
        // Read after Place, because the offsets of carcasses and spoor are measured from where the
        // hunter ended up.
        at = hunter->position;
    }
    //! A dead creature at the offset from the hunter, killed at the hour.
    Creature* Carcass(const Vector3& offset, int32_t deathHour)
    {
        Creature* creature = Bare(Species(60), at + offset, Creature::kDead);
        creature->deathHour = deathHour;
        return creature;
    }
    //! One frame of ms milliseconds: the device's frame, then the tool's drawing.
    bool Frame(int32_t ms)
    {
        host.device.NextFrame(ms);
        // The same frame is given to the device in milliseconds and to the application in seconds:
        // 125 becomes 0.125.
        app.frameSeconds = static_cast<float>(ms) / 1000.0f;
        // Emptied before Render so that Quads sees this frame's drawing alone.
        host.device.draws.clear();
        return finder->Render(&host.device);
    }
    //! What the regular font leaves on the device for the lines at x 0 and the rows.
    std::vector<std::vector<uint8_t>> Lines(const std::vector<std::string>& lines, float scale)
    {
        host.device.draws.clear();
        // There are three rows, so at most three lines can be passed.
        const int32_t rows[] = {74, 98, 122};
        for (size_t i = 0; i < lines.size(); ++i)
            app.fonts[GameApp::kRegularFont]->PrintScaledF(&host.device, 0, static_cast<int32_t>(rows[i] * scale),
                                                           scale, "%s", lines[i].c_str());
        return Quads();
    }
    std::vector<std::vector<uint8_t>> Quads() const
    {
        std::vector<std::vector<uint8_t>> quads;
        // Other draw operations are skipped; the comparison is between the vertex bytes of the
        // indexed draws, in order.
        for (const DrawnArrays& drawn : host.device.draws)
            if (drawn.operation == "DrawIndexed")
                quads.push_back(drawn.vertices);
        return quads;
    }
    static void ExpectNear(const Vector3& a, const Vector3& b, const char* what)
    {
        EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
    }

    HuntSession* hunt = &counting;
    TrackFinder* finder = nullptr;
    // The hunter's position after SetUp placed him.
    Vector3 at;
};

TEST_F(TrackFinderTest, NothingNearGivesTheHourAndAreasHint)
{
    // Each step of difficulty halves the radius. The messages give a third of it as yards: 300
    // becomes 100, 150 becomes 50, 75 becomes 25.
    EXPECT_EQ(TrackFinder::SearchRadius(0), 300.0f);
    EXPECT_EQ(TrackFinder::SearchRadius(1), 150.0f);
    EXPECT_EQ(TrackFinder::SearchRadius(2), 75.0f);
    const std::string night = "It is night, you won't find anything now.";
    // The cases sit on both ends of each band: 5 to 8, 9 to 10, 11 to 12, 13 to 15 and 16 to 19,
    // with night from 20 through 4. Area 1 has its own wording in some bands. The last case is
    // hour 78, which must be reduced to 6 o'clock of its day.
    const struct
    {
        int32_t hour;
        int32_t area;
        std::string hint;
    } cases[] = {{0, 0, night},
                 {4, 1, night},
                 {5, 0, "It's still early, look in lightly wooded areas."},
                 {8, 1, "It's still early, look in light brush."},
                 {9, 1, "It's warming up, look in thicker cover."},
                 {10, 0, "It's warming up, look in thicker cover."},
                 {11, 1, "Not much activity at this hour."},
                 {12, 0, "Not much activity at this hour."},
                 {13, 0, "It's getting late, look in light wooded areas."},
                 {15, 1, "It's getting late, look in light brush."},
                 {16, 0, "It's late, check out nearby water sources."},
                 {19, 1, "It's late, check out cooler shaded areas."},
                 {20, 1, night},
                 {23, 0, night},
                 {24 * 3 + 6, 2, "It's still early, look in lightly wooded areas."}};
    for (const auto& c : cases)
        EXPECT_EQ(TrackFinder::NothingFoundText(c.hour, 300.0f, c.area), "No signs within 100 yards...\n" + c.hint)
            << c.hour << " " << c.area;

    // Through a use: the radius of the difficulty in yards, and the tool ends at once.
    const struct
    {
        int32_t difficulty;
        const char* yards;
    } radii[] = {{0, "100"}, {1, "50"}, {2, "25"}};
    // At 80 units the spoor is inside the radii 300 and 150 but outside 75, so just the third
    // difficulty finds nothing.
    PlaceSpoor(at.x + 80.0f, 0.0f, at.z);
    counting.hour = 22;
    for (const auto& r : radii)
    {
        counting.career.difficulty = r.difficulty;
        // Cleared so that a text from an earlier round cannot satisfy the comparison.
        counting.hudMessage[0] = '\0';
        hunt->SetActiveTool(finder);
        if (r.difficulty < 2)
        {
            EXPECT_EQ(counting.activeTool, finder) << r.difficulty;
            // A find leaves the tool active, so it is put down before the next difficulty
            // activates it again.
            counting.SetActiveTool(nullptr);
            continue;
        }
        // With nothing found the tool has already put itself down inside SetActiveTool.
        EXPECT_EQ(counting.activeTool, nullptr);
        EXPECT_EQ(std::string(counting.hudMessage), std::string("No signs within ") + r.yards + " yards...\n" + night);
        EXPECT_EQ(counting.hudMessageTime, 3000);
    }
}

TEST_F(TrackFinderTest, TheLinesTellKindAgeAndDirection)
{
    SpeciesInfo* whitetail = Species(60);
    EXPECT_EQ(TrackFinder::FoundText(0, whitetail), "Found: Species 60 blood");
    EXPECT_EQ(TrackFinder::FoundText(1, whitetail), "Found: Species 60 scat");
    EXPECT_EQ(TrackFinder::FoundText(2, whitetail), "Found: Species 60 tracks");
    // Twigs are the one kind that does not name the species.
    EXPECT_EQ(TrackFinder::FoundText(3, whitetail), "Found: Broken twigs");

    // The age is total minus remaining, so each case passes total - age as the remaining time.
    const int32_t total = 10 * kHour;
    // Hours are cut off, not rounded: 2.5 hours reads as 2, and one millisecond short of two hours
    // is still "an hour".
    const struct
    {
        int32_t age;
        const char* text;
    } ages[] = {{59 * 60000, "Age: Less than an hour old"},
                {kHour, "Age: About an hour old"},
                {2 * kHour - 1, "Age: About an hour old"},
                {5 * kHour / 2, "Age: About 2 hours old"},
                {7 * kHour, "Age: About 7 hours old"}};
    for (const auto& a : ages)
        EXPECT_EQ(TrackFinder::AgeText(total, total - a.age), a.text) << a.age;

    // Headings are radians, and each of the eight directions covers pi/4 around its centre. North
    // therefore reaches to pi/8, about 0.3927, so 0.3926991 is North and 0.40 Northeast. Past a
    // full turn the heading wraps: 7.0 - 6.283 = 0.717, Northeast again.
    const struct
    {
        float heading;
        const char* direction;
    } headings[] = {{0.0f, "North"},    {0.39f, "North"},    {0.3926991f, "North"}, {0.40f, "Northeast"},
                    {1.5f, "East"},     {2.5f, "Southeast"}, {3.0f, "South"},       {4.0f, "Southwest"},
                    {5.0f, "West"},     {5.5f, "Northwest"}, {5.9f, "North"},       {6.2831853f, "North"},
                    {7.0f, "Northeast"}};
    for (const auto& h : headings)
        EXPECT_EQ(TrackFinder::DirectionText(h.heading), std::string("Game Direction: ") + h.direction) << h.heading;
}

TEST_F(TrackFinderTest, AClaimableCarcassInListOrderWinsOverNearerSpoor)
{
    PlaceSpoor(at.x, at.y, at.z + 20.0f);
    // Nearest of the carcasses, yet not chosen: the hour of death, 22, is what sets it apart from
    // the ones that can be claimed.
    Carcass(Vector3(0, 0, 30), 22);
    Creature* farther = Carcass(Vector3(0, 0, 100), 10);
    Creature* first = Carcass(Vector3(0, 0, 200), 16);
    // Killed at 6 but then set to feeding, so it is not a dead creature for the search, although
    // it heads the list.
    Carcass(Vector3(0, 0, 50), 6)->state = Creature::kFeeding;
    // New creatures go to the front, so the 200-unit carcass comes right after the feeding one and
    // before the 100-unit one. The result depends on this order, hence the check before the
    // search.
    ASSERT_EQ(counting.creatures.head->next->item, first);
    hunt->SetActiveTool(finder);
    EXPECT_EQ(counting.activeTool, finder);
    EXPECT_EQ(finder->spoor, nullptr);
    EXPECT_EQ(finder->spoorObject, nullptr);
    // The camera's goal is 10 units short of the carcass on the hunter's side and 4 above it.
    ExpectNear(finder->targetPosition, first->position + Vector3(0, 4, -10), "first carcass");
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    // A carcass find draws no lines.
    EXPECT_FALSE(Frame(100));
    EXPECT_TRUE(Quads().empty());
    counting.SetActiveTool(nullptr);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);

    // Out of the radius the carcass is not found; the nearest spoor is.
    counting.creatures.Remove(first);
    counting.creatures.Remove(farther);
    SpoorProp* nearest = nullptr;
    // The offset (-12, -9) is 15 units long, nearer than the first spoor at 20.
    qTerrainObject* near = PlaceSpoor(at.x - 12.0f, at.y, at.z - 9.0f, &nearest);
    hunt->SetActiveTool(finder);
    EXPECT_EQ(finder->spoorObject, near);
    EXPECT_EQ(finder->spoor, nearest);
    // Five of the 15 units back toward the hunter is a third of (12, 9), which gives the 4 and 3
    // added here.
    ExpectNear(finder->targetPosition, Vector3(at.x - 12.0f + 4.0f, at.y + 4.0f, at.z - 9.0f + 3.0f), "spoor");
}

TEST_F(TrackFinderTest, TheFlightGoesOutHoldsAndComesBackAtFixedFrameTimes)
{
    // The spoor carries just the species id 60; the session's list has to hold that species for
    // its name to be printed.
    counting.species.AddHead(Species(60));
    SpoorProp* spoor = nullptr;
    const Vector3 spoorAt(at.x, 0.0f, at.z + 40.0f);
    PlaceSpoor(spoorAt.x, spoorAt.y, spoorAt.z, &spoor);
    spoor->kind = 2;
    spoor->species = 60;
    spoor->heading = 0.40f;
    spoor->total = 10 * kHour;
    // Remaining is 10 hours less 2.5, which the age line shows as "About 2 hours old".
    spoor->remaining = spoor->total - 5 * kHour / 2;
    // Set before activation and changed to 0 during the flight; the 1 expected at the end shows
    // that the tool remembers the value and puts it back.
    hunter->running = 1;
    qCamera* camera = hunter->camera;
    // Elements 12 to 14 of the world matrix are its translation, so this is the camera's place in
    // the world and not its offset from the hunter.
    const Vector3 start(camera->world.m[12], camera->world.m[13], camera->world.m[14]);

    hunt->SetActiveTool(finder);
    ASSERT_EQ(counting.activeTool, finder);
    // The camera hangs under the world during the flight, so its own position can be compared with
    // world positions.
    EXPECT_EQ(camera->parent, loadedHunt->world);
    ExpectNear(finder->startPosition, start, "start");
    // Five units from the spoor toward the hunter's eye, four above the spoor.
    const Vector3 toHunter = at - spoorAt;
    // The pull toward the hunter is used for x and z; the height is fixed at 4 instead of
    // following the slope to his eye.
    const Vector3 target = spoorAt + toHunter * (5.0f / Length(toHunter));
    ExpectNear(finder->targetPosition, Vector3(target.x, 4.0f, target.z), "target");
    hunter->running = 0;

    // The expected quads come from the same font on the same device. They are made before the
    // flight, as this clears the recorded draws.
    const auto lines = Lines({"Found: Species 60 tracks", "Age: About 2 hours old", "Game Direction: Northeast"}, 1.0f);
    ASSERT_FALSE(lines.empty());
    int frame = 0;
    // 125 ms frames: the camera moves a sixteenth of the way each frame.
    for (; frame < 8; ++frame)
        EXPECT_TRUE(Frame(125));
    ExpectNear(camera->position, start + (finder->targetPosition - start) * 0.5f, "half way");
    // The hunter's camera placing leaves the flight alone.
    hunter->PlaceCamera(0.0f);
    ExpectNear(camera->position, start + (finder->targetPosition - start) * 0.5f, "placed");
    for (; frame < 16; ++frame)
        EXPECT_TRUE(Frame(125));
    // Sixteen steps of 1/16 add up to 1 without rounding, so the exact comparison is sound.
    EXPECT_EQ(finder->progress, 1.0f);
    EXPECT_EQ(Quads(), lines);
    // At the hold the spoor lies straight ahead of the camera.
    ExpectNear(camera->position, finder->targetPosition, "hold");
    // Row 2 of the orientation is the camera's forward axis.
    const Vector3 ahead(camera->orientation.at(2, 0), camera->orientation.at(2, 1), camera->orientation.at(2, 2));
    const Vector3 toSpoor = spoorAt - camera->position;
    ExpectNear(ahead, toSpoor * (1.0f / Length(toSpoor)), "looking at the spoor");
    // Held for 1.5 s: the twelfth frame after reaching the target brings the timer to 0, the
    // next one below it.
    for (; frame < 27; ++frame)
        EXPECT_TRUE(Frame(125));
    EXPECT_EQ(finder->direction, 1.0f);
    EXPECT_TRUE(Frame(125));
    ++frame;
    // After 27 frames the direction is still 1, and the 28th turns it to -1. That frame just turns
    // the flight round: progress is still 1, and the way back takes the 16 frames up to 44.
    EXPECT_EQ(finder->direction, -1.0f);
    EXPECT_EQ(finder->progress, 1.0f);
    for (; frame < 44; ++frame)
        EXPECT_TRUE(Frame(125));
    // The camera has arrived, but the tool lets go one frame later, when Render answers false for
    // the first time.
    EXPECT_EQ(counting.activeTool, finder);
    ExpectNear(camera->position, start, "back");
    EXPECT_FALSE(Frame(125));
    EXPECT_EQ(counting.activeTool, nullptr);
    // Back under the hunter's view frame, the camera follows him again.
    EXPECT_EQ(camera->parent, hunter->viewFrame);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
    EXPECT_EQ(hunter->running, 1);
}

TEST_F(TrackFinderTest, AKeyOrARightClickEndsTheFlight)
{
    PlaceSpoor(at.x + 30.0f, 0.0f, at.z);
    qCamera* camera = hunter->camera;
    hunt->SetActiveTool(finder);
    // Twenty frames are 16 of flight and 4 of the hold, so the key interrupts a resting camera.
    for (int frame = 0; frame < 20; ++frame)
        Frame(125);
    // Releasing the left button, 0, does not end the flight; button 1 below does.
    EXPECT_FALSE(finder->MouseUp(0, 10, 10));
    EXPECT_EQ(counting.activeTool, finder);
    EXPECT_FALSE(finder->KeyDown('W'));
    EXPECT_EQ(counting.activeTool, nullptr);
    EXPECT_EQ(camera->parent, hunter->viewFrame);
    // An identity matrix holds nothing but 0 and 1; a camera still turned to the spoor would leave
    // fractions.
    for (float value : camera->orientation.m)
        EXPECT_TRUE(value == 0.0f || value == 1.0f);
    // The hunter places the camera again.
    hunter->PlaceCamera(0.0f);
    EXPECT_EQ(camera->position.x, 0.0f);

    // The same tool is used a second time and stopped after one frame, so ending must also work on
    // the way out.
    hunt->SetActiveTool(finder);
    Frame(125);
    EXPECT_FALSE(finder->MouseUp(1, 10, 10));
    EXPECT_EQ(counting.activeTool, nullptr);
    EXPECT_EQ(camera->parent, hunter->viewFrame);
}
} // namespace
