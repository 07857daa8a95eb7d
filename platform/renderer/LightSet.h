#pragma once

#include "DrawState.h"

#include <cstdint>
#include <vector>

class GlLight;

// The lights that light the scene, in the order they began to: a light lights from its
// first Commit until it is switched off, and again once it is switched on. The device and
// its lights share it, so a light released after the device still finds it.
class LightSet
{
public:
    // The light's settings were taken over; one that was never switched starts lighting.
    void Committed(const GlLight* light, bool everSwitched);
    void Enable(const GlLight* light, bool on);

    // Writes the committed settings of the lights a draw is lit by, at most max of them,
    // and returns how many were written. When more are on than that, the directional
    // lights go first, in their order, then the point lights nearest the eye: the camera's
    // place in the world, found from the view matrix.
    int32_t Collect(DrawLight* out, int32_t max, const float view[16]) const;

private:
    std::vector<const GlLight*> lit_;
};
