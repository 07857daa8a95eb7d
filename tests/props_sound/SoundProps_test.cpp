// Sound properties on a terrain built in code, over a sound system whose silent output
// advances only as far as the test renders it, with the program's generator seeded.
#include "SoundFixtures.h"
#include "core/Random.h"
#include "core/TeskError.h"
#include "model/qVisual.h"
#include "patch/TerrainWorld.h"
#include "platform/audio/Output.h"
#include "props/SoundProps.h"
#include "sound/AudioTestOutput.h"
#include "sound/SoundSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace
{
// These tests place objects whose models carry one sound property line each, run frames by hand
// and read the play ids and sample settings the properties leave behind. A frame runs the
// terrain's hooks first and then renders exactly that much silent output, so a play ends only when
// enough frames have passed. The properties reach the sound system, the message box and the viewer
// through globals, which the fixture sets before a test and clears after the objects are gone. The
// proximity tests come in two sets, chosen by TESK_BUILD_GAME, because that property behaves
// differently in the game build.
constexpr int kOutputRate = 22050;

struct Shown
{
    std::string text;
    std::string caption;
};
// Kept outside the fixture because RecordBox is a free function. Tests that loop over cases clear
// it before each one, so its size counts the boxes of that case alone.
std::vector<Shown> shownBoxes;

void RecordBox(const char* text, const char* caption)
{
    // Both texts are copied into strings, so an entry stays valid after the caller's buffers are
    // gone.
    shownBoxes.push_back({text, caption});
}

class SoundPropsTest : public ::testing::Test
{
protected:
    CurrentScratchFolder folder;
    SilentPolicy policy;
    SoundSystem system;
    TerrainWorld world{32, 32};
    // SoundProxProp::ViewerPosition points at this array, so writing to it moves the viewer
    // without telling the property.
    float viewer[3] = {0.0f, 0.0f, 0.0f};

    void SetUp() override
    {
        // tone.wav plays 0.1 s; tone16k.wav is recorded at a rate of its own.
        folder.Write("tone.wav", MakeWav(WavLayout{}));
        WavLayout slow;
        slow.rate = 16000;
        // 1600 frames at 16000 a second last 0.1 s, as long as tone.wav. The rate differs from the
        // output's 22050, so a play at the file's own rate can be told from one at the output's.
        slow.frames = 1600;
        folder.Write("tone16k.wav", MakeWav(slow));
        ASSERT_EQ(system.Create(1, 16, kOutputRate, ".\\Miles"), 0);
        system.Init3D();
        ASSERT_EQ(system.Open3DProvider(0), 0);
        world.Build();
        PropSoundSystem = &system;
        PropMessageBox = RecordBox;
        shownBoxes.clear();
        SoundProxProp::ViewerPosition = viewer;
        // These statics outlive the fixture. Without the reset, the first frame of a test would
        // compare the viewer with where the previous test left it; now the first movement is
        // measured from the origin.
        std::fill(SoundProxProp::lastViewerPosition, SoundProxProp::lastViewerPosition + 3, 0.0f);
        SoundProxProp::lastFrame = -1;
        qTerrain::EditorMode = 0;
        SeedRand(77);
        world.SetCamera(Vector3(0.0f, 0.0f, 0.0f), 500.0f);
    }

    void TearDown() override
    {
        // The objects let their sounds go while the system still stands.
        while (world.terrain->objects != nullptr)
            world.Remove(world.terrain->objects);
        // The pointers lead into this fixture, which is destroyed after each test, so they must
        // not outlive it. They are cleared only after the objects have been removed.
        PropSoundSystem = nullptr;
        PropMessageBox = nullptr;
        SoundProxProp::ViewerPosition = nullptr;
        qTerrain::EditorMode = 0;
    }

    // Every call adds a model of its own with this single line, so its property is props[0]. The
    // object stands at y = 0. The result is null when the editor refuses the line, and a load
    // failure outside the editor throws through here.
    qTerrainObject* PlaceWith(const char* line, float x = 0.0f, float z = 0.0f, float scale = 1.0f)
    {
        const int16_t entry = world.AddModel(1.0f, 1.0f, {line});
        return world.Place(world.AddInstance(entry, x, 0.0f, z, scale));
    }

    // The creator function identifies the property's class, which is what makes the downcast
    // valid. Callers check for null, since a property may have been dropped.
    template <class Prop> Prop* PropOf(const qTerrainObject* object)
    {
        return static_cast<Prop*>(object->FindPropByCreator(&Prop::Create));
    }

    //! One frame of t seconds as the terrain runs it: the near objects' hooks, then the
    //! update list; then the output plays that long.
    void Frame(float t)
    {
        // The number goes up before either loop, so all hooks of one frame see the same new value.
        ++world.device.frameCount;
        for (qTerrainObject* object = world.terrain->objects; object != nullptr; object = object->next)
            if (object->nearUpdate)
                object->NearUpdateProps(t);
        // The next node is read after the hooks have run, so a property must not take its own
        // object off this list while updating.
        for (qListNode<qTerrainObject>* node = world.terrain->updateList.head; node != nullptr; node = node->next)
            node->item->UpdateProps(t);
        // Rendering comes last, so a play started by this frame's hooks has already advanced by t
        // when the test looks at it. For example, 0.02 s renders 441 output frames and 0.1 s
        // renders 2205.
        system.digitalDriver->RenderSilently(static_cast<int>(std::lround(t * kOutputRate)));
    }

    void MoveViewer(float x, float y, float z)
    {
        viewer[0] = x;
        viewer[1] = y;
        viewer[2] = z;
    }
};

// ---- SOUNDLOOP ----

TEST_F(SoundPropsTest, LoopPlaysEndlesslyWhileTheCameraIsWithinReach)
{
    qTerrainObject* object = PlaceWith("SOUNDLOOP tone.wav 10 80");
    ASSERT_NE(object, nullptr);
    auto* loop = PropOf<SoundLoopProp>(object);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->dayVolume, 100);
    EXPECT_EQ(loop->nightVolume, 0);

    // The line's 10 and 80 are the minimum and maximum distance. The object is at the origin, so a
    // camera at 79 is just within reach.
    world.SetCamera(Vector3(79.0f, 0.0f, 0.0f), 500.0f);
    Frame(0.1f);
    const int32_t first = loop->playId;
    ASSERT_NE(first, kNoPlay);
    // A loop count of 0 means endless, which is why the 0.1 s tone can go on under one play id for
    // the whole second below.
    EXPECT_EQ(loop->sound->loopCount, 0);
    EXPECT_EQ(loop->sound->maxDistance, 80.0f);
    EXPECT_EQ(loop->sound->minDistance, 10.0f);
    // Ten times the sample's length: the same play goes on.
    for (int k = 0; k < 10; ++k)
        Frame(0.1f);
    EXPECT_EQ(loop->playId, first);
    EXPECT_EQ(loop->sound->IsPlaying(first), 1);

    // The sample follows the object.
    object->SetPosition(3.0f, 1.0f, -2.0f);
    Frame(0.1f);
    EXPECT_EQ(loop->sound->position[0], 3.0f);
    EXPECT_EQ(loop->sound->position[1], 1.0f);
    EXPECT_EQ(loop->sound->position[2], -2.0f);

    // The object now stands at x = 3 with the same y and z as the camera, so the distance is 84 -
    // 3 = 81, just beyond 80. The camera at 82 below is 79 away and within reach again.
    world.SetCamera(Vector3(84.0f, 1.0f, -2.0f), 500.0f);
    Frame(0.1f);
    EXPECT_EQ(loop->playId, kNoPlay);
    EXPECT_EQ(system.GetActive3DSampleCount(), 0);

    world.SetCamera(Vector3(82.0f, 1.0f, -2.0f), 500.0f);
    Frame(0.1f);
    EXPECT_NE(loop->playId, kNoPlay);
    EXPECT_NE(loop->playId, first);
    EXPECT_EQ(loop->sound->IsPlaying(loop->playId), 1);

    // A play that ended under it starts again in the next frame.
    const int32_t second = loop->playId;
    // This stops the play behind the property's back: loop->playId still holds the old id until
    // the next frame notices.
    loop->sound->Stop(second);
    Frame(0.1f);
    EXPECT_NE(loop->playId, second);
    EXPECT_EQ(loop->sound->IsPlaying(loop->playId), 1);
}

