// The radio on the recording device with a silent sound output: the forecast by the day's
// chance and the weather now, the panel's buttons, and the helicopter rescue flown at fixed
// frame times from the hunter's place to the area's start.
#include "EquipmentFixture.h"

#include "game/equipment/ItemTable.h"
#include "game/equipment/Radio.h"
#include "game/hunt/Creature.h"
#include "game/platform/SoundStream.h"
#include "game/platform/qMorph.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MessageDialog.h"
#include "platform/audio/PositionalVoice.h"
#include "sound/Sound3D.h"
#include "sound/SoundSystem.h"

#include <cmath>
#include <memory>
#include <string>

namespace
{
// Drives the radio and the hunt that owns it, then reads the state they leave behind. A test opens
// the radio by making it the hunt's active tool or by asking the hunt for a rescue; after that,
// clicks, keys and frame updates go straight to the radio. Flight time is stepped by hand, so
// progress, positions and angles can be compared with worked numbers. One call often shows in
// several places, so the hunter, the widget list, the creatures and the sound are checked as well
// as the radio.
class RadioTest : public EquipmentTest
{
protected:
    void SetUp() override
    {
        EquipmentTest::SetUp();
        // A finished rescue takes 200, so this start leads to -150, while a rescue cut short must
        // leave the 50 untouched.
        equipmentHunt.career.cash = 50;
        // The area's start: flat ground at height 0, facing heading 1.2 with pitch 0.3.
        const float start[6] = {-800.0f, 40.0f, 500.0f, 0.3f, 1.2f, 0.0f};
        // The order is x, y, z, pitch, heading and a last zero. The height of 40 is not the
        // ground's, so a landing at height 5 shows that the ground under the start counts and not
        // the stored height.
        std::copy(std::begin(start), std::end(start), equipmentHunt.areaFile.start);
        radio = dynamic_cast<Radio*>(GetItemInstance(kRadioItem));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use radio
        // without checking it again. TearDown still runs.
        ASSERT_NE(radio, nullptr);
        Place(-600.0f, 100.0f);
        hunter->controlMode = Hunter::kMouseLook;
    }
    void TearDown() override
    {
        // The radio is let go while the base fixture is still up, because closing it changes the
        // hunter, the widget list and the copter sound.
        equipmentHunt.SetActiveTool(nullptr);
        // The charger is a member of this fixture, so it has to leave the hunt's list before it is
        // destroyed. Tests that never added it pass through here too, so Remove must cope with a
        // creature that is not listed.
        equipmentHunt.creatures.Remove(&charger);
        EquipmentTest::TearDown();
    }
    //! A click's release inside the button.
    bool Click(ImageButton* button) { return radio->MouseUp(0, button->x + 5, button->y + 5); }
    //! One frame of the rescue: the frame time the application publishes, then the radio's update.
    void Fly(float seconds)
    {
        // Both the published time and the argument get the same value, so code reading either one
        // sees the same frame.
        app.frameSeconds = seconds;
        radio->Update(seconds);
    }
    // The matrix is stored row by row: row 1 is up and row 2 is forward, so r = 2 reads elements
    // 6, 7 and 8.
    Vector3 Row(const Matrix3& m, int r) const { return Vector3(m.m[3 * r], m.m[3 * r + 1], m.m[3 * r + 2]); }
    void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) const
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
        EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
        EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
    }

    EquipmentHunt& rescue = equipmentHunt;
    Radio* radio = nullptr;
    Creature charger;
};

