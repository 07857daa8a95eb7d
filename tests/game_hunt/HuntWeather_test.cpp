// The hunt's sky, weather spells, ambient sounds, wind and season on the recording device,
// with a small flat terrain, sound on a silent output and the seeded generator.
#include "../game_shell/ShellFixture.h"
#include "core/Random.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/PrecipitationEffect.h"
#include "game/hunt/RainEffect.h"
#include "game/hunt/SnowEffect.h"
#include "game/platform/RandomUnit.h"
#include "game/platform/Sound2D.h"
#include "patch/TerrainWorld.h"
#include "qFrame/qCamera.h"
#include "render/qSprite.h"
#include "sound/SoundSystem.h"

#include <cmath>
#include <memory>

namespace
{
constexpr int32_t kHour = 3600000, kMinute = 60000;
constexpr float kPi = 3.14159265f;

//! The session with its sky and wind steps open to the test and its tag and footstep steps
//! noted.
class WeatherHunt : public HuntSession
{
public:
    using HuntSession::UpdateSky;
    using HuntSession::UpdateWind;
    // Calls in the order they were made, so that a test can check the sequence as well as whether
    // a step ran.
    std::vector<std::string> steps;

protected:
    // The season goes into the text, so one string comparison checks both the call and its
    // argument. Nothing is bought, so the tag counts a test reads come from ChangeSeason alone.
    void BuyTags(int32_t season) override { steps.push_back("BuyTags " + std::to_string(season)); }
    void CreateFootstepSounds() override { steps.push_back("CreateFootstepSounds"); }
};

//! An effect that notes the sky type it is enabled with.
class TestEffect : public PrecipitationEffect
{
public:
    // Goes straight to the frame's update, so the intensity a test reads is the one the session's
    // sky step set.
    const Matrix4* Update(float seconds) override { return qFrame::Update(seconds); }
    void Load() override {}
    bool Render(qDevice*) override { return enabled != 0; }
    void Enable(int32_t skyType) override
    {
        PrecipitationEffect::Enable(skyType);
        enabledWith = skyType;
    }
    // -1 stands for not enabled yet, which keeps it apart from sky type 0.
    int32_t enabledWith = -1;
};

// Registered on the device before any effect is made, because making an effect loads its pictures.
// The missing-picture test takes one entry out again.
constexpr const char* kWeatherPictures[] = {"sky/rain.tga",       "sky/rainFar.tga",    "sky/rainPlop.tga",
                                            "sky/lightning1.tga", "sky/lightning2.tga", "Sky/snowflk.tga"};
constexpr const char* kWeatherSounds[] = {"Sound/thunder1.wav", "Sound/thunder2.wav", "Sound/thunder3.wav",
                                          "Sound/thunder4.wav", "Sound/rain.wav",     "Sound/wind.wav",
                                          "Sound/birds.wav",    "Sound/crickets.wav", "Sound/owl.wav"};

// Puts a WeatherHunt in the global session's place over a flat 32 by 32 terrain. Tests set its
// fields directly through At and Showing, then run frames with Pass. The session is driven through
// its sky and wind steps only, so nothing else moves the clock or draws random numbers between
// checks.
class HuntWeatherTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        for (const char* picture : kWeatherPictures)
            host.device.files[picture] = PictureFile{32, 32, kFormatARGB32, true};
        // Relative to the working directory, like the sound names themselves. The folder has to
        // exist before the silent files are written into it.
        std::filesystem::create_directories("Sound");
        for (const char* sound : kWeatherSounds)
            WriteSilentWav(sound);
        // A failure here leaves SetUp at once with hunt still null. TearDown runs even then, which
        // is why it checks the pointer.
        ASSERT_TRUE(Start(true, false));
        land = std::make_unique<TerrainWorld>(32, 32, 16.0f);
        land->AddTile(0);
        land->Build();
        // The application's own session is kept aside, because the global is pointed at the test's
        // session next and has to be put back in TearDown.
        appSession = gHuntSession;
        hunt = std::make_unique<WeatherHunt>();
        gHuntSession = hunt.get();
        hunt->world = new qFrame;
        // Borrowed: land owns the terrain, so the session must let go of it before either is
        // destroyed.
        hunt->terrain = land->terrain.get();
        hunt->career.area = 0;
        // A fixed seed makes the draws the same on each run. Tests that predict a draw seed again
        // themselves.
        SeedRand(3);
    }
    void TearDown() override
    {
        if (hunt)
        {
            // The terrain belongs to land, so the pointer is cleared before the session's
            // destructor runs.
            hunt->terrain = nullptr;
            // AmbientSound allocates these with new. They are deleted while the sound system is
            // still up, and the slots are nulled so that the session's destructor finds nothing
            // left in them.
            for (auto& section : hunt->ambientSounds)
                for (Sound2D*& sound : section)
                {
                    delete sound;
                    sound = nullptr;
                }
        }
        // The session goes before the terrain it used, and the application's session is back in
        // the global before the base fixture shuts the application down.
        hunt.reset();
        gHuntSession = appSession;
        land.reset();
        ShellTest::TearDown();
    }

    //! The clock at hour:minute of day 0 (hours past 23 run into the next days).
    void At(int32_t hour, int32_t minute = 0)
    {
        // Clock, hour and minute are separate fields of the session and have to agree. At(24, 0)
        // gives 86,400,000 ms and hour 24, not hour 0 of a new day. No sky step runs here.
        hunt->career.clock = hour * kHour + minute * kMinute;
        hunt->hour = hour;
        hunt->minute = minute;
    }
    //! Shows the sky type as settled.
    void Showing(int32_t type)
    {
        // Equal types with a full blend mean no transition is under way. The next sky step can
        // then start one from exactly this type.
        hunt->skyType = hunt->targetSkyType = type;
        hunt->skyBlend = 1.0f;
    }
    //! One frame of ms real milliseconds at the time scale: the clock as Update moves it,
    //! then the sky update.
    void Pass(int32_t ms, int32_t scale = 1)
    {
        // Device time has to move before the sky step, since ambient starts are stamped with it.
        host.device.NextFrame(ms);
        // The clock rate is 24, so Pass(1000) moves the clock 24 game seconds and Pass(10000)
        // moves it 4 game minutes. The scale multiplies that again.
        hunt->career.clock += ms * HuntSession::kClockRate * scale;
        const auto clock = static_cast<uint32_t>(hunt->career.clock);
        // The hour is not wrapped at 24, while the minute is taken within its hour. A clock of
        // 24:18 gives hour 24, minute 18.
        hunt->hour = static_cast<int32_t>(clock / HuntSession::kHourMs);
        hunt->minute = static_cast<int32_t>((clock / 60000u) % 60u);
        // The step is 0.02 for each real second at normal time, so 50 seconds make a full blend.
        // At four times the speed, a 16 ms frame steps 0.00128.
        hunt->UpdateSky(hunt->targetSkyType, static_cast<float>(ms * scale) / 1000.0f * 0.02f);
    }
    //! A 2D sound of the file for the section's slot, with its delays.
    void AmbientSound(int32_t section, int32_t slot, const char* file, int32_t low, int32_t high)
    {
        // The area file is indexed by slot first and section second, the session's sound table by
        // section first. Swapping either pair would put the sound in another sky's slot.
        std::snprintf(hunt->areaFile.soundName[slot][section], kAreaTextSize, "%s", file);
        hunt->areaFile.soundMin[slot][section] = low;
        hunt->areaFile.soundMax[slot][section] = high;
        // Handed to the session's table below. TearDown deletes it from there.
        auto* sound = new Sound2D;
        ASSERT_EQ(sound->Create(app.soundSystem, file), 0) << file;
        hunt->ambientSounds[section][slot] = sound;
    }
    //! The early season's effect for the weather kind, as the session makes it.
    template <class Effect> Effect* MakeEffect(int32_t kind)
    {
        // Weather kind, base chance and maximum strength, in the order CreatePrecipitationEffect
        // copies them into the area file's weather. The entry's index is the season, here 1.
        hunt->climate[1] = {kind, 40, 70};
        hunt->CreatePrecipitationEffect(1);
        // Null when no effect was made or it is of another class, so callers assert on the result
        // before using it.
        return dynamic_cast<Effect*>(hunt->precipitation);
    }
    //! A camera at the point looking along +z, a 90-degree view.
    qCamera* Camera(const Vector3& at)
    {
        // Held by the fixture, so the camera outlives this call. A second call makes the new
        // camera before the old one is destroyed.
        camera = std::make_unique<qCamera>(&host.device);
        camera->position = at;
        camera->fieldOfView = kPi / 2;
        // A zero-length update after the fields are set, so that it works with the new position
        // and view angle.
        camera->Update(0.0f);
        return camera.get();
    }

    std::unique_ptr<TerrainWorld> land;
    std::unique_ptr<WeatherHunt> hunt;
    std::unique_ptr<qCamera> camera;
    HuntSession* appSession = nullptr;
};

