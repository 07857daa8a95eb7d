#pragma once

// Closing a hunt's books in the hunter's record: the fine for kills left unclaimed, the hunt's
// offences into the career totals, the best trophy of each species, the hunt's trophies into
// the high-score lists, mission success and the end of a campaign. The summary screen runs
// them once per hunt.

#include <cstdint>
#include <span>

class ScoreTable;
struct CareerRecord;

//! Dollars and penalty points a kill left unclaimed costs.
constexpr int32_t kUnclaimedFine = 50;
//! Penalty points at which a campaign ends.
constexpr int32_t kCampaignPenaltyLimit = 10;
//! The campaign's last area.
constexpr int32_t kLastCampaignArea = 7;
//! The game modes of the record.
constexpr int32_t kQuickGame = 0;
constexpr int32_t kCampaignGame = 1;
constexpr int32_t kMissionGame = 2;
//! The offence counter of kills left unclaimed.
constexpr int kUnclaimedOffence = 4;

//! Charges kills unclaimed at the end of the hunt: the hunt's unclaimed counter, $50 and a
//! penalty point each. Returns the hint record to show: 14 when the career had unclaimed kills
//! before, else 13; 0 (nothing charged) for no kill.
int32_t ChargeUnclaimedKills(CareerRecord& career, int32_t kills);

//! Adds each of the hunt's offence counters to its career total and clears it.
void MoveOffencesToCareer(CareerRecord& career);

//! Keeps the best trophy of every species: a trophy of the hunt with a higher total replaces
//! the species' record (the first such in the hunt's order); a species without a record gets
//! the hunt's best of it appended. Returns the number of species that found no room.
int32_t KeepBestTrophies(CareerRecord& career);

//! Enters the hunt's trophies, in order, into their species' lists under the hunter's name;
//! places gets each trophy's place (list × 10 + place, -1 none) and must hold trophyCount
//! entries. Trophies of species without a list of their own take no place.
void EnterTrophyScores(const CareerRecord& career, ScoreTable& table, int32_t now, std::span<int32_t> places);

//! A successful mission raises the current mission's best difficulty to difficulty + 1 (only
//! for missions 0 to 25, the ones the record holds) and recounts the missions completed.
void RecordMissionSuccess(CareerRecord& career);

//! The campaign's end: 10 penalty points or negative cash stop it (the continue byte is
//! cleared). True when the campaign total is to be entered: the last area, under 10 points,
//! cash not negative and every tag filled.
bool JudgeCampaignEnd(CareerRecord& career, bool allTagsFilled);
