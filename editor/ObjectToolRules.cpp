#include "ObjectToolRules.h"

#include "ObjectPlacement.h"

#include <cstdlib>

namespace
{
constexpr float kRadiansPerDegree = 0.017453292f;
} // namespace

int32_t ReadTrimAmount(const std::string& text)
{
    // strtol stops at the first character that is not part of the number, as the edit's
    // integer reading does; numbers beyond the int range end at its limits.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

std::string TrimAmountRefusal(int32_t amount)
{
    return amount > 1 ? std::string() : std::string("Trim amount must be 2 or greater");
}

std::vector<size_t> TrimmedObjects(const std::vector<int32_t>& types, int32_t type, int32_t amount)
{
    std::vector<size_t> removed;
    if (amount < 2)
        return removed;
    int32_t counted = 0;
    for (size_t k = 0; k < types.size(); ++k)
        if (types[k] == type && ++counted % amount == 0)
            removed.push_back(k);
    return removed;
}

Matrix3 ResetRotation(bool randomRotate, bool setRotation, float degrees, Random& random)
{
    Matrix3 rotation = IdentityMatrix3;
    if (randomRotate)
        rotation = HeadingMatrix(RandomHeading(random));
    if (setRotation)
        rotation = HeadingMatrix(degrees * kRadiansPerDegree);
    return rotation;
}

float ResetScale(bool randomScale, int32_t minPercent, int32_t maxPercent, Random& random)
{
    return randomScale ? RandomScale(random, minPercent, maxPercent) : 1.0f;
}