// The rows give the hour bands: types 0 by day from 7, 2 around dawn and dusk (5, 6, 17 and 19),
// and 1 by night. A running spell shows as 3 by day and 4 by night. Dawn and dusk override it, and
// a spell type of the wrong half of the day is dropped, such as 4 at noon.
TEST_F(HuntWeatherTest, TheSkyTypeFollowsTheHourAndARunningSpell)
{
    const struct
    {
        int32_t hour, type;
        bool spellOver;
        int32_t expected;
    } cases[] = {
        {5, 0, false, 2},  {6, 4, false, 2},  {6, 2, false, 2},  {7, 2, false, 0},  {7, 3, false, 3},
        {12, 4, false, 0}, {16, 1, false, 0}, {16, 0, false, 0}, {17, 0, false, 2}, {19, 3, false, 2},
        {20, 2, false, 1}, {22, 3, false, 1}, {23, 4, false, 4}, {24, 1, false, 1}, {27, 4, false, 4},
        {28, 0, false, 1}, {12, 3, true, 0},  {26, 4, true, 1},  {47, 2, false, 1}, {55, 1, false, 0},
    };
    // Low enough that an even hour's roll starts no spell, so the expected types depend on the
    // hour and the running spell alone.
    hunt->dailyChance = -100;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.hour << ":00 type " << c.type);
        At(c.hour, 10);
        Showing(c.type);
        // The end is either an hour ahead or 1 ms in the past. It is set for the dry types too: an
        // end in the future does not by itself bring up a spell, as with type 2 at 6:10.
        hunt->precipitationEnd = hunt->career.clock + (c.spellOver ? -1 : kHour);
        hunt->UpdateSky(c.type, 0.02f);
        EXPECT_EQ(hunt->targetSkyType, c.expected);
        const qTerrain& terrain = *land->terrain;
        if (c.expected == c.type)
        {
            // Settled: the terrain shows the type outright.
            EXPECT_EQ(hunt->skyType, c.type);
            EXPECT_EQ(hunt->skyBlend, 1.0f);
            // The terrain's section is the sky type itself, and a settled sky gives it a full
            // blend.
            EXPECT_EQ(terrain.section, c.type);
            EXPECT_EQ(terrain.sectionBlend, 1.0f);
        }
        else
        {
            // A transition starts from the type shown.
            EXPECT_EQ(hunt->skyType, c.type);
            EXPECT_FLOAT_EQ(hunt->skyBlend, 0.02f);
            EXPECT_EQ(terrain.section, c.type);
            EXPECT_EQ(terrain.targetSection, c.expected);
            // The terrain receives the blend as it was before this step added 0.02, so it runs one
            // step behind skyBlend during a transition.
            EXPECT_EQ(terrain.sectionBlend, 0.0f);
        }
    }
}

TEST_F(HuntWeatherTest, ANightSpellRunsThroughMidnightAndADawnSpellShowsAsDawn)
{
    hunt->areaFile.weather[0] = 1;
    hunt->areaFile.weather[2] = 50;
    // Ten minutes before midnight, so the 24-minute spell has to cross into hour 24 and end at
    // 24:14.
    At(23, 50);
    Showing(1);
    hunt->targetSkyType = hunt->StartPrecipitation(1);
    EXPECT_EQ(hunt->targetSkyType, 4);
    EXPECT_EQ(hunt->precipitationEnd, 24 * kHour + 14 * kMinute);
    // Four game minutes a frame.
    const int32_t expected[] = {4, 4, 4, 4, 4, 4, 1, 1};
    // The frames land on 23:54, 23:58, 24:02, 24:06, 24:10, 24:14, 24:18 and 24:22. The sixth is
    // exactly the end and still shows the spell, since a spell is over only once the clock is past
    // its end.
    for (int32_t type : expected)
    {
        Pass(10000);
        EXPECT_EQ(hunt->targetSkyType, type) << hunt->hour << ":" << hunt->minute;
    }

    At(5, 30);
    Showing(2);
    // A count of -1 lets the session draw the length. The start answers with the night type at
    // 5:30, and the next sky step turns it into the dawn type.
    hunt->targetSkyType = hunt->StartPrecipitation(-1);
    EXPECT_EQ(hunt->targetSkyType, 4);
    Pass(16);
    EXPECT_EQ(hunt->targetSkyType, 2);
    // The spell itself is still running. Only its look has given way to dawn.
    EXPECT_GT(hunt->precipitationEnd, hunt->career.clock);
}

TEST_F(HuntWeatherTest, TheDailyChanceDecidesWhetherSpellsStart)
{
    // The chance is drawn at midnight; from a base of 0 it is always negative. From 200 it
    // is at least 100, so the first even hour after midnight starts a spell: by night, 4.
    const struct
    {
        // -1 in both expected fields means that no spell starts within the three days.
        int32_t base, firstSpellHour, type;
    } cases[] = {{0, -1, -1}, {200, 24, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.base);
        hunt->areaFile.weather[1] = c.base;
        hunt->areaFile.weather[2] = 40;
        // Also too low to start a spell, so the even hours before the first midnight, 8 to 22,
        // pass without one and the drawn chance alone decides.
        hunt->dailyChance = 0;
        At(7, 1);
        Showing(0);
        int32_t firstHour = -1, firstType = -1;
        // 24 game minutes a frame for three days.
        for (int frame = 0; frame < 180 && firstHour < 0; ++frame)
        {
            // From 7:01 in steps of 24 minutes, the 43rd frame is the first past midnight, at
            // 24:13. With a base of 200 the chance is drawn and the spell begins in that same
            // frame.
            Pass(60000);
            if (hunt->targetSkyType == 3 || hunt->targetSkyType == 4)
            {
                firstHour = hunt->hour;
                firstType = hunt->targetSkyType;
            }
        }
        EXPECT_EQ(firstHour, c.firstSpellHour);
        EXPECT_EQ(firstType, c.type);
    }
}

