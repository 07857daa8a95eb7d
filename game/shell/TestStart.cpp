/*
 * Turns environment values into a TestStart, and that into a running hunt. ReadTestStart checks
 * each value and tries the equipment on a spare record; EnterTestStart then changes gHuntSession's
 * career and the current screen. WinMain calls them in that order, once GameApp::Init is done. The
 * career is prepared first, the start's values are laid over it, and only then is the area loaded.
 */
#include "game/shell/TestStart.h"

#include "core/Random.h"
#include "core/TeskError.h"
#include "driver/qDevice.h"
#include "game/hunt/HuntSeed.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/TestStartEquipment.h"
#include "game/shell/ConversationPanel.h"
#include "game/shell/GameApp.h"
#include "game/shell/HuntHubScreen.h"
#include "game/shell/NewGamePreparation.h"
#include "game/shell/OutfitterScreen.h"
#include "terrain/FixedText.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace
{
//! The whole number of the variable within low..high into out; false with why when it is
//! set to anything else. An unset variable keeps out.
bool ReadNumber(const std::function<const char*(const char*)>& get, const char* name, int64_t low, int64_t high,
                int64_t& out, std::string& why)
{
    const char* text = get(name);
    if (!text)
        return true;
    char* end = nullptr;
    // strtoll reports overflow only through errno and never clears it, so an error left from
    // earlier would count against this number.
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    // Text without digits leaves end at its start, and "12x" leaves it at the x. An area of "8"
    // parses whole but lies above 7, so it is refused too.
    if (end == text || *end != '\0' || errno != 0 || value < low || value > high)
    {
        why = std::string(name) + " is not a number from " + std::to_string(low) + " to " + std::to_string(high);
        return false;
    }
    out = value;
    return true;
}

const char* TextOrEmpty(const char* text)
{
    return text ? text : "";
}
} // namespace

std::optional<TestStart> ReadTestStart(const std::function<const char*(const char*)>& get, std::string& why)
{
    const char* map = get(TestStart::kMapVariable);
    // An empty map counts as unset. why stays untouched here, which is how WinMain tells an
    // ordinary start from a refused one.
    if (!map || !*map)
        return std::nullopt;
    TestStart start;
    start.map = map;
    // -1 lies outside the ranges accepted for seed and cash, so it marks them as unset while a
    // given 0 still counts.
    int64_t area = 0, difficulty = 0, rival = 0, seed = -1, outfitter = 0, cash = -1;
    // The chain stops at the first bad value, so why names that one variable.
    if (!ReadNumber(get, TestStart::kAreaVariable, -4, 7, area, why) ||
        !ReadNumber(get, TestStart::kDifficultyVariable, 0, 2, difficulty, why) ||
        !ReadNumber(get, TestStart::kRivalVariable, 0, 7, rival, why) ||
        !ReadNumber(get, TestStart::kSeedVariable, 0, UINT32_MAX, seed, why) ||
        !ReadNumber(get, TestStart::kOutfitterVariable, 0, 1, outfitter, why) ||
        !ReadNumber(get, TestStart::kCashVariable, 0, 10000000, cash, why))
        return std::nullopt;
    start.area = static_cast<int32_t>(area);
    start.difficulty = static_cast<int32_t>(difficulty);
    start.rivalLevel = static_cast<int32_t>(rival);
    start.openOutfitter = static_cast<int32_t>(outfitter);
    if (cash >= 0)
        start.cash = static_cast<int32_t>(cash);
    if (seed >= 0)
        start.seed = static_cast<uint32_t>(seed);
    start.packIds = TextOrEmpty(get(TestStart::kPackVariable));
    start.ammoIds = TextOrEmpty(get(TestStart::kAmmoVariable));
    start.scopes = TextOrEmpty(get(TestStart::kScopesVariable));
    start.talk = TextOrEmpty(get(TestStart::kTalkVariable));
    if (!start.talk.empty() && start.talk != "Warden" && start.talk != "ExpertHunter")
    {
        why = std::string(TestStart::kTalkVariable) + " is not Warden or ExpertHunter";
        return std::nullopt;
    }
    // Tried on a spare record, so that a bad list is refused before anything starts.
    const auto spare = std::make_unique<CareerRecord>();
    if (!ApplyTestEquipment(*spare, start.packIds.c_str(), start.ammoIds.c_str(), start.scopes.c_str(), &why))
        return std::nullopt;
    return start;
}

bool EnterTestStart(GameApp& app, const TestStart& start)
{
    CareerRecord& career = gHuntSession->career;
    career.difficulty = start.difficulty;
    PrepareNewGame(career, false, false, app.settings.currentHunter, app.settings.autoSightGuns != 0);
    // Checked when the start was read.
    ApplyTestEquipment(career, start.packIds.c_str(), start.ammoIds.c_str(), start.scopes.c_str(), nullptr);
    career.rivalLevel = start.rivalLevel;
    // Tests whether cash was given, not its amount: 0 leaves the hunter with none.
    if (start.cash)
        career.cash = *start.cash;
    // Written after PrepareNewGame, so that nothing it sets can replace these values.
    career.missionResult = -1;
    career.mode = 0;
    career.hubStarted = 2;
    career.area = start.area;
    SetFixedText(career.mapPath, start.map);
    SetFixedText(career.areaName, start.map);
    // Seeded just before the load, so that PrepareNewGame's own random draws cannot shift the
    // sequence LoadArea starts from.
    if (start.seed)
    {
        FixHuntSeed(*start.seed);
        SeedRand(*start.seed);
    }
    app.SetScreen(nullptr);
    // A TeskError caught here does not reach WinMain's handler, so it goes to the log and no error
    // box is shown.
    try
    {
        gHuntSession->LoadArea(career.mapPath, true);
    }
    catch (const TeskError& error)
    {
        app.device->DebugLog("%s", error.what());
        app.running = 0;
        return false;
    }
    app.StopMusic();
    gHuntSession->returnScreen = gHuntHubScreen;
    app.SetScreen(gHuntSession);
    // The hunt must be the current screen first, as the talk opens over it. With both options set,
    // the outfitter is switched to last.
    if (!start.talk.empty())
        StartAreaConversation(start.talk.c_str());
    if (start.openOutfitter)
    {
        gOutfitterScreen->returnScreen = nullptr;
        app.SetScreen(gOutfitterScreen);
    }
    return true;
}