// ---- SOUNDRAND ----

//! Seconds at which the property started a new play, over frames of step seconds.
template <class Step> std::vector<float> StartTimes(SoundRandProp* prop, int frames, float step, Step frame)
{
    std::vector<float> starts;
    // Starting from the current id keeps a play that was already under way from being counted as a
    // new start.
    int32_t last = prop->playId;
    for (int k = 1; k <= frames; ++k)
    {
        frame(k);
        // A start is a changed id that names a play. An id falling back to kNoPlay is an end and
        // is not recorded. At most one start per frame can be seen, and it is dated to the end of
        // its frame.
        if (prop->playId != kNoPlay && prop->playId != last)
            starts.push_back(k * step);
        last = prop->playId;
    }
    return starts;
}

TEST_F(SoundPropsTest, RandomSoundRepeatsAfterPausesWithinItsRange)
{
    qTerrainObject* object = PlaceWith("SOUNDRAND tone.wav 5 60 4 12");
    auto* rand = PropOf<SoundRandProp>(object);
    ASSERT_NE(rand, nullptr);
    EXPECT_EQ(rand->minRate, 22050);
    EXPECT_EQ(rand->values[0], 1);

    // Out of reach for 30 s: nothing counts down.
    world.SetCamera(Vector3(61.0f, 0.0f, 0.0f), 500.0f);
    // The camera is at 61 with a reach of 60. The wait of 30 s is longer than the longest possible
    // pause, so a countdown that ran out of reach would have started a play.
    const float waiting = rand->countdown;
    for (int k = 0; k < 300; ++k)
        Frame(0.1f);
    EXPECT_EQ(rand->countdown, waiting);
    EXPECT_EQ(rand->playId, kNoPlay);

    world.SetCamera(Vector3(59.0f, 0.0f, 0.0f), 500.0f);
    // 1200 frames of 0.1 s make 120 s. With pauses of at most about 11 s, ten or so starts must
    // fit, so asking for six leaves room.
    const std::vector<float> starts = StartTimes(rand, 1200, 0.1f, [&](int) { Frame(0.1f); });
    ASSERT_GE(starts.size(), 6u);
    // Each pause is 4 to 11 s, from coming within reach and then from each start (one
    // frame of slack for the frame the countdown runs out in).
    float previous = 0.0f;
    std::vector<float> pauses;
    for (float start : starts)
    {
        pauses.push_back(start - previous);
        EXPECT_GE(start - previous, 4.0f - 0.05f) << start;
        // The upper word itself is not drawn: 4 and 12 give pauses of at most 11 s.
        EXPECT_LE(start - previous, 11.0f + 0.15f) << start;
        previous = start;
    }
    // A spread of more than a second shows that the pause is drawn anew and not fixed once at
    // creation.
    EXPECT_GT(*std::max_element(pauses.begin(), pauses.end()) - *std::min_element(pauses.begin(), pauses.end()), 1.0f);
}