TEST_F(HuntWeatherTest, InFastTimeTheRollStillRunsOncePerEvenHour)
{
    hunt->areaFile.weather[1] = 0;
    // One game minute is 60,000 ms. 39 frames of 1,536 ms give 59,904 and the 40th gives 61,440,
    // so the last frame of the loop is the one that reaches midnight.
    At(23, 59);
    Showing(1);
    // Far outside the range a base of 0 can draw, -100 to -1, so a draw shows up as a changed
    // value.
    constexpr int32_t kUnset = 12345;
    hunt->dailyChance = kUnset;
    // 16 ms frames at four times: 1,536 game ms each; 40 frames pass midnight.
    for (int frame = 0; frame < 40; ++frame)
    {
        Pass(16, 4);
        if (hunt->hour == 23)
        {
            // The odd hour arms the roll and the even hour uses it up. That is what limits it to
            // one roll however many frames the even hour lasts.
            EXPECT_EQ(hunt->weatherRollArmed, 1);
            EXPECT_EQ(hunt->dailyChance, kUnset);
        }
        else
        {
            EXPECT_EQ(hunt->weatherRollArmed, 0);
            EXPECT_GE(hunt->dailyChance, -100);
            EXPECT_LT(hunt->dailyChance, 0);
            // The marker is put back after the midnight draw, so that a second draw in the same
            // hour would overwrite it and be noticed.
            hunt->dailyChance = kUnset;
            // The rest of the hour draws nothing more.
            for (int more = 0; more < 100; ++more)
                Pass(16, 4);
            // The 100 further frames add 153.6 game seconds, so the clock is still well inside the
            // hour.
            EXPECT_EQ(hunt->hour, 24);
            EXPECT_EQ(hunt->dailyChance, kUnset);
            EXPECT_EQ(hunt->weatherRollArmed, 0);
            return;
        }
    }
    // Reached only if none of the frames left hour 23, since the midnight branch returns from the
    // test.
    ADD_FAILURE() << "midnight never came";
}

TEST_F(HuntWeatherTest, ATransitionTakesFiftyRealSeconds)
{
    hunt->dailyChance = -100;
    // Fifty real seconds are 20 game minutes, so the whole transition stays within the day hours
    // and its target does not change midway.
    At(12, 0);
    Showing(1);
    const qTerrain& terrain = *land->terrain;
    for (int second = 0; second < 50; ++second)
    {
        // One second, one step of 0.02. The terrain is checked against the blend before the step:
        // 0 after the first frame and 0.98 after the fiftieth, when skyBlend has already reached
        // 1.
        Pass(1000);
        EXPECT_EQ(hunt->skyType, 1) << second;
        EXPECT_NEAR(terrain.sectionBlend, second * 0.02f, 1e-4f) << second;
        EXPECT_EQ(terrain.section, 1);
        EXPECT_EQ(terrain.targetSection, 0);
    }
    EXPECT_NEAR(hunt->skyBlend, 1.0f, 1e-4f);
    // Float steps may leave the sum a hair under 1: one more blended frame at most.
    for (int second = 0; second < 2 && hunt->skyType != 0; ++second)
        Pass(1000);
    // Only now does the shown type become the target. Until the blend is complete, skyType keeps
    // the type the transition came from.
    EXPECT_EQ(hunt->skyType, 0);
    EXPECT_EQ(hunt->skyBlend, 1.0f);
    EXPECT_EQ(terrain.section, 0);
    EXPECT_EQ(terrain.sectionBlend, 1.0f);
}

// StartPrecipitation draws the strength first and the length second, and the length only when the
// count is -1. The test makes the same draws from the same seed to predict both.
TEST_F(HuntWeatherTest, ASpellsStrengthAndLengthComeFromTheAreasWeather)
{
    const struct
    {
        int32_t maximum, count;
        uint8_t forced;
        uint32_t seed;
    } cases[] = {{50, 2, 0, 4}, {300, 1, 0, 9}, {0, 3, 0, 4}, {-5, 3, 0, 4}, {50, 1, 1, 4}, {50, -1, 0, 21}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "maximum " << c.maximum << " count " << c.count);
        SeedRand(c.seed);
        // The two initialisers run left to right, so the first number drawn is the strength and
        // the second the length of 3 to 5 periods.
        const int32_t draw = Rand(), length = Rand() % 3 + 3;
        // A maximum of 0 or less draws as 10 does.
        const int32_t maximum = c.maximum > 0 ? c.maximum : 10;
        // Drawn strengths start at 10 and stop at 100. A maximum of 300 could give up to 309 and
        // needs the cap, while a maximum of 50 gives 10 to 59. A forced storm is at full strength
        // whatever the area says.
        const int32_t strength = c.forced ? 100 : std::min(draw % maximum + 10, 100);
        const int32_t count = c.count == -1 ? length : c.count;
        // Back to the same seed, so that the session sees the numbers just used for the
        // prediction.
        SeedRand(c.seed);
        At(13, 0);
        Showing(0);
        hunt->areaFile.weather[2] = c.maximum;
        hunt->forcedStorm = c.forced;
        EXPECT_EQ(hunt->StartPrecipitation(c.count), 3);
        EXPECT_EQ(hunt->precipitationStrength, strength);
        // One period is 1,440,000 ms, or 24 game minutes, which is one real minute at normal
        // speed. A count of 3 from 13:00 ends at 14:12.
        EXPECT_EQ(hunt->precipitationEnd, 13 * kHour + count * 1440000);
        // The start consumes the forced flag, so one request gives one storm.
        EXPECT_EQ(hunt->forcedStorm, 0);
        // The blend restarts at 0, so the spell fades in from the sky that was showing.
        EXPECT_EQ(hunt->skyBlend, 0.0f);
    }
}

TEST_F(HuntWeatherTest, TheEffectsIntensityFollowsTheBlendInAndOut)
{
    // A stand-alone effect set on the session directly, so that intensity and enabling can be
    // followed without loading pictures or sounds.
    auto* effect = new TestEffect;
    effect->SetParent(hunt->world);
    hunt->precipitation = effect;
    hunt->dailyChance = -100;
    At(12, 0);
    Showing(0);
    // Forces the strength to 100, so the intensity equals the blend and the expected numbers need
    // no random draw.
    hunt->forcedStorm = 1;
    hunt->targetSkyType = hunt->StartPrecipitation(2);
    EXPECT_EQ(effect->enabled, 1);
    // The start itself enables the effect, with the spell's sky type, before any sky step has run.
    EXPECT_EQ(effect->enabledWith, 3);
    EXPECT_EQ(hunt->precipitationStrength, 100);
    // Fading in: strength 100 x blend x 0.01, the blend after the frame's step.
    const struct
    {
        int frames;
        float intensity;
    } fadeIn[] = {{1, 0.02f}, {9, 0.2f}, {15, 0.5f}, {24, 0.98f}};
    // The frame counts add up to 1, 10, 25 and 49, so the blends are 0.02, 0.2, 0.5 and 0.98. The
    // effect uses the blend after the step, unlike the terrain.
    for (const auto& step : fadeIn)
    {
        for (int frame = 0; frame < step.frames; ++frame)
            Pass(1000);
        EXPECT_NEAR(effect->intensity, step.intensity, 1e-4f) << step.frames;
    }
    // One frame completes the blend and the others allow for rounding and for settling on the new
    // type.
    for (int frame = 0; frame < 3; ++frame)
        Pass(1000);
    EXPECT_EQ(hunt->skyType, 3);
    EXPECT_FLOAT_EQ(effect->intensity, 1.0f);
    // 48 game minutes in all: the spell ends 120 real seconds after it began.
    while (hunt->career.clock <= hunt->precipitationEnd)
        Pass(1000);
    EXPECT_EQ(hunt->targetSkyType, 0);
    // The loop stops after the first frame past the end. That frame has already begun the way back
    // with one step, so the intensity is 1 - 0.02.
    EXPECT_NEAR(effect->intensity, 0.98f, 1e-4f);
    for (int frame = 0; frame < 24; ++frame)
        Pass(1000);
    EXPECT_NEAR(effect->intensity, 0.5f, 1e-4f);
    // The effect has to stay enabled while it fades out. It is switched off only when the dry sky
    // has settled, or the rain would vanish halfway.
    EXPECT_EQ(effect->enabled, 1);
    for (int frame = 0; frame < 27; ++frame)
        Pass(1000);
    // 52 frames after the end, two more than the 50 the fade needs, so rounding cannot leave the
    // blend just short.
    EXPECT_EQ(hunt->skyType, 0);
    EXPECT_EQ(effect->enabled, 0);
    EXPECT_EQ(effect->intensity, 0.0f);
    EXPECT_EQ(hunt->GetPrecipitation(), 0.0f);
}

