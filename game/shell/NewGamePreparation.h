#pragma once

#include <cstdint>
#include <string>

struct CareerRecord;

//! The dollars a new game starts with at the difficulty: Easy 1500, Medium 750, Hard 0; a
//! difficulty that names none of them (a damaged profile) starts with nothing.
int32_t StartCash(int32_t difficulty);

//! Prepares the hunter's record for a new game: a quick hunt, or a campaign, fresh (from its
//! first area, clearing what the last campaign left) or going on to its next area (keeping
//! cash, equipment, sighting and best scores). With autoSightGuns every gun starts sighted
//! in; otherwise each gun's hidden errors are drawn from the program's generator, from -10
//! to 10, horizontal first, and the gun is not sighted.
void PrepareNewGame(CareerRecord& record, bool campaign, bool freshCampaign, const std::string& hunterName,
                    bool autoSightGuns);
