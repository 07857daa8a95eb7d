/*
 * Writes the hearer's position and axes straight into the provider, which holds them, and calls
 * its PlaceAll after each change so that the new values are taken up.
 */
#include "platform/audio/Listener.h"

#include "platform/audio/PositionalVoice.h"
#include "platform/audio/Provider.h"

#include <algorithm>

namespace audio
{

void Listener::SetPosition(float x, float y, float z)
{
    provider.position[0] = x;
    provider.position[1] = y;
    provider.position[2] = z;
    provider.PlaceAll();
}

void Listener::SetOrientation(float facingX, float facingY, float facingZ, float upX, float upY, float upZ)
{
    const float f[3] = {facingX, facingY, facingZ};
    const float u[3] = {upX, upY, upZ};
    std::copy(f, f + 3, provider.facing);
    std::copy(u, u + 3, provider.up);
    provider.PlaceAll();
}

} // namespace audio