TEST_F(HuntWeatherTest, AContinuousSoundOfTheSameFileKeepsPlayingAcrossATransition)
{
    // Day: wind and birds play on and on; slot 2 plays now and then. Night: the same wind
    // file in other letter case, crickets in place of the birds, nothing in slot 2.
    AmbientSound(0, 0, "Sound/wind.wav", 0, 0);
    // Both delays 0 mark a continuous sound. The owl below has 7 and 7, which makes it one that
    // plays now and then.
    AmbientSound(0, 1, "Sound/birds.wav", 0, 0);
    AmbientSound(0, 2, "Sound/owl.wav", 7, 7);
    AmbientSound(1, 0, "SOUND/Wind.WAV", 0, 0);
    AmbientSound(1, 1, "Sound/crickets.wav", 0, 0);
    hunt->dailyChance = -100;
    At(12, 0);
    Showing(0);
    // Sets each slot's delay and puts the blend back to 0, so that the next sky step performs the
    // hand-over and starts the continuous sounds.
    hunt->ResetAmbientSounds(host.device.time);
    EXPECT_EQ(hunt->ambientSlots[2].delay, 7);
    Pass(16);
    // Copies, not references: the transition changes the slots, and the play ids from before it
    // are needed for comparison afterwards.
    const HuntSession::AmbientSoundSlot windSlot = hunt->ambientSlots[0], birdSlot = hunt->ambientSlots[1];
    Sound2D* const* day = hunt->ambientSounds[0];
    Sound2D* const* night = hunt->ambientSounds[1];
    EXPECT_EQ(hunt->transitionStart, host.device.time);
    EXPECT_TRUE(day[0]->IsPlaying(windSlot.playId));
    EXPECT_TRUE(day[1]->IsPlaying(birdSlot.playId));
    EXPECT_EQ(day[0]->loopCount, 0);
    EXPECT_EQ(day[0]->volume, 100);

    At(20, 0);
    Pass(16);
    EXPECT_EQ(hunt->targetSkyType, 1);
    // The same play id, and the day section's sound object is the one still playing although the
    // night has its own. Files are matched by name without regard to letter case, so the wind does
    // not restart.
    EXPECT_EQ(hunt->ambientSlots[0].playId, windSlot.playId);
    EXPECT_TRUE(day[0]->IsPlaying(windSlot.playId));
    EXPECT_FALSE(day[1]->IsPlaying(birdSlot.playId));
    EXPECT_NE(hunt->ambientSlots[1].playId, -1);
    EXPECT_TRUE(night[1]->IsPlaying(hunt->ambientSlots[1].playId));
    // The hand-over stamps all slots, including the wind that kept playing and the one with no
    // sound at night.
    for (const HuntSession::AmbientSoundSlot& slot : hunt->ambientSlots)
        EXPECT_EQ(slot.lastStart, host.device.time);

    // Leaving stops everything; the hand-over runs again and starts the night's sounds.
    app.soundSystem->StopAll();
    // After the stop the old play ids play nothing. With the blend back at 0, the next step starts
    // the section's sounds anew, now from the night's own wind object.
    hunt->ResetAmbientSounds(host.device.time);
    EXPECT_EQ(hunt->skyBlend, 0.0f);
    Pass(16);
    EXPECT_EQ(hunt->transitionStart, host.device.time);
    EXPECT_TRUE(night[0]->IsPlaying(hunt->ambientSlots[0].playId));
}

TEST_F(HuntWeatherTest, ARandomSoundPlaysAgainOnceItsDelayHasPassed)
{
    // Slot 0: 7 seconds exactly (maximum equals minimum); slot 1: 4 to 5 seconds.
    AmbientSound(0, 0, "Sound/owl.wav", 7, 7);
    // The delay is expected to be 4 after each replay as well, so the upper bound of 5 is not
    // itself drawn.
    AmbientSound(0, 1, "Sound/birds.wav", 4, 5);
    hunt->dailyChance = -100;
    At(12, 0);
    Showing(0);
    hunt->ResetAmbientSounds(host.device.time);
    EXPECT_EQ(hunt->ambientSlots[0].delay, 7);
    EXPECT_EQ(hunt->ambientSlots[1].delay, 4);
    // The first frame starts the transition, which sets every slot's last start.
    Pass(16);
    // Taken after the first frame, because its hand-over resets the last starts. Times below count
    // from here.
    const uint32_t start = host.device.time;
    const struct
    {
        int32_t ms;
        uint32_t owlStart, birdStart;
    } steps[] = {
        {4999, start, start},                // whole seconds: 4 is not past 4
        {1, start, start + 5000},            // 5 > 4: the birds play
        {2999, start, start + 5000},         // 7 is not past 7
        {1, start + 8000, start + 5000},     // 8 > 7: the owl plays
        {2000, start + 8000, start + 10000}, // 5 > 4 again
        {8000, start + 18000, start + 18000},
    };
    // Elapsed time counts in whole seconds and must exceed the delay, so a delay of 4 plays after
    // 5 seconds. In the last row one frame of 8 seconds passes both delays, and each sound starts
    // once, at the time of that frame.
    for (const auto& step : steps)
    {
        Pass(step.ms);
        EXPECT_EQ(hunt->ambientSlots[0].lastStart, step.owlStart) << host.device.time - start;
        EXPECT_EQ(hunt->ambientSlots[1].lastStart, step.birdStart) << host.device.time - start;
        EXPECT_EQ(hunt->ambientSlots[0].delay, 7);
        EXPECT_EQ(hunt->ambientSlots[1].delay, 4);
    }
}