TEST_F(SoundPropsTest, EqualPausesRepeatExactly)
{
    auto* rand = PropOf<SoundRandProp>(PlaceWith("SOUNDRAND tone.wav 5 60 10 10"));
    ASSERT_NE(rand, nullptr);
    EXPECT_EQ(rand->countdown, 10.0f);
    // 0.125 is exact in binary, so 80 frames add up to exactly 10 s without drift. The 320 frames
    // make 40 s, and the fourth start falls in the very last one.
    const std::vector<float> starts = StartTimes(rand, 320, 0.125f, [&](int) { Frame(0.125f); });
    ASSERT_EQ(starts.size(), 4u);
    for (size_t k = 0; k < starts.size(); ++k)
        EXPECT_FLOAT_EQ(starts[k], 10.0f * static_cast<float>(k + 1));
}

TEST_F(SoundPropsTest, RandomSoundDrawsItsPauseAndRateBetweenTheBounds)
{
    struct Case
    {
        const char* line;
        int lowRate, highRate; // rates the plays may get; equal: the file's own
        int lowPause, highPause;
    };
    // The last two words of the long lines bound the rate. Bounds in the wrong order give the same
    // range, and the upper one is left out, hence 22049. Equal bounds, or none, leave the file's
    // own rate, so tone16k.wav plays at 16000 even with 22050 22050. Pauses of 12 4 likewise give
    // 4 to 11.
    const Case cases[] = {
        {"SOUNDRAND tone.wav 5 60 0 0 1 1 11025 22050", 11025, 22049, 0, 0},
        {"SOUNDRAND tone.wav 5 60 0 0 1 1 22050 11025", 11025, 22049, 0, 0},
        {"SOUNDRAND tone16k.wav 5 60 0 0 1 1 22050 22050", 16000, 16000, 0, 0},
        {"SOUNDRAND tone16k.wav 5 60 0 0", 16000, 16000, 0, 0},
        {"SOUNDRAND tone.wav 5 60 12 4", 22050, 22050, 4, 11},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        qTerrainObject* object = PlaceWith(c.line);
        auto* rand = PropOf<SoundRandProp>(object);
        ASSERT_NE(rand, nullptr);
        // Every pause drawn, the first at creation and the others at each start.
        std::vector<float> pauses = {rand->countdown};
        std::vector<int> rates;
        for (int k = 0; k < 60; ++k)
        {
            const int32_t before = rand->playId;
            // Even at the lowest rate, half its own, tone.wav lasts only about 0.2 s, so plays do
            // not pile up over the frames. Sixty frames make 12 s, enough for even an 11 s pause
            // to run out once.
            Frame(0.2f);
            if (rand->playId != kNoPlay && rand->playId != before)
            {
                rates.push_back(rand->sound->playbackRate);
                // The new pause is read in the frame of the start, before later frames count it
                // down; otherwise it could fall below the lower bound.
                pauses.push_back(rand->countdown);
            }
        }
        for (float pause : pauses)
        {
            EXPECT_GE(pause, static_cast<float>(c.lowPause));
            EXPECT_LE(pause, static_cast<float>(c.highPause));
        }
        ASSERT_FALSE(rates.empty());
        for (int rate : rates)
        {
            EXPECT_GE(rate, c.lowRate);
            EXPECT_LE(rate, c.highRate);
        }
        if (c.lowRate != c.highRate)
        {
            EXPECT_NE(*std::min_element(rates.begin(), rates.end()), *std::max_element(rates.begin(), rates.end()));
        }
        world.Remove(object);
    }
}