// Each limit is tested from both sides: 9 and 10, 29 and 30, 49 and 50. With no precipitation the
// chance picks the text and a voice file; with any precipitation in the table the voice is null
// and the strength picks the text, so 0.1 is light while 0.3 and 0.5 are heavy. The chance then
// still moves the heavy text: offset -18 at 80, but -8 at 74 and at 20.
TEST_F(RadioTest, ForecastFollowsTheDaysChanceAndTheWeatherNow)
{
    const char* clear = "It's going to be a beautiful\nday, clear sky with little or\nno chance of precipitation.";
    const char* partly = "Partly cloudly with a low\nchance of precipitation later\ntoday.";
    const char* cloudy = "Cloudly with a good\nchance of precipitation\nthroughout the day.";
    const char* storm = "A large storm front is\nmoving in today, almost\n100% chance of\nprecipitation.";
    const char* light = "There is some light\nprecipitation in some\nparts which should be\nclearing up within\na few hours";
    const char* heavy = "Some heavy precipitation\nover much of the county,\nbut it should clear up\nwithin a few hours";
    struct Case
    {
        int32_t chance;
        float precipitation;
        // Null means that no voice is expected; EXPECT_STREQ treats two null pointers as equal, so
        // the rain rows need no branch of their own.
        const char* voice;
        const char* text;
        int32_t offset;
    };
    const Case cases[] = {
        {-5, 0.0f, "Sound/Weather/w_1.wav", clear, -30},  {9, 0.0f, "Sound/Weather/w_1.wav", clear, -30},
        {10, 0.0f, "Sound/Weather/w_2.wav", partly, -30}, {29, 0.0f, "Sound/Weather/w_2.wav", partly, -30},
        {30, 0.0f, "Sound/Weather/w_3.wav", cloudy, -30}, {49, 0.0f, "Sound/Weather/w_3.wav", cloudy, -30},
        {50, 0.0f, "Sound/Weather/w_4.wav", storm, -30},  {80, 0.0f, "Sound/Weather/w_4.wav", storm, -30},
        {80, 0.1f, nullptr, light, -30},                  {80, 0.5f, nullptr, heavy, -18},
        {74, 0.5f, nullptr, heavy, -8},                   {20, 0.3f, nullptr, heavy, -8},
    };
    for (const Case& c : cases)
    {
        const Radio::Forecast forecast = Radio::ChooseForecast(c.chance, c.precipitation);
        EXPECT_STREQ(forecast.voice, c.voice) << c.chance << " " << c.precipitation;
        EXPECT_STREQ(forecast.text, c.text) << c.chance << " " << c.precipitation;
        EXPECT_EQ(forecast.textOffsetY, c.offset) << c.chance << " " << c.precipitation;
    }
}

TEST_F(RadioTest, WeatherButtonOpensTheForecastAndAClickOnItClosesTheRadio)
{
    hunter->backpackOpen = 1;
    rescue.SetActiveTool(radio);
    ASSERT_EQ(rescue.activeTool, radio);
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    EXPECT_EQ(hunter->backpackOpen, 0);
    // The panel sits against the right edge of a screen 640 wide, so r is its left edge and the
    // button places are offsets from it.
    const int32_t r = 640 - kRadioWidth;
    const std::pair<ImageButton*, std::pair<int, int>> places[] = {
        {radio->weatherButton, {r + 43, 55}}, {radio->rescueButton, {r + 26, 23}}, {radio->closeButton, {r + 28, 128}}};
    for (const auto& [button, at] : places)
    {
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(std::make_pair(button->x, button->y), at);
    }
    EXPECT_TRUE(radio->MouseUp(0, 5, 400)) << "a click on no widget goes on to the hunt";

    // The storm forecast with its voice: the box shows a single percent sign.
    rescue.dailyChance = 50;
    // A chance of 50 is the lowest that gives the storm text, and no rain is set, so the voice
    // must come along.
    EXPECT_FALSE(Click(radio->weatherButton));
    ASSERT_NE(radio->forecastBox, nullptr);
    EXPECT_STREQ(radio->forecastBox->text,
                 "A large storm front is\nmoving in today, almost\n100% chance of\nprecipitation.");
    EXPECT_EQ(radio->forecastBox->textOffsetY, -30);
    EXPECT_EQ(radio->forecastBox->kind, MessageDialog::kOk);
    ASSERT_NE(radio->forecastVoice, nullptr);
    EXPECT_STREQ(radio->forecastVoice->fileName, "Sound/Weather/w_4.wav");

    // While the box is open the buttons do nothing; the box's OK closes the radio.
    EXPECT_FALSE(Click(radio->closeButton));
    EXPECT_EQ(rescue.activeTool, radio);
    // The box pointer is fetched before the click, because the click closes the radio and sets
    // forecastBox back to null. The offsets 113 and 166 fall on the OK button.
    MessageDialog* box = radio->forecastBox;
    EXPECT_FALSE(radio->MouseUp(0, box->x + 113, box->y + 166));
    EXPECT_EQ(rescue.activeTool, nullptr);
    EXPECT_EQ(radio->inUse, 0);
    EXPECT_EQ(radio->forecastBox, nullptr);
    EXPECT_EQ(radio->forecastVoice, nullptr);
    EXPECT_EQ(radio->weatherButton, nullptr);
    // A count of zero shows that the buttons and the box have all left the application's widget
    // list, not just the radio's own pointers.
    EXPECT_EQ(app.widgets.count, 0);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
}