// The speed takes a random step along the trend in each update. Beyond 10 the trend turns down and
// below 1 it turns up, so the speed can overshoot a bound by no more than one step. Random flips
// and turns come only at minutes 0, 15, 30 and 45.
TEST_F(HuntWeatherTest, TheWindWalksWithinItsBoundsAndTurnsOnlyAtQuarterHours)
{
    hunt->windSpeed = 20.0f;
    hunt->windTrend = -1.0f;
    hunt->windDirection = 0.5f;
    // Seven minutes past is no quarter hour, so the speed step is the draw to predict and the
    // direction has to hold still.
    At(9, 7);
    SeedRand(8);
    // The largest draw, 31,999, gives just under 0.035, which is the bound used for a single step
    // below.
    const float firstStep = static_cast<float>(Rand() % 32000) * 0.00000109375f;
    SeedRand(8);
    hunt->UpdateWind(0.016f);
    EXPECT_FLOAT_EQ(hunt->windSpeed, 20.0f - firstStep);
    float lowest = 20.0f, highest = 0.0f;
    for (int frame = 0; frame < 30000; ++frame)
    {
        const float before = hunt->windSpeed;
        hunt->UpdateWind(0.016f);
        EXPECT_LE(std::fabs(hunt->windSpeed - before), 0.035f);
        if (hunt->windSpeed > 10.0f)
            EXPECT_EQ(hunt->windTrend, -1.0f);
        if (hunt->windSpeed < 1.0f)
            EXPECT_EQ(hunt->windTrend, 1.0f);
        // The start at 20 is outside the bounds. With steps averaging about 0.0175, coming down to
        // 10 takes some 570 frames, so the first thousand are left out of the extremes.
        if (frame > 1000)
        {
            lowest = std::min(lowest, hunt->windSpeed);
            highest = std::max(highest, hunt->windSpeed);
        }
    }
    // Away from the quarter hours the direction never moves.
    EXPECT_EQ(hunt->windDirection, 0.5f);
    EXPECT_GT(lowest, 1.0f - 0.035f);
    EXPECT_LT(highest, 10.0f + 0.035f);

    // At a quarter hour: the trend flips below 5 of 100, the direction turns below 10.
    const struct
    {
        int32_t minute;
        uint32_t seed;
    } quarters[] = {{0, 1}, {15, 2}, {30, 3}, {45, 4}, {15, 40}, {30, 77}};
    for (const auto& q : quarters)
    {
        SCOPED_TRACE(testing::Message() << "minute " << q.minute << " seed " << q.seed);
        At(10, q.minute);
        // Halfway between the bounds, so that a change of trend can come only from the quarter
        // hour's draw.
        hunt->windSpeed = 5.0f;
        hunt->windTrend = 1.0f;
        // Close under a full circle of 6.2831855, so a turn of 0.1 has to wrap: 6.3 becomes about
        // 0.017.
        hunt->windDirection = 6.2f;
        SeedRand(q.seed);
        const float step = static_cast<float>(Rand() % 32000) * 0.00000109375f;
        // The draws are made in the session's order: step, flip, turn and, only if it turns, the
        // amount. Changing that order would shift the numbers that follow.
        const bool flips = Rand() % 100 < 5, turns = Rand() % 100 < 10;
        float direction = 6.2f;
        if (turns)
        {
            // The factor is a sixteenth of pi, which scales the random amount of the turn.
            direction += RandomUnit() * 0.19634955f;
            if (direction >= 6.2831855f)
                direction -= 6.2831855f;
        }
        SeedRand(q.seed);
        hunt->UpdateWind(0.016f);
        EXPECT_FLOAT_EQ(hunt->windSpeed, 5.0f + step);
        // The step was taken with the old trend, so a flip shows in the speed only from the next
        // update on.
        EXPECT_EQ(hunt->windTrend, flips ? -1.0f : 1.0f);
        EXPECT_FLOAT_EQ(hunt->windDirection, direction);
    }
}

// A direction of 0 points along +z and a quarter circle along +x, so the vector is (sin, 0, cos).
// The strength passed on is half the speed after this update's random step.
TEST_F(HuntWeatherTest, TheTerrainGetsTheTurnedWindAtHalfTheSpeed)
{
    const struct
    {
        int32_t area;
        float direction, speed;
        Vector3 vector;
        float strength;
    } cases[] = {
        {0, 0.0f, 6.0f, {0, 0, 1}, 3.0f},
        {0, kPi / 2, 4.0f, {1, 0, 0}, 2.0f},
        {3, kPi, 8.0f, {0, 0, -1}, 4.0f},
        {0, kPi / 6, 2.0f, {0.5f, 0, 0.8660254f}, 1.0f},
        // The rifle range: no wind, pointing along +x.
        {-2, 0.3f, 9.0f, {1, 0, 0}, 0.0f},
    };
    At(9, 7);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "area " << c.area << " direction " << c.direction);
        hunt->career.area = c.area;
        hunt->windDirection = c.direction;
        hunt->windSpeed = c.speed;
        hunt->windTrend = 1.0f;
        SeedRand(2);
        // Predicts the step that UpdateWind adds before it halves the speed, so the comparison
        // with the terrain can be exact.
        const float step = static_cast<float>(Rand() % 32000) * 0.00000109375f;
        SeedRand(2);
        hunt->UpdateWind(0.016f);
        const float strength = c.area == -2 ? 0.0f : (c.speed + step) * 0.5f;
        // The step is below 0.035 and is halved, so the table's round numbers are off by less than
        // 0.0175.
        EXPECT_NEAR(strength, c.strength, 0.02f);
        if (c.area == -2)
        {
            // The range overwrites the session's own wind, whatever it was before the call, and
            // the direction becomes half of pi.
            EXPECT_EQ(hunt->windSpeed, 0.0f);
            EXPECT_EQ(hunt->windDirection, 1.5707964f);
        }
        // The terrain blends towards direction x min(strength x 0.2, 1.2).
        const Vector3 target = qTerrain::wind.target;
        // A strength of 3 gives 0.6. The cap of 1.2 is reached at a strength of 6, a wind speed of
        // 12, which none of these rows come to.
        const float gust = std::min(strength * 0.2f, 1.2f);
        EXPECT_NEAR(target.x, c.vector.x * gust, 1e-5f);
        EXPECT_NEAR(target.y, 0.0f, 1e-5f);
        EXPECT_NEAR(target.z, c.vector.z * gust, 1e-5f);
        // The floor of 0.2 holds up to a strength of about 7.07. A strength of 4 would give 0.064,
        // so these rows all expect the floor.
        EXPECT_FLOAT_EQ(qTerrain::wind.swaySpeed, std::max(strength * strength * 0.004f, 0.2f));
    }
    // The last row left the range's area number behind. The session is torn down with the area
    // SetUp gave it.
    hunt->career.area = 0;
}

TEST_F(HuntWeatherTest, ChangingTheSeasonSetsUpTheEarlySeasonsTags)
{
    const struct
    {
        int32_t area, mode;
        uint8_t autoEquip;
        bool grant;
        int32_t owned, offered, kills, tagsLeft, ownedAfter, offeredAfter;
        bool buys;
    } cases[] = {
        // Ranges return before the tags.
        {-2, 2, 1, true, 1, 2, 0, 77, 1, 2, false},
        // Quick hunt: owned + offered - kills over the species.
        {0, 0, 0, true, 2, 3, 1, 4, 2, 3, false},
        // Everything killed: -1.
        {0, 0, 0, false, 1, 0, 1, -1, 1, 0, false},
        {0, 0, 1, false, 1, 0, 1, -1, 1, 0, true},
        // Campaign buys tags.
        {4, 1, 0, false, 0, 2, 0, 2, 0, 2, true},
        // Mission, a new hunt: the mission's 3 tags, offers cleared.
        {1, 2, 0, true, 1, 5, 0, 4, 4, 0, false},
        // Mission restored from a save or a season key: no tags added again.
        {1, 2, 0, false, 4, 5, 0, 4, 4, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "area " << c.area << " mode " << c.mode << " grant " << c.grant);
        // One session and one career record serve all rows, so the noted steps and the record's
        // tables are cleared for each.
        hunt->steps.clear();
        CareerRecord& career = hunt->career;
        std::memset(career.tagsOwned, 0, sizeof career.tagsOwned);
        std::memset(career.tagsOffered, 0, sizeof career.tagsOffered);
        std::memset(career.kills, 0, sizeof career.kills);
        std::memset(career.missionGame, 0, sizeof career.missionGame);
        career.area = c.area;
        career.mode = c.mode;
        career.autoEquip = c.autoEquip;
        // Starts from season 2 and expects 1, so the change is visible in both the current and the
        // loaded season.
        career.season = 2;
        career.loadedSeason = 0;
        career.tagsOwned[1][40] = c.owned;
        career.tagsOffered[1][40] = c.offered;
        career.kills[1][40] = c.kills;
        // The mission's own count of 3. Granted to 1 owned tag it makes 4, and with the 5 offers
        // cleared 4 tags are left. Without the grant the owned 4 stay as they are, and the offers
        // are cleared all the same.
        career.missionGame[40] = 3;
        // Other seasons do not count.
        career.tagsOwned[2][41] = 9;
        // A value no row's sum gives, so the range's early return shows as an untouched count.
        hunt->tagsLeft = 77;
        EXPECT_FALSE(hunt->ChangeSeason(c.grant));
        EXPECT_EQ(career.season, 1);
        EXPECT_EQ(career.loadedSeason, 1);
        EXPECT_EQ(hunt->tagsLeft, c.tagsLeft);
        EXPECT_EQ(career.tagsOwned[1][40], c.ownedAfter);
        EXPECT_EQ(career.tagsOffered[1][40], c.offeredAfter);
        // Footstep sounds are made in each case, even on the range, and they come before any
        // buying. Campaign buys regardless, a quick hunt only with automatic equipping.
        std::vector<std::string> steps{"CreateFootstepSounds"};
        if (c.buys)
            steps.push_back("BuyTags 1");
        EXPECT_EQ(hunt->steps, steps);
    }
}