// ---- SOUNDPROX ----

#if !defined(TESK_BUILD_GAME)
TEST_F(SoundPropsTest, ProximitySoundPlaysOnlyWhileTheViewerMovesWithinReach)
{
    // The numbers after the line are x, z and scale, so the object stands at (2, 0, 0) at twice
    // its size.
    qTerrainObject* object = PlaceWith("SOUNDPROX tone.wav 3", 2.0f, 0.0f, 2.0f);
    auto* prox = PropOf<SoundProxProp>(object);
    ASSERT_NE(prox, nullptr);
    EXPECT_EQ(prox->object, object);
    EXPECT_EQ(prox->sound->loopCount, 0);
    EXPECT_EQ(prox->sound->maxDistance, 300.0f);
    EXPECT_EQ(prox->sound->minDistance, 20.0f);

    struct Step
    {
        float x;
        bool playing;
    };
    // The viewer's distance from the object along x; reach 3 × 2 = 6; a step of 0.01 or
    // less is standing still.
    const Step steps[] = {{5.0f, true}, {5.0f, false},   {5.5f, true},  {4.0f, true},   {6.0f, true},   {6.5f, false},
                          {5.9f, true}, {5.905f, false}, {5.93f, true}, {20.0f, false}, {20.5f, false}, {-5.0f, true}};
    // Each step is measured against the one before. From 5.9 to 5.905 is only 0.005, so the sound
    // stops, and 5.93 starts it again. At 6.0 the viewer is exactly at the reach and still hears
    // it; at -5 it is 5 away on the other side.
    for (const Step& step : steps)
    {
        MoveViewer(2.0f + step.x, 0.0f, 0.0f);
        Frame(0.1f);
        EXPECT_EQ(prox->playId != kNoPlay && prox->sound->IsPlaying(prox->playId) == 1, step.playing) << step.x;
        if (step.playing)
        {
            EXPECT_EQ(prox->sound->position[0], 2.0f) << step.x;
        }
    }
    EXPECT_EQ(system.GetActive3DSampleCount(), 1);
    // This is where the last step already put the viewer, 2 - 5 = -3, so the frame counts as
    // standing still and the sound stops.
    MoveViewer(-3.0f, 0.0f, 0.0f);
    Frame(0.1f);
    EXPECT_EQ(system.GetActive3DSampleCount(), 0);
}

