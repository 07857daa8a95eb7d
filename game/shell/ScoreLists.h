#pragma once

#include <cstdint>
#include <span>

class ScoreTable;
struct CareerRecord;

//! A place in the table as list × 10 + place; -1 for none.
constexpr int32_t kNoPlace = -1;

//! Whether trophies of the species id have a list of their own: ids 1 to 125. List 0 holds the
//! campaign totals, so the species with id 0 takes no place.
bool SpeciesHasScoreList(int32_t speciesId);

//! Enters a score into a list: the first place whose score is below it takes it, the places
//! from there on moving down one (the last dropping out). When an entry above that place
//! already has the same score and name, only its time becomes now and no place moves. Places
//! given earlier in the same list (list × 10 + place) move down with the entries; one moved
//! past the last place becomes -1. Returns the place taken as list × 10 + place, or -1 when
//! the score is not above the last place's (or the list does not exist).
int32_t EnterScore(ScoreTable& table, int32_t list, const char* name, int32_t weight, int32_t score, int32_t now,
                   std::span<int32_t> givenPlaces = {});

//! The sum of the career's positive best scores per species, held to the int32 range.
int32_t CampaignTotal(const CareerRecord& career);
//! The number of species with a positive best score.
int32_t ScoredSpeciesCount(const CareerRecord& career);
//! The campaign medal for that number of species: "None", "Copper", "Bronze", "Silver",
//! "Gold" or "Diamond".
const char* MedalName(int32_t scoredSpecies);