TEST_F(HuntWeatherTest, TheSeasonsWeatherMakesItsEffect)
{
    hunt->climate[0] = {2, 30, 60};
    hunt->climate[1] = {1, 40, 70};
    hunt->climate[2] = {0, 50, 80};
    const struct
    {
        int32_t season, kind, base, maximum;
    } cases[] = {{1, 1, 40, 70}, {0, 2, 30, 60}, {2, 0, 50, 80}, {7, 0, 0, 0}, {-1, 0, 0, 0}};
    // Seasons 7 and -1 have no climate entry. They have to give zeros and no effect, not a read
    // outside the table.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.season);
        // Called over the effect of the row before, which has to give way: after the snow row, the
        // season without weather leaves the pointer null.
        hunt->CreatePrecipitationEffect(c.season);
        EXPECT_EQ(hunt->areaFile.weather[0], c.kind);
        EXPECT_EQ(hunt->areaFile.weather[1], c.base);
        EXPECT_EQ(hunt->areaFile.weather[2], c.maximum);
        PrecipitationEffect* effect = hunt->precipitation;
        if (c.kind == 0)
        {
            EXPECT_EQ(effect, nullptr);
            continue;
        }
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(dynamic_cast<RainEffect*>(effect) != nullptr, c.kind == 1);
        EXPECT_EQ(dynamic_cast<SnowEffect*>(effect) != nullptr, c.kind == 2);
        // Attached to the world from the start, but at intensity 0 and disabled until a spell
        // begins.
        EXPECT_EQ(effect->parent, hunt->world);
        EXPECT_EQ(effect->intensity, 0.0f);
        EXPECT_EQ(effect->enabled, 0);
    }
}

TEST_F(HuntWeatherTest, AMissingRainPictureIsAnErrorAndLeavesNoEffect)
{
    // Taken off the device after SetUp registered it, so only the making of the effect meets the
    // gap.
    host.device.files.erase("sky/rainFar.tga");
    // Counted before the attempt, so that bitmaps loaded ahead of the failing one can be told from
    // those that were there already.
    const size_t bitmapsBefore = host.device.bitmaps.size();
    hunt->climate[1] = {1, 40, 70};
    try
    {
        hunt->CreatePrecipitationEffect(1);
        ADD_FAILURE() << "no error";
    }
    catch (const TeskError& error)
    {
        // The error has to name the picture, which is what makes a missing file easy to find.
        EXPECT_NE(std::string(error.what()).find("sky/rainFar.tga"), std::string::npos) << error.what();
    }
    EXPECT_EQ(hunt->precipitation, nullptr);
    EXPECT_TRUE(AllBitmapsReleased(bitmapsBefore));
}

class RainTest : public HuntWeatherTest
{
protected:
    void SetUp() override
    {
        HuntWeatherTest::SetUp();
        // The base SetUp must have run first, since the effect loads its pictures and sounds from
        // what that registered. The pointer only looks at the session's effect.
        rain = MakeEffect<RainEffect>(1);
        ASSERT_NE(rain, nullptr);
        Camera(Vector3(10.0f, 30.0f, -20.0f));
    }
    //! Which of the rain's sprites the device drew, in order ("near", "far", "splash", "flash").
    std::vector<std::string> Drawn(size_t from) const
    {
        // Sprites are told apart by the address of their material. Whatever is not a layer or the
        // flash counts as a splash, so a new kind of sprite would need its own branch here.
        std::vector<std::string> names;
        for (size_t i = from; i < host.device.draws.size(); ++i)
        {
            const qMaterial* material = host.device.draws[i].material;
            if (material == &rain->nearLayer->material)
                names.push_back("near");
            else if (material == &rain->farLayer->material)
                names.push_back("far");
            else if (material == &rain->flashSprite->material)
                names.push_back("flash");
            else
                names.push_back("splash");
        }
        return names;
    }
    RainEffect* rain = nullptr;
};

TEST_F(RainTest, AtIntensityZeroTheLoopPlaysSoftAndSlowAndOnlyTheNearLayerShows)
{
    EXPECT_FALSE(rain->Render(&host.device));
    EXPECT_TRUE(host.device.draws.empty());
    rain->Enable(3);
    ASSERT_NE(rain->rainLoopId, -1);
    EXPECT_EQ(rain->rainLoop->loopCount, 0);
    EXPECT_TRUE(rain->rainLoop->IsPlaying(rain->rainLoopId));
    // The rows fit a volume of 127 x (0.5 + intensity), cut to a whole number and capped at 127,
    // and a rate of 22,050 x (0.3 + intensity), capped at 22,050. At 0.2 that is 88.9, so 88, and
    // 11,025. The far layer needs an intensity above 0.7, not at it.
    const struct
    {
        float intensity;
        int32_t volume, rate;
        bool far;
    } cases[] = {{0.0f, 63, 6615},          {0.2f, 88, 11025},         {0.5f, 127, 17640},
                 {0.7f, 127, 22050, false}, {0.71f, 127, 22050, true}, {1.0f, 127, 22050, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.intensity);
        rain->intensity = c.intensity;
        rain->Update(0.016f);
        EXPECT_EQ(rain->rainLoop->volume, c.volume);
        EXPECT_EQ(rain->rainLoop->rate, c.rate);
        // Keep the flash away.
        rain->lastFlashTime = static_cast<int32_t>(host.device.time);
        const size_t before = host.device.draws.size();
        EXPECT_TRUE(rain->Render(&host.device));
        std::vector<std::string> drawn = Drawn(before);
        // The number of splashes varies with their ages and does not matter here, so they are
        // taken out before the layers are compared.
        drawn.erase(std::remove(drawn.begin(), drawn.end(), "splash"), drawn.end());
        EXPECT_EQ(drawn, c.far ? (std::vector<std::string>{"near", "far"}) : (std::vector<std::string>{"near"}));
    }
    rain->Disable();
    // Disabling gives up the loop's play id and the intensity together, so enabling again starts
    // from silence.
    EXPECT_EQ(rain->rainLoopId, -1);
    EXPECT_EQ(rain->intensity, 0.0f);
    const size_t before = host.device.draws.size();
    EXPECT_FALSE(rain->Render(&host.device));
    EXPECT_EQ(host.device.draws.size(), before);
}

TEST_F(RainTest, TheLayersScrollWithinOnePeriod)
{
    rain->Enable(3);
    rain->intensity = 0.7f;
    const struct
    {
        // At this intensity the near layer moves 3 a second and the far one 6. The period of 4 or
        // 8 is added back once the top has passed it: -1.5 - 3 = -4.5 becomes -0.5.
        float seconds, nearTop, farTop;
    } steps[] = {{0.5f, -1.5f, -3.0f},
                 {1.0f, -4.5f + 4.0f, -9.0f + 8.0f},
                 {1.0f, -3.5f, -7.0f},
                 {0.25f, -4.25f + 4.0f, -8.5f + 8.0f}};
    for (const auto& step : steps)
    {
        rain->Update(step.seconds);
        EXPECT_NEAR(rain->nearLayer->texTopLeft.v, step.nearTop, 1e-4f);
        EXPECT_NEAR(rain->farLayer->texTopLeft.v, step.farTop, 1e-4f);
        // Top and bottom have to wrap together. Their distance stays at one period, so the picture
        // does not stretch at the jump.
        EXPECT_NEAR(rain->nearLayer->texBottomRight.v - rain->nearLayer->texTopLeft.v, 4.0f, 1e-4f);
        EXPECT_NEAR(rain->farLayer->texBottomRight.v - rain->farLayer->texTopLeft.v, 8.0f, 1e-4f);
    }
}