TEST_F(SoundPropsTest, ProximityReachDefaultsToTheModelRadius)
{
    qTerrainObject* object = PlaceWith("SOUNDPROX tone.wav");
    auto* prox = PropOf<SoundProxProp>(object);
    ASSERT_NE(prox, nullptr);
    const float modelRadius = object->GetEntry()->GetPart()->mesh->GetRadius();
    // A radius of zero would let the comparison below pass without showing that the model's radius
    // was used.
    ASSERT_GT(modelRadius, 0.0f);
    EXPECT_EQ(prox->radius, modelRadius);
}
#else
// In the game build the sample plays once, at the viewer's position and not the object's. The
// frames are 0.02 s long so that the 0.1 s tone is still playing through the first three.
TEST_F(SoundPropsTest, ProximitySoundPlaysOnceAtTheViewerAndIsNeverCut)
{
    qTerrainObject* object = PlaceWith("SOUNDPROX tone.wav 3", 0.0f, 0.0f, 2.0f);
    auto* prox = PropOf<SoundProxProp>(object);
    ASSERT_NE(prox, nullptr);

    MoveViewer(5.0f, 0.0f, 0.0f);
    Frame(0.02f);
    const int32_t first = prox->playId;
    ASSERT_NE(first, kNoPlay);
    EXPECT_EQ(prox->sound->volume, 100);
    EXPECT_EQ(prox->sound->loopCount, 1);
    EXPECT_EQ(prox->sound->position[0], 5.0f);
    EXPECT_EQ(SoundProxProp::inRange, 1);

    // Standing still, or leaving, does not cut the sample short.
    Frame(0.02f);
    EXPECT_EQ(prox->sound->IsPlaying(first), 1);
    EXPECT_EQ(SoundProxProp::inRange, 1);
    MoveViewer(7.0f, 0.0f, 0.0f);
    Frame(0.02f);
    EXPECT_EQ(prox->sound->IsPlaying(first), 1);
    EXPECT_EQ(SoundProxProp::inRange, 0);

    // Played out, it starts again only when the viewer moves within reach.
    Frame(0.2f);
    EXPECT_EQ(prox->sound->IsPlaying(first), 0);
    // The move from 7 to 5 brings the viewer back inside the reach of 3 × 2 = 6; the frame before
    // it, spent standing at 7, started nothing.
    MoveViewer(5.0f, 0.0f, 0.0f);
    Frame(0.02f);
    EXPECT_NE(prox->playId, first);
    EXPECT_EQ(prox->sound->IsPlaying(prox->playId), 1);
}

