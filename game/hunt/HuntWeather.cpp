// The hunt's sky, weather, ambient sounds, wind and season: what the game clock drives.
#include "core/Random.h"
#include "driver/qDevice.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/PrecipitationEffect.h"
#include "game/hunt/RainEffect.h"
#include "game/hunt/SnowEffect.h"
#include "game/platform/RandomUnit.h"
#include "game/platform/RotationHelpers.h"
#include "game/platform/Sound2D.h"
#include "game/shell/GameApp.h"
#include "terrain/qTerrain.h"

#include <algorithm>
#include <memory>
#include <strings.h>

namespace
{
// These values double as column indexes into the area file's sound tables and ambientSounds, so
// renumbering them changes which sounds a sky gets.
constexpr int32_t kDay = 0, kNight = 1, kDawnDusk = 2, kDayWeather = 3, kNightWeather = 4;
//! Game milliseconds of one count of a spell's length (24 game minutes).
constexpr uint32_t kSpellStepMs = 1440000;
//! Strength drawn from when the season's weather gives no positive maximum.
constexpr int32_t kFallbackMaxStrength = 10;
constexpr int32_t kRifleRange = -2;
constexpr int32_t kMissionMode = 2, kCampaignMode = 1;
constexpr int32_t kEarlySeason = 1;
constexpr float kTwoPi = 6.2831855f;

bool IsWeatherType(int32_t type)
{
    return type == kDayWeather || type == kNightWeather;
}

bool ValidSkyType(int32_t type)
{
    return type >= 0 && type < kAreaSectionCount;
}

//! Seconds until a random ambient sound plays again: min..max-1, or min when they are equal.
int32_t DrawSoundDelay(int32_t low, int32_t high)
{
    // Equal bounds leave early because the remainder below would divide by zero. Callers make sure
    // high is not below low; with 5 and 8 the draw gives 5, 6 or 7.
    if (high == low)
        return low;
    // In 64 bits: the file's delays may lie far apart.
    return static_cast<int32_t>(Rand() % (int64_t{high} - low) + low);
}
} // namespace

// Restarts the random timers of the current sky. Zeroing skyBlend makes the next UpdateSky with
// valid types go through HandOverAmbientSounds, which starts the continuous sounds.
void HuntSession::ResetAmbientSounds(uint32_t time)
{
    if (ValidSkyType(skyType))
        for (int slot = 0; slot < kAreaSoundCount; ++slot)
        {
            const int32_t low = areaFile.soundMin[slot][skyType];
            const int32_t high = areaFile.soundMax[slot][skyType];
            // A continuous slot (maximum 0) or bounds the wrong way round keep their timer.
            if (high < low || high <= 0)
                continue;
            AmbientSoundSlot& timer = ambientSlots[slot];
            timer.delay = DrawSoundDelay(low, high);
            timer.lastStart = time;
            timer.playId = -1;
        }
    skyBlend = 0.0f;
}

// Switches the sky at once. With both types alike and skyBlend at 1, an UpdateSky that keeps this
// type takes the finished branch and hands over no sounds.
void HuntSession::SetSkyType(int32_t type)
{
    if (terrain)
        terrain->SetTimeOfDay(type);
    targetSkyType = skyType = type;
    skyBlend = 1.0f;
}

// Starts a spell and returns the sky type the caller must blend to; targetSkyType is left alone. A
// count of -1 draws 3 to 5 steps, which is 72 to 120 game minutes.
int32_t HuntSession::StartPrecipitation(int32_t count)
{
    const int32_t maximum = areaFile.weather[2] > 0 ? areaFile.weather[2] : kFallbackMaxStrength;
    // A maximum of 40 draws 0 to 39 and so gives a strength of 10 to 49; the cap matters only for
    // maximums above 91.
    precipitationStrength = std::min(Rand() % maximum + 10, 100);
    if (forcedStorm)
        precipitationStrength = 100;
    // The forced strength serves one spell and is then used up.
    forcedStorm = 0;
    if (count == -1)
        count = Rand() % 3 + 3;
    // Added unsigned so that a large clock wraps instead of overflowing; UpdateSky compares the
    // end unsigned as well.
    precipitationEnd =
        static_cast<int32_t>(static_cast<uint32_t>(career.clock) + static_cast<uint32_t>(count) * kSpellStepMs);
    skyBlend = 0.0f;
    const int32_t type = targetSkyType == kDay ? kDayWeather : kNightWeather;
    if (precipitation)
        precipitation->Enable(type);
    return type;
}

