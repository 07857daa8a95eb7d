#pragma once

namespace audio
{

class Provider;

//! The hearer of a provider's positional voices, in the engine's coordinates: left-handed,
//! y up, looking along the facing axis.
class Listener
{
public:
    void SetPosition(float x, float y, float z);
    void SetOrientation(float facingX, float facingY, float facingZ, float upX, float upY, float upZ);

private:
    friend class Provider;
    explicit Listener(Provider& provider) : provider(provider) {}

    Provider& provider;
};

} // namespace audio