TEST_F(SoundPropsTest, ProximityLineWithoutReachNeverTriggers)
{
    auto* prox = PropOf<SoundProxProp>(PlaceWith("SOUNDPROX tone.wav", 0.0f, 0.0f, 2.0f));
    ASSERT_NE(prox, nullptr);
    // In the game build the reach does not fall back to the model's radius, so a viewer moving at
    // 0.5 from the object is already outside.
    EXPECT_EQ(prox->radius, 0.0f);
    MoveViewer(0.5f, 0.0f, 0.0f);
    Frame(0.1f);
    EXPECT_EQ(prox->playId, kNoPlay);
}
#endif

TEST_F(SoundPropsTest, ViewerIsLookedAtOncePerFrameForEveryProximitySound)
{
    // The second object's hook must see the movement the first one noticed this frame.
    auto* a = PropOf<SoundProxProp>(PlaceWith("SOUNDPROX tone.wav 3", 0.0f, 0.0f));
    auto* b = PropOf<SoundProxProp>(PlaceWith("SOUNDPROX tone.wav 3", 1.0f, 0.0f));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // This one movement puts the viewer 0.5 from both objects. The last position is shared by all
    // proximity sounds, so if each hook took its own look, the first would store the new position
    // and the second would find the viewer standing still.
    MoveViewer(0.5f, 0.0f, 0.0f);
    Frame(0.02f);
    EXPECT_NE(a->playId, kNoPlay);
    EXPECT_NE(b->playId, kNoPlay);
    EXPECT_EQ(system.GetActive3DSampleCount(), 2);

    // Without a viewer the property does nothing.
    SoundProxProp::ViewerPosition = nullptr;
    const int32_t before = a->playId;
    Frame(0.02f);
    EXPECT_EQ(a->playId, before);
}

// ---- failures, missing words, unloading ----

TEST_F(SoundPropsTest, SoundThatDoesNotLoadIsReportedNeverCrashes)
{
    struct Case
    {
        const char* line;
        bool editor;
        bool placed;
        bool thrown;
        bool logged; // the line also goes to the renderer's log
    };
    // In the editor a failed load shows a box and the object is not placed; in a program it
    // throws. Only SOUNDLOOP also writes the message to the renderer's log.
    const Case cases[] = {
        {"SOUNDLOOP missing.wav 10 80", true, false, false, false},
        {"SOUNDRAND missing.wav 5 60 4 12", true, false, false, false},
        {"SOUNDPROX missing.wav 3", true, false, false, false},
        {"SOUNDLOOP missing.wav 10 80", false, false, true, true},
        {"SOUNDRAND missing.wav 5 60 4 12", false, false, true, false},
        {"SOUNDPROX missing.wav 3", false, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.line) + (c.editor ? " in the editor" : " in a program"));
        shownBoxes.clear();
        world.device.debugLines.clear();
        qTerrain::EditorMode = c.editor ? 1 : 0;
        // Compared at the end of the case, to show that a sound that failed to load does not stay
        // in the system's list.
        const int32_t before = system.sounds.count;
        std::optional<std::string> thrown;
        qTerrainObject* object = nullptr;
        try
        {
            // When this throws, the assignment does not happen and object stays null, so the check
            // of placed covers both ways of failing.
            object = PlaceWith(c.line);
        }
        catch (const TeskError& error)
        {
            thrown = error.what();
        }
        const std::string expected = "Can't load missing.wav: ERROR: Sound3D::Create - ";
        EXPECT_EQ(object != nullptr, c.placed);
        EXPECT_EQ(thrown.has_value(), c.thrown);
        if (thrown)
        {
            // rfind with position 0 tests only whether the text starts with expected, so the
            // reason after the dash may vary.
            EXPECT_EQ(thrown->rfind(expected, 0), 0u) << *thrown;
        }
        ASSERT_EQ(shownBoxes.size(), c.editor ? 1u : 0u);
        if (c.editor)
        {
            EXPECT_EQ(shownBoxes[0].text.rfind(expected, 0), 0u) << shownBoxes[0].text;
            EXPECT_EQ(shownBoxes[0].caption, "Error");
        }
        const bool logged = std::any_of(world.device.debugLines.begin(), world.device.debugLines.end(),
                                        [&](const std::string& line) { return line.rfind(expected, 0) == 0; });
        EXPECT_EQ(logged, c.logged);
        EXPECT_EQ(system.sounds.count, before);
    }
}