// The chance of 80 alone would give the storm text with its voice. Rain of 0.1 falling now takes
// precedence over it.
TEST_F(RadioTest, RainNowGivesTheShortForecastWithoutVoice)
{
    SteadyRain rain;
    rain.intensity = 0.1f;
    rescue.precipitation = &rain;
    rescue.dailyChance = 80;
    rescue.SetActiveTool(radio);
    Click(radio->weatherButton);
    ASSERT_NE(radio->forecastBox, nullptr);
    EXPECT_STREQ(radio->forecastBox->text,
                 "There is some light\nprecipitation in some\nparts which should be\nclearing up within\na few hours");
    EXPECT_EQ(radio->forecastBox->textOffsetY, -30);
    EXPECT_EQ(radio->forecastVoice, nullptr);
}

TEST_F(RadioTest, TheRescueCallFliesOnlyThroughTheOpenRadioAndNeverLocksTheHunter)
{
    // A hunter held in place, as in a tree stand or a blind, cannot be fetched. The call must then
    // leave the radio closed and the control mode as it was, or the hunter would stay locked
    // without a flight to release him.
    hunter->motionState = Hunter::kFixed;
    rescue.StartRescue();
    EXPECT_EQ(rescue.activeTool, nullptr);
    EXPECT_EQ(radio->rescueRunning, 0);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
    EXPECT_EQ(hunter->shelter, nullptr);

    // Nor does the radio fly while it is not the hunt's tool.
    hunter->motionState = 0;
    radio->StartRescue();
    EXPECT_EQ(radio->rescueRunning, 0);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);

    // A charge while the panel is open reopens it and flies; a second one changes nothing.
    rescue.SetActiveTool(radio);
    rescue.StartRescue();
    EXPECT_EQ(rescue.activeTool, radio);
    EXPECT_EQ(radio->rescueRunning, 1);
    // Opening the panel switches to the pointer mode. If the reopened radio saved that mode,
    // closing it would leave the hunter with a pointer and no mouse look.
    EXPECT_EQ(radio->savedControlMode, Hunter::kMouseLook) << "the mode from before the panel";
    // A marker value: a second call that restarted the flight would not leave progress at 0.5.
    radio->progress = 0.5f;
    rescue.StartRescue();
    EXPECT_EQ(radio->progress, 0.5f);
    EXPECT_EQ(radio->rescueRunning, 1);
    rescue.SetActiveTool(nullptr);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);

    // Closing twice is harmless: Deactivate's own release finds the radio closed.
    rescue.SetActiveTool(radio);
    EXPECT_FALSE(rescue.SetActiveTool(nullptr));
    EXPECT_FALSE(rescue.SetActiveTool(nullptr));
    EXPECT_EQ(radio->inUse, 0);
    EXPECT_EQ(app.widgets.count, 0);
}