// Copies the season's climate into areaFile.weather, where UpdateSky reads the chance and
// StartPrecipitation the maximum, then replaces the effect. A season out of range takes a default
// ClimateSetting.
void HuntSession::CreatePrecipitationEffect(int32_t season)
{
    const ClimateSetting weather = season >= 0 && season < kClimateSeasons ? climate[season] : ClimateSetting{};
    areaFile.weather[0] = weather.kind;
    areaFile.weather[1] = weather.chanceBase;
    areaFile.weather[2] = weather.maxStrength;
    delete precipitation;
    // Cleared before the kind is examined, so a kind other than 1 or 2 leaves null, which the code
    // here tests for, and not a deleted object.
    precipitation = nullptr;
    std::unique_ptr<PrecipitationEffect> effect;
    if (weather.kind == 1)
        effect = std::make_unique<RainEffect>();
    else if (weather.kind == 2)
        effect = std::make_unique<SnowEffect>();
    if (!effect)
        return;
    effect->Load();
    effect->SetParent(world);
    effect->intensity = 0.0f;
    // The session owns the effect from here on and deletes it at the next call; until this point
    // the unique_ptr frees it if Load throws.
    precipitation = effect.release();
}

// Settles the type in a fixed order: an expired spell ends, a new one may be rolled, and the hour
// has the last word. A change restarts the blend at 0, and sounds, terrain and precipitation
// follow that blend.
void HuntSession::UpdateSky(int32_t type, float amount)
{
    const uint32_t now = gGameApp->device->GetTime();
    const uint32_t clock = static_cast<uint32_t>(career.clock);
    const int32_t a = hour % 24;
    // Odd hours arm the roll and the first call in an even hour spends it, so the number of calls
    // per hour does not affect the odds.
    if (a % 2 == 1)
        weatherRollArmed = 1;
    if (IsWeatherType(type) && clock > static_cast<uint32_t>(precipitationEnd))
    {
        skyBlend = 0.0f;
        type = type == kDayWeather ? kDay : kNight;
    }
    if (weatherRollArmed && a % 2 == 0)
    {
        // A chanceBase of 60 gives -40 to 59. At 0 or less no roll can succeed until the next
        // midnight draw.
        if (a == 0)
            dailyChance = Rand() % 100 + areaFile.weather[1] - 100;
        if (Rand() % 100 < dailyChance && type != kDawnDusk && !IsWeatherType(type))
            type = StartPrecipitation(-1);
        weatherRollArmed = 0;
    }

    int32_t byHour = type;
    // Weather lasts only within its own part of the day: a day spell begun at 14 gives way to the
    // dusk sky at 17 even with time left.
    if (a >= 5 && a <= 6)
        byHour = kDawnDusk;
    else if (a >= 7 && a <= 16 && type != kDayWeather)
        byHour = kDay;
    else if (a >= 17 && a <= 19)
        byHour = kDawnDusk;
    else if ((a >= 20 || a <= 4) && type != kNightWeather)
        byHour = kNight;
    if (byHour != type)
    {
        type = byHour;
        skyBlend = 0.0f;
    }

    if (!ValidSkyType(type) || !ValidSkyType(skyType))
        return;
    // A blend of exactly 0 marks the first step of a change, so this must come before amount is
    // added below.
    if (skyBlend == 0.0f)
        HandOverAmbientSounds(type, now);
    PlayRandomAmbientSounds(now);

    if (skyBlend >= 1.0f)
    {
        if (terrain)
            terrain->SetTimeOfDay(type);
        // Disabling waits for the end of the blend, which lets the precipitation fade out first.
        if (!IsWeatherType(type) && IsWeatherType(skyType) && precipitation)
            precipitation->Disable();
        skyType = type;
        skyBlend = 1.0f;
    }
    else
    {
        targetSkyType = type;
        if (terrain)
            terrain->BlendTimeOfDay(skyBlend, skyType, type);
        skyBlend += amount;
    }

    if (precipitation && (IsWeatherType(skyType) || IsWeatherType(type)))
    {
        // The last step of a transition may pass 1; the spell shows at most its strength.
        const float blend = std::min(skyBlend, 1.0f);
        // A strength of 60 halfway through the blend gives 60 * 0.5 * 0.01 = 0.3. Towards a dry
        // sky the factor becomes 1 - blend.
        precipitation->intensity = static_cast<float>(precipitationStrength) * blend * 0.01f;
        if (!IsWeatherType(type))
            precipitation->intensity = static_cast<float>(precipitationStrength) * (1.0f - blend) * 0.01f;
    }
}