TEST_F(SoundPropsTest, LinesWithMissingWordsOrNoSoundSystem)
{
    struct Case
    {
        const char* line;
        bool soundSystem;
        bool kept;
        bool refused; // in the editor: the message box, no object
    };
    // A line without a file name fails like a missing file, while missing numbers are tolerated.
    // Without a sound system no file is loaded, so even missing.wav is no error: the object is
    // placed and only the property is dropped.
    const Case cases[] = {
        {"SOUNDLOOP", true, false, true},
        {"SOUNDRAND", true, false, true},
        {"SOUNDPROX", true, false, true},
        {"SOUNDLOOP tone.wav", true, true, false},
        {"SOUNDRAND tone.wav 5", true, true, false},
        {"SOUNDRAND tone.wav 5 60 4", true, true, false},
        {"SOUNDLOOP missing.wav 10 80", false, false, false},
        {"SOUNDRAND missing.wav 5 60 4 12", false, false, false},
        {"SOUNDPROX missing.wav 3", false, false, false},
    };
    qTerrain::EditorMode = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.line) + (c.soundSystem ? "" : " without sound system"));
        shownBoxes.clear();
        PropSoundSystem = c.soundSystem ? &system : nullptr;
        qTerrainObject* object = PlaceWith(c.line, 0.5f, 0.5f);
        EXPECT_EQ(object == nullptr, c.refused);
        EXPECT_EQ(shownBoxes.size(), c.refused ? 1u : 0u);
        if (c.refused)
        {
            // The gap before the colon is where the file name would stand; it is empty because the
            // line has none.
            EXPECT_EQ(shownBoxes[0].text.rfind("Can't load : ", 0), 0u) << shownBoxes[0].text;
        }
        if (object == nullptr)
            continue;
        EXPECT_EQ(object->props[0] != nullptr, c.kept);
        // The camera stands on the object and the viewer walks through it: what was read
        // runs without fault.
        for (int k = 0; k < 20; ++k)
        {
            MoveViewer(0.5f + 0.1f * k, 0.0f, 0.5f);
            Frame(0.2f);
        }
        world.Remove(object);
    }
}

TEST_F(SoundPropsTest, UnloadingTheAreaStopsAndFreesEverySound)
{
    ASSERT_NE(PlaceWith("SOUNDLOOP tone.wav 10 80"), nullptr);
    // Pauses of 0 let the random sound start in the first frame, so it can be counted with the
    // others.
    ASSERT_NE(PlaceWith("SOUNDRAND tone.wav 5 60 0 0"), nullptr);
    ASSERT_NE(PlaceWith("SOUNDPROX tone.wav 3", 1.0f, 1.0f), nullptr);
    MoveViewer(1.5f, 0.0f, 1.0f);
    // Short enough that no 0.1 s tone has played out when the active samples are counted. The
    // viewer's move to 0.5 from the third object has set off the proximity sound.
    Frame(0.02f);
    EXPECT_EQ(system.GetActive3DSampleCount(), 3);
    EXPECT_EQ(system.sounds.count, 3);

    world.terrain->Unload();
    // With the list already empty, the loop in TearDown has nothing left to remove.
    EXPECT_EQ(world.terrain->objects, nullptr);
    EXPECT_EQ(system.GetActive3DSampleCount(), 0);
    EXPECT_EQ(system.sounds.count, 0);
}

} // namespace