// Progress runs from 0 to 2 over 16 seconds, 1/8 a second. Up to 0.8 the helicopter approaches,
// then it hovers and turns, at 1 the hunter is moved, and after that it flies off. At 2 the fee is
// taken and the radio closes. Frames of 0.25 s add exactly 1/32, which a float holds without
// rounding, so progress can be compared with EXPECT_EQ.
TEST_F(RadioTest, ARescueFliesSixteenSecondsAndCarriesTheHunterToTheStart)
{
    charger.SetCharging(true);
    rescue.creatures.AddHead(&charger);
    hunter->lookPitch = 0.4f;
    rescue.StartRescue();
    ASSERT_EQ(rescue.activeTool, radio);
    ASSERT_EQ(radio->rescueRunning, 1);
    EXPECT_EQ(hunter->controlMode, Hunter::kLocked);
    EXPECT_EQ(hunter->shelter, radio->helicopter);
    EXPECT_EQ(radio->helicopter->GetParent(), rescue.world);
    EXPECT_EQ(radio->weatherButton, nullptr);
    EXPECT_EQ(app.widgets.count, 0);
    EXPECT_EQ(charger.IsCharging(), false);
    EXPECT_GE(radio->copterPlayId, 0);
    EXPECT_EQ(radio->savedPitch, 0.0f) << "the first-person view starts level";
    // Kept aside because the radio resets its own id to -1 at the end, and the sound must still be
    // asked about this one.
    const int32_t playId = radio->copterPlayId;
    // Sound's default position: 700 ahead and 200 up.
    const Vector3 h = hunter->position;
    const Vector3 f(0.0f, 0.0f, 1.0f);
    ExpectNear(Vector3(radio->copterSound->position[0], radio->copterSound->position[1],
                       radio->copterSound->position[2]),
               h + 700.0f * f + Vector3(0.0f, 200.0f, 0.0f), 1e-3f, "sound start");

    // Input does nothing while it flies.
    EXPECT_FALSE(radio->KeyDown(27));
    // This is the spot 5 inside the close button, written out as numbers because the buttons no
    // longer exist during the flight.
    EXPECT_FALSE(radio->MouseUp(0, 640 - kRadioWidth + 33, 133));
    EXPECT_FALSE(radio->MouseUp(1, 10, 10));
    EXPECT_EQ(rescue.activeTool, radio);

    // 0.25 s a frame: 1/32 of progress. Halfway in: nose down by pi/8 on the approach.
    for (int frame = 0; frame < 16; ++frame)
    {
        // Noise and charge are put back before every frame, so the checks fail if the radio sets
        // them just once at the start.
        hunter->noise = 0.0f;
        charger.SetCharging(true);
        Fly(0.25f);
        EXPECT_EQ(hunter->noise, 10000.0f);
        EXPECT_FALSE(charger.IsCharging());
    }
    EXPECT_EQ(radio->progress, 0.5f);
    // The distance ahead is 700 - 770 * progress, so at 0.5 it is 700 - 385 = 315.
    ExpectNear(radio->helicopter->position, h + 315.0f * f + Vector3(0.0f, 200.0f, 0.0f), 1e-3f, "p 0.5");
    ExpectNear(Row(radio->helicopter->orientation, 2), Vector3(0.0f, -0.3826834f, -0.9238795f), 1e-5f, "fwd 0.5");
    ExpectNear(Row(radio->helicopter->orientation, 1), Vector3(0.0f, 0.9238795f, -0.3826834f), 1e-5f, "up 0.5");
    // The view tilts by progress times -pi/3, which is -pi/6 here.
    EXPECT_NEAR(hunter->lookPitch, -0.5235988f, 1e-6f);
    EXPECT_NEAR(radio->copterSound->position[2], h.z + 315.0f, 1e-3f) << "the sound follows";

    // The last approach frame at 25/32 leaves the position; hovering turns on the spot.
    for (int frame = 16; frame < 26; ++frame)
        Fly(0.25f);
    // Frame 26 brings progress to 0.8125, past 0.8, so the place stays that of 25/32: 700 -
    // 601.5625 = 98.4375 ahead.
    const Vector3 hover = h + (700.0f - 770.0f * 0.78125f) * f + Vector3(0.0f, 200.0f, 0.0f);
    ExpectNear(radio->helicopter->position, hover, 1e-3f, "hover");
    radio->progress = 0.9f;
    // A frame of no length keeps progress as set and just works out the pose for it.
    Fly(0.0f);
    ExpectNear(radio->helicopter->position, hover, 1e-3f, "hover 0.9");
    // Pitch a = (1 - 0.666) pi/8 = 0.1311615 and yaw b = 0.41846013 give the local forward
    // (sin b, -sin a cos b, cos a cos b); the approach's rows are side (-1, 0, 0), up (0, 1, 0)
    // and forward (0, 0, -1).
    ExpectNear(Row(radio->helicopter->orientation, 2), Vector3(-0.4063538f, -0.1195011f, -0.9058676f), 1e-5f,
               "fwd 0.9");
    radio->progress = 0.97f;
    Fly(0.0f);
    // The turn's share is 6.66 * (progress - 0.8), held at 1. At 0.97 it would be 1.13, so the yaw
    // rests at its full pi/5 and the pitch is back to level: sin 36 degrees is 0.5878 and cos 36
    // degrees is 0.8090.
    ExpectNear(Row(radio->helicopter->orientation, 2), Vector3(-0.5877853f, 0.0f, -0.8090170f), 1e-5f, "fwd 0.97");
    EXPECT_NEAR(hunter->lookPitch, 0.97f * -1.0471976f, 1e-5f);
    EXPECT_EQ(rescue.vehiclePlacements, 0);

    // Progress 1 (frame 32): the hunter at the start, 5 above the ground, once.
    radio->progress = 31.0f / 32.0f;
    Fly(0.25f);
    EXPECT_EQ(radio->progress, 1.0f);
    EXPECT_EQ(rescue.vehiclePlacements, 1);
    ExpectNear(rescue.placedFrom, Vector3(-800.0f, 5.0f, 500.0f), 1e-4f, "placed from");
    ExpectNear(hunter->position, Vector3(-800.0f, 5.0f, 500.0f), 1e-4f, "carried");
    EXPECT_NEAR(hunter->lookPitch, -0.7853982f, 1e-6f);
    EXPECT_NEAR(hunter->heading, 1.2f, 1e-6f);
    // Moving him by 50 exposes a second placement, which would put x back to -800.
    hunter->position.x += 50.0f;
    Fly(0.25f);
    EXPECT_EQ(rescue.vehiclePlacements, 1);
    EXPECT_EQ(hunter->position.x, -750.0f) << "moved only once";
    // Leaving from the new place along the hunter's flattened forward, which the lift's
    // pitch turns off his heading, (progress - 0.8) of the way back out.
    Vector3 g(hunter->orientation.m[6], 0.0f, hunter->orientation.m[8]);
    g = g * (1.0f / Length(g));
    EXPECT_NEAR(std::atan2(g.x, g.z), 1.2935f, 1e-3f);
    const Vector3 nearPoint = hunter->position - 70.0f * g + Vector3(0.0f, 200.0f, 0.0f);
    ExpectNear(radio->helicopter->position, nearPoint + (radio->progress - 0.8f) * 770.0f * g, 1e-2f, "leaving");

    // Progress was 33/32 after the last frame; these 30 frames bring it to 63/32, one short of the
    // end, where nothing has been charged yet.
    for (int frame = 34; frame < 64; ++frame)
        Fly(0.25f);
    EXPECT_EQ(radio->rescueRunning, 1);
    EXPECT_EQ(rescue.career.cash, 50);
    Fly(0.25f);
    EXPECT_EQ(radio->progress, 2.0f);
    EXPECT_EQ(radio->rescueRunning, 0);
    EXPECT_EQ(radio->copterPlayId, -1);
    EXPECT_EQ(radio->copterSound->IsPlaying(playId), 0);
    EXPECT_EQ(rescue.career.cash, -150) << "charged even into debt";
    EXPECT_EQ(rescue.activeTool, nullptr);
    EXPECT_EQ(radio->inUse, 0);
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    EXPECT_EQ(hunter->shelter, nullptr);
    EXPECT_EQ(radio->helicopter->GetParent(), nullptr);
    EXPECT_NEAR(hunter->lookPitch, 0.3f, 1e-6f);
    EXPECT_NEAR(hunter->heading, 1.2f, 1e-6f);
}