// The first pass stops the old sky's sounds unless the new sky uses the same file; the second
// starts the new sky's continuous ones.
void HuntSession::HandOverAmbientSounds(int32_t type, uint32_t now)
{
    transitionStart = now;
    for (int slot = 0; slot < kAreaSoundCount; ++slot)
    {
        AmbientSoundSlot& timer = ambientSlots[slot];
        Sound2D* old = ambientSounds[skyType][slot];
        Sound2D* next = ambientSounds[type][slot];
        const bool sameFile =
            next && strcasecmp(areaFile.soundName[slot][skyType], areaFile.soundName[slot][type]) == 0;
        if (old && old->IsPlaying(timer.playId) && !sameFile)
        {
            old->Stop(timer.playId);
            timer.playId = -1;
        }
        timer.lastStart = now;
    }
    for (int slot = 0; slot < kAreaSoundCount; ++slot)
    {
        AmbientSoundSlot& timer = ambientSlots[slot];
        Sound2D* old = ambientSounds[skyType][slot];
        Sound2D* next = ambientSounds[type][slot];
        if (!next || areaFile.soundMax[slot][type] != 0)
            continue;
        // What still plays here was kept by the first pass for its shared file, so it runs on
        // without a restart.
        if (!old || !old->IsPlaying(timer.playId))
            timer.playId = next->Play(100, 0);
    }
}

void HuntSession::PlayRandomAmbientSounds(uint32_t now)
{
    for (int slot = 0; slot < kAreaSoundCount; ++slot)
    {
        Sound2D* sound = ambientSounds[skyType][slot];
        const int32_t low = areaFile.soundMin[slot][skyType];
        const int32_t high = areaFile.soundMax[slot][skyType];
        AmbientSoundSlot& timer = ambientSlots[slot];
        if (!sound || high <= 0)
            continue;
        // The unsigned difference survives a wrap of the millisecond counter. Whole seconds must
        // exceed the delay, so a delay of 5 plays once 6 seconds have passed.
        if (static_cast<int64_t>((now - timer.lastStart) / 1000) <= timer.delay)
            continue;
        sound->Play(100, 1);
        if (high >= low)
            timer.delay = DrawSoundDelay(low, high);
        timer.lastStart = now;
    }
}

void HuntSession::ResetWind()
{
    windDirection = static_cast<float>(Rand() % 32000) * 0.00019634956f;
    // Starts above the upper bound of 10 in UpdateWind, so the wind first dies down.
    windSpeed = 20.0f;
    windTrend = -1.0f;
}

void HuntSession::UpdateWind(float)
{
    // Moves the speed by 0 to about 0.035 per call; the tests below turn the trend back towards
    // the range 1 to 10.
    windSpeed += static_cast<float>(Rand() % 32000) * windTrend * 0.00000109375f;
    if (windSpeed > 10.0f)
        windTrend = -1.0f;
    if (windSpeed < 1.0f)
        windTrend = 1.0f;
    // True for the whole minute, so the draws repeat at each call during it.
    if (minute % 15 == 0)
    {
        if (Rand() % 100 < 5)
            windTrend = -windTrend;
        if (Rand() % 100 < 10)
        {
            windDirection += RandomUnit() * 0.19634955f;
            if (windDirection >= kTwoPi)
                windDirection -= kTwoPi;
        }
    }
    if (career.area == kRifleRange)
    {
        windSpeed = 0.0f;
        windDirection = 1.5707964f;
    }
    qTerrain::SetWind(WindVector(), windSpeed * 0.5f);
}

Vector3 HuntSession::WindVector() const
{
    Matrix3 turn;
    EulerMatrix3(turn, 0.0f, windDirection, 0.0f);
    const Vector3 row(turn.at(2, 0), turn.at(2, 1), turn.at(2, 2));
    return row * (1.0f / Length(row));
}

bool HuntSession::ChangeSeason(bool grantMissionTags)
{
    career.season = career.loadedSeason = kEarlySeason;
    CreateFootstepSounds();
    if (career.area < 0)
        return false;
    if (career.mode == kMissionMode)
    {
        // The mission's counts are added to tags already owned, so a second call with true grants
        // them again.
        if (grantMissionTags)
            for (int i = 0; i < CareerRecord::kSpecies; ++i)
                if (career.missionGame[i] > 0)
                    career.tagsOwned[kEarlySeason][i] += career.missionGame[i];
        for (int i = 0; i < CareerRecord::kSpecies; ++i)
            career.tagsOffered[kEarlySeason][i] = 0;
    }
    if (career.autoEquip || career.mode == kCampaignMode)
        BuyTags(kEarlySeason);
    int32_t left = 0;
    for (int i = 0; i < CareerRecord::kSpecies; ++i)
        left += career.tagsOwned[kEarlySeason][i] + career.tagsOffered[kEarlySeason][i] - career.kills[kEarlySeason][i];
    // An exact zero is stored as -1: 2 owned plus 1 offered less 3 kills gives 0 and so -1.
    tagsLeft = left == 0 ? -1 : left;
    return false;
}
