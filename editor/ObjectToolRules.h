#pragma once

#include "core/Matrix3.h"

#include <cstdint>
#include <string>
#include <vector>

class Random;

// What the Object page's commands on placed objects decide, apart from the windows and the
// terrain: Trim Object's picks and the rotation and scale the reset commands give.

//! Trim Object's amount as the edit gives it: the leading integer (after blanks and a
//! sign), 0 when there is none.
int32_t ReadTrimAmount(const std::string& text);

//! The refusal of an amount below 2, or empty when it trims.
std::string TrimAmountRefusal(int32_t amount);

//! Trim Object: of the objects in list order, given by their types, the positions of those
//! it removes: counting only objects of the type, every amount-th one (amount 2 or more).
std::vector<size_t> TrimmedObjects(const std::vector<int32_t>& types, int32_t type, int32_t amount);

//! Reset Rotations for one object: unrotated, then a random heading with randomRotate (one
//! draw), then the heading of degrees with setRotation, which wins.
Matrix3 ResetRotation(bool randomRotate, bool setRotation, float degrees, Random& random);

//! Reset Scales for one object: 1, or with randomScale a draw between the percentages.
float ResetScale(bool randomScale, int32_t minPercent, int32_t maxPercent, Random& random);
