#pragma once

// A start straight into an area, for long tests and benchmarks: the game reads it from its
// environment, makes the career a new quick hunt would, and enters the area as the hunt hub
// does.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class GameApp;

struct TestStart
{
    //! The environment's names.
    static constexpr const char* kMapVariable = "HUNTPLAY_START_MAP";
    static constexpr const char* kAreaVariable = "HUNTPLAY_START_AREA";
    static constexpr const char* kDifficultyVariable = "HUNTPLAY_START_DIFFICULTY";
    static constexpr const char* kRivalVariable = "HUNTPLAY_START_RIVAL";
    static constexpr const char* kSeedVariable = "HUNTPLAY_START_SEED";
    static constexpr const char* kPackVariable = "HUNTPLAY_START_PACK";
    static constexpr const char* kAmmoVariable = "HUNTPLAY_START_AMMO";
    static constexpr const char* kScopesVariable = "HUNTPLAY_START_SCOPES";
    static constexpr const char* kOutfitterVariable = "HUNTPLAY_START_OUTFITTER";
    static constexpr const char* kCashVariable = "HUNTPLAY_START_CASH";
    static constexpr const char* kTalkVariable = "HUNTPLAY_START_TALK";

    std::string map;
    //! 0..7 the hunting areas, -1 a custom map, -2 the rifle range, -3 the archery range,
    //! -4 the lodge.
    int32_t area = 0;
    int32_t difficulty = 0;
    int32_t rivalLevel = 0;
    std::optional<uint32_t> seed;
    //! The equipment lists (pack item ids, ammunition ids, scope entries); empty ones leave
    //! the new career's equipment.
    std::string packIds, ammoIds, scopes;
    //! 1: the outfitter opens over the hunt once the area is entered, as the expert hunter
    //! opens it.
    int32_t openOutfitter = 0;
    //! The career's cash in place of the new career's; none keeps it.
    std::optional<int32_t> cash;
    //! "Warden" or "ExpertHunter": that person's talk opens over the hunt once the area is
    //! entered, as a click on the person opens it; empty for none.
    std::string talk;
};

//! The start the environment gives (get looks a name up, null when unset): none without a
//! map. A value that is not a whole number in its range, or an equipment list the career
//! cannot take, is reported in why, and there is no start.
std::optional<TestStart> ReadTestStart(const std::function<const char*(const char*)>& get, std::string& why);

//! Prepares the career as a new quick hunt with the start's equipment, fixes the seed when one is given, loads the area
//! and switches to the hunt. A failed load is logged and ends the run; false then.
bool EnterTestStart(GameApp& app, const TestStart& start);