TEST_F(RainTest, SplashesLiveTwoHundredMillisecondsAndRespawnAheadOfTheCamera)
{
    // The ground under the camera's view rises to 40.
    for (int32_t row = 0; row < 32; ++row)
        for (int32_t column = 0; column < 32; ++column)
            land->SetHeight(column, row, 40);
    rain->Enable(3);
    rain->intensity = 1.0f;
    rain->Update(0.016f);
    const Vector3 eye(10.0f, 30.0f, -20.0f);
    // Checks one splash against the camera's position: distance along the ground, angle off the
    // view direction and height.
    auto checkPlaces = [&](int i)
    {
        const Vector3& at = rain->splashPositions[i];
        const float dx = at.x - eye.x, dz = at.z - eye.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        EXPECT_GE(distance, 2.0f - 1e-3f) << i;
        EXPECT_LE(distance, 202.0f + 1e-3f) << i;
        // Forward is +z: the angle off it stays within pi/4.
        EXPECT_LE(std::fabs(std::atan2(dx, dz)), kPi / 4 + 1e-4f) << i;
        // One unit above the ground of 40, so the height comes from the terrain and not from the
        // camera at 30.
        EXPECT_FLOAT_EQ(at.y, 41.0f) << i;
    };
    // Device time stands still through this test, so the ages set below are exact.
    const int32_t now = static_cast<int32_t>(host.device.time);
    for (int i = 0; i < RainEffect::kSplashes; ++i)
    {
        EXPECT_EQ(rain->splashActive[i], 1);
        // Start times are spread from 250 ms ago to 500 ms ahead, so the splashes do not all
        // appear and fade in step.
        EXPECT_GE(rain->splashStart[i], now - 250);
        EXPECT_LT(rain->splashStart[i], now + 500);
        checkPlaces(i);
    }
    // Age decides: 150 ms old shows at opacity 0.25; past 200 ms it respawns at once.
    rain->splashStart[0] = now - 150;
    rain->splashStart[1] = now - 201;
    // Exactly 200 ms is still alive, with an opacity of 1 - 200 / 200 = 0. Only the one at 201 ms
    // respawns, so this one's place must not change.
    rain->splashStart[2] = now - 200;
    const Vector3 kept = rain->splashPositions[2];
    rain->Update(0.016f);
    EXPECT_FLOAT_EQ(rain->splashes[0]->alpha, 0.25f);
    EXPECT_EQ(rain->splashActive[1], 1);
    EXPECT_GE(rain->splashStart[1], now - 250);
    EXPECT_FLOAT_EQ(rain->splashes[1]->alpha, 1.0f);
    EXPECT_FLOAT_EQ(rain->splashes[2]->alpha, 0.0f);
    EXPECT_EQ(rain->splashPositions[2], kept);
    checkPlaces(1);
}

TEST_F(RainTest, AFlashFollowsTheQuietAndThunderFollowsTheFlash)
{
    rain->Enable(3);
    rain->intensity = 0.6f;
    // The interval field serves both phases: the length of the quiet while the flash is off, the
    // length of the flash while it is on. It is copied here because the flash overwrites it.
    const int32_t quiet = rain->flashInterval;
    EXPECT_GE(quiet, 8000);
    EXPECT_LT(quiet, 12000);
    const int32_t start = rain->lastFlashTime;
    auto renderAt = [&](int32_t ms)
    {
        // Sets device time outright, counted from the last flash time at the start, so a check can
        // fall on an exact millisecond.
        host.device.time = static_cast<uint32_t>(start + ms);
        const size_t before = host.device.draws.size();
        rain->Render(&host.device);
        const std::vector<std::string> drawn = Drawn(before);
        return std::find(drawn.begin(), drawn.end(), "flash") != drawn.end();
    };
    // At exactly the interval nothing happens yet. The flash begins one millisecond later, and the
    // end of the flash follows the same rule.
    EXPECT_FALSE(renderAt(quiet));
    EXPECT_EQ(rain->flashOn, 0);
    EXPECT_TRUE(renderAt(quiet + 1));
    EXPECT_EQ(rain->flashOn, 1);
    const int32_t flash = rain->flashInterval;
    EXPECT_GE(flash, 250);
    EXPECT_LT(flash, 450);
    // No thunder has been chosen while the flash is still on.
    EXPECT_EQ(rain->lastThunder, -1);
    // The flash fades: 2 (1 - t) in its first half, 1 - t in its second.
    const int32_t began = quiet + 1;
    const struct
    {
        float t, alpha;
    } fades[] = {{0.25f, 1.5f}, {0.4f, 1.2f}, {0.5f, 0.5f}, {0.8f, 0.2f}};
    for (const auto& fade : fades)
    {
        // Cut to whole milliseconds, so the fraction is worked out again from the result. With a
        // flash of 250 ms, 0.25 falls on 62 ms, a fraction of 0.248 and an opacity of 1.504.
        const int32_t at = static_cast<int32_t>(fade.t * flash);
        EXPECT_TRUE(renderAt(began + at));
        const float t = static_cast<float>(at) / static_cast<float>(flash);
        // The opacity falls from 2 towards 1, then drops to 0.5 at the halfway point, which itself
        // counts to the second half.
        EXPECT_FLOAT_EQ(rain->flashSprite->alpha, t < 0.5f ? 2.0f * (1.0f - t) : 1.0f - t) << fade.t;
        EXPECT_NEAR(rain->flashSprite->alpha, fade.alpha, 0.02f) << fade.t;
    }
    // Its end brings thunder at intensity x 100 and the next quiet spell.
    EXPECT_FALSE(renderAt(began + flash + 1));
    EXPECT_EQ(rain->flashOn, 0);
    ASSERT_GE(rain->lastThunder, 0);
    EXPECT_EQ(rain->thunder[rain->lastThunder]->volume, 60);
    EXPECT_GE(rain->flashInterval, 8000);
    EXPECT_LT(rain->flashInterval, 12000);
}

class SnowTest : public HuntWeatherTest
{
protected:
    void SetUp() override
    {
        HuntWeatherTest::SetUp();
        snow = MakeEffect<SnowEffect>(2);
        ASSERT_NE(snow, nullptr);
        Camera(eye);
        // No wind, so flakes drift only in the tests that set a speed.
        hunt->windSpeed = 0.0f;
    }
    SnowEffect* snow = nullptr;
    const Vector3 eye{0.0f, 20.0f, 0.0f};
};