// Letting the radio go in mid-flight has to undo what the start did: loop, lock, shelter and the
// helicopter's place in the world. The fee belongs to the end of the flight, so the cash stays at
// 50.
TEST_F(RadioTest, ARescueCutShortStopsTheCopterLoopAndFreesTheHunter)
{
    rescue.StartRescue();
    const int32_t playId = radio->copterPlayId;
    ASSERT_GE(playId, 0);
    EXPECT_EQ(radio->copterSound->IsPlaying(playId), 1);
    // The hunt ends under the flying rescue.
    rescue.SetActiveTool(nullptr);
    EXPECT_EQ(radio->copterSound->IsPlaying(playId), 0);
    EXPECT_EQ(radio->copterPlayId, -1);
    EXPECT_EQ(radio->rescueRunning, 0);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
    EXPECT_EQ(hunter->shelter, nullptr);
    EXPECT_EQ(radio->helicopter->GetParent(), nullptr);
    EXPECT_EQ(rescue.career.cash, 50);
}

TEST_F(RadioTest, WithEveryHandleBusyTheCopterStopsSamplesUntilItPlays)
{
    SoundSystem* system = app.soundSystem;
    ASSERT_GT(system->handle3DCount, 0);
    Sound3D other;
    ASSERT_EQ(other.Create(system, "Sound/copter.wav"), 0);
    other.SetLoopCount(0, kStoredValueOnly);
    int32_t busy = 0;
    // Play answers a negative id once no handle is free, so busy ends as the number of handles
    // held by this one sample.
    while (other.Play(kKeepStoredValue, kKeepStoredValue) >= 0)
        ++busy;
    ASSERT_EQ(busy, system->handle3DCount);
    // Cleared so that the single line expected below can come only from starting the rescue.
    host.device.debugLines.clear();

    rescue.SetActiveTool(radio);
    radio->StartRescue();
    EXPECT_GE(radio->copterPlayId, 0);
    EXPECT_EQ(host.device.debugLines, (std::vector<std::string>{"1"}));
    int32_t stillPlaying = 0;
    // User word 1 of a handle holds the address of the sample that owns it. Each comparison adds 0
    // or 1, so the sum counts the handles on which the first sample still plays; with 8 handles it
    // would have to be 7.
    for (int32_t i = 0; i < system->handle3DCount; ++i)
        stillPlaying += system->handles3D[static_cast<size_t>(i)]->UserWord(1) == reinterpret_cast<intptr_t>(&other) &&
                        system->handles3D[static_cast<size_t>(i)]->Status() == audio::kVoicePlaying;
    EXPECT_EQ(stillPlaying, system->handle3DCount - 1) << "only one sample made room";
}
} // namespace
