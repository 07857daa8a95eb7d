#pragma once

#include "DrawState.h"

#include <cstdint>
#include <vector>

class GlLight;

// The lights that are switched on, in the order they were switched on. The device and
// its lights share it, so a light released after the device still finds it.
class LightSet
{
public:
    void Enable(const GlLight* light, bool on);
    // Writes the committed settings of the first lights switched on, at most max of them;
    // returns how many were written.
    int32_t Collect(DrawLight* out, int32_t max) const;

private:
    std::vector<const GlLight*> enabled_;
};