TEST_F(SnowTest, TheNumberOfFlakesFollowsTheIntensityAndStrongSnowSpawnsInView)
{
    // Before it is enabled the effect spawns nothing, even when updated.
    snow->Update(0.0f);
    EXPECT_TRUE(snow->flakes.empty());
    snow->Enable(3);
    // The counts fit 700 x (0.2 + intensity), capped at 700: 0.3 gives 350, and 1.0 would give 840
    // without the cap. Only above 0.6 do the flakes spawn within the view alone.
    const struct
    {
        float intensity;
        size_t flakes;
        bool inView;
    } cases[] = {{0.0f, 140, false}, {0.3f, 350, false}, {0.6f, 560, false}, {0.61f, 567, true}, {1.0f, 700, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.intensity);
        snow->flakes.clear();
        snow->intensity = c.intensity;
        // Zero seconds: the missing flakes are spawned but not moved, so the places checked are
        // the ones they were given.
        snow->Update(0.0f);
        EXPECT_EQ(snow->flakes.size(), c.flakes);
        bool allInView = true, anyBehind = false;
        for (const SnowEffect::Flake& flake : snow->flakes)
        {
            const float dx = flake.x - eye.x, dz = flake.z - eye.z;
            const float distance = std::sqrt(dx * dx + dz * dz);
            EXPECT_GE(distance, 5.0f - 1e-3f);
            EXPECT_LE(distance, 250.0f + 1e-3f);
            // Flakes start higher the farther away they are: about 2 above the eye at a distance
            // of 5, and 202 above it at 250.
            EXPECT_NEAR(flake.y, eye.y + (distance * distance + 625.0f) * 0.0032f, 1e-2f);
            EXPECT_GE(flake.swayAmplitude, 0.2f);
            EXPECT_LT(flake.swayAmplitude, 0.4f);
            const float off = std::fabs(std::atan2(dx, dz));
            allInView = allInView && off <= kPi / 4 + 1e-4f;
            anyBehind = anyBehind || off > kPi / 2;
        }
        EXPECT_EQ(allInView, c.inView);
        // Weaker snow spawns all round, so some flakes must lie more than 90 degrees off the view
        // direction.
        EXPECT_EQ(anyBehind, !c.inView);
    }
}

TEST_F(SnowTest, FlakesFallDriftAndAreDroppedUnderTheGroundOrOutOfReach)
{
    snow->Enable(3);
    snow->intensity = 0.5f;
    hunt->windDirection = kPi / 2;
    hunt->windSpeed = 4.0f;
    // The ground is at 0; no sway yet (phase 0). In one second a flake falls
    // 1 x 0.7 x 30 = 21 and drifts 1 x 2 x 4 x 0.5 = 4 along +x.
    snow->flakes.clear();
    // Position, sway amplitude and sway phase. This flake comes down from 30 to 9 and drifts from
    // x 10 to 14.
    snow->flakes.push_back({10.0f, 30.0f, 10.0f, 0.3f, 0.0f});
    snow->flakes.push_back({10.0f, 16.0f, 10.0f, 0.3f, 0.0f});  // ends 5 under: stays
    snow->flakes.push_back({10.0f, 15.9f, 10.0f, 0.3f, 0.0f});  // ends 5.1 under: gone
    snow->flakes.push_back({247.0f, 30.0f, 0.0f, 0.3f, 0.0f});  // drifts past 250: gone
    snow->flakes.push_back({-300.0f, 90.0f, 0.0f, 0.3f, 0.0f}); // out of reach and off the map: gone
    // Enough flakes that none spawn: 0.7 x 700.
    const size_t wanted = static_cast<size_t>(0.7f * SnowEffect::kMaxFlakes);
    while (snow->flakes.size() < wanted)
        snow->flakes.push_back({0.0f, 1000.0f, 100.0f, 0.2f, 0.0f});
    snow->Update(1.0f);
    EXPECT_EQ(snow->flakes.size(), wanted - 3);
    auto it = snow->flakes.begin();
    // Read again after the second update, so the element has to keep its address while other
    // flakes are added and dropped.
    const SnowEffect::Flake* first = &*it;
    EXPECT_FLOAT_EQ(it->x, 14.0f);
    EXPECT_FLOAT_EQ(it->y, 9.0f);
    EXPECT_FLOAT_EQ(it->z, 10.0f);
    // The phase moved on after the sway was taken from it. The first update swayed by sin(0) = 0,
    // which is why x is exactly 14.
    EXPECT_FLOAT_EQ(it->swayPhase, 0.9f);
    ++it;
    EXPECT_FLOAT_EQ(it->y, -5.0f);
    ++it;
    // The third flake left is already one of the fillers, 1000 - 21, which shows that the three
    // dropped were the ones meant.
    EXPECT_FLOAT_EQ(it->y, 979.0f);
    // Now the sway: sin(0.9) x 0.3 across x and z, the phase on by 0.9 a second.
    const float sway = std::sin(0.9f) * 0.3f;
    // Without wind and with zero seconds neither fall nor drift remains. The sway still applies,
    // as it is not scaled by the time.
    hunt->windSpeed = 0.0f;
    snow->Update(0.0f);
    EXPECT_FLOAT_EQ(first->x, 14.0f + sway);
    EXPECT_FLOAT_EQ(first->z, 10.0f + sway);
}

TEST_F(SnowTest, AFlakeOffTheMapIsMeasuredAgainstTheNearestEdge)
{
    // The map spans x -256..256; its last column stands at 40.
    for (int32_t row = 0; row < 32; ++row)
        land->SetHeight(31, row, 40);
    // Moved near the edge so that flakes at x 300 are 60 away, well within reach. Only the ground
    // test can then drop them.
    Camera(Vector3(240.0f, 20.0f, 0.0f));
    snow->Enable(3);
    snow->intensity = 0.0f;
    snow->flakes.clear();
    snow->flakes.push_back({300.0f, 36.0f, 0.0f, 0.3f, 0.0f}); // 4 under the edge: stays
    snow->flakes.push_back({300.0f, 34.0f, 0.0f, 0.3f, 0.0f}); // 6 under it: gone
    while (snow->flakes.size() < 140)
        snow->flakes.push_back({240.0f, 1000.0f, 100.0f, 0.2f, 0.0f});
    snow->Update(0.0f);
    // One flake gone of 140. Measured against the flat ground at 0, both would have stayed.
    EXPECT_EQ(snow->flakes.size(), 139u);
    EXPECT_EQ(snow->flakes.front().y, 36.0f);
}

TEST_F(SnowTest, FlakesFadeByDistanceAndNearTheGroundAndADisabledEffectDrawsNothing)
{
    snow->flakes.clear();
    snow->flakes.push_back({0.0f, 20.0f, 50.0f, 0.3f, 0.0f}); // 50 away, 20 up
    snow->flakes.push_back({0.0f, 2.0f, 10.0f, 0.3f, 0.0f});  // 2 up: fully faded
    snow->flakes.push_back({0.0f, 0.0f, 10.0f, 0.3f, 0.0f});  // on the ground: not drawn
    snow->flakes.push_back({0.0f, -3.0f, 10.0f, 0.3f, 0.0f}); // under it: not drawn
    // Not enabled yet, so the flakes present are not drawn.
    EXPECT_FALSE(snow->Render(&host.device));
    EXPECT_TRUE(host.device.draws.empty());
    snow->Enable(4);
    EXPECT_TRUE(snow->Render(&host.device));
    // The flake level with the ground and the one below it are skipped, so two draws remain.
    ASSERT_EQ(host.device.draws.size(), 2u);
    // The second flake drawn is the last one set: opacity c - 4 / 2 = 0 at least.
    EXPECT_EQ(snow->flakeSprite->alpha, 0.0f);
    const float c = 1.0f - (10.0f * 10.0f + 18.0f * 18.0f) * 0.000016f;
    // For the last flake drawn, c is 1 - 424 x 0.000016 = 0.993216, which gives a scale of about
    // 0.298. The size depends on the distance only, not on the fade near the ground.
    EXPECT_FLOAT_EQ(snow->flakeSprite->scale, c * 0.25f + 0.05f);
    snow->Disable();
    EXPECT_EQ(snow->intensity, 0.0f);
    // Disabling resets the intensity but keeps the flakes in the list.
    EXPECT_EQ(snow->flakes.size(), 4u);
}
} // namespace
