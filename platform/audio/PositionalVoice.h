#pragma once

#include "platform/audio/Voice.h"

namespace audio
{

class Provider;
class SoundImage;

//! A voice placed in space, heard through its provider's listener. Positions, velocities
//! and axes are in the engine's coordinates (left-handed, y up).
class PositionalVoice : public Voice
{
public:
    //! Makes the image the sample to play, folded to one channel. False, with LastError
    //! set, when the image does not decode.
    bool SetData(SoundImage& image);

    //! Angles in degrees (360: no cone) and the volume outside the outer cone (0 to 127).
    void SetCone(float innerAngle, float outerAngle, int outerVolume);
    //! Within minimum the voice plays at full volume; beyond, it falls off as
    //! minimum / distance, no further past maximum.
    void SetDistances(float maximum, float minimum);
    //! Kept with the voice; the mixer adds no environmental effects.
    void SetEffectsLevel(float level);
    void SetObstruction(float obstruction);
    void SetOcclusion(float occlusion);
    void SetOrientation(float facingX, float facingY, float facingZ, float upX, float upY, float upZ);
    void SetPosition(float x, float y, float z);
    void SetVelocity(float x, float y, float z);

protected:
    void Place() override;

private:
    friend class Provider;
    PositionalVoice(Provider& provider, Output& output, unsigned source);
    //! Gain of the cone towards the listener, 1 without a cone.
    float ConeGain(const float* toListener) const;

    Provider& provider;
    float innerAngle = 360.0f;
    float outerAngle = 360.0f;
    int outerVolume = 127;
    float maxDistance = 200.0f;
    float minDistance = 1.0f;
    float effectsLevel = 0.0f;
    float obstruction = 0.0f;
    float occlusion = 0.0f;
    float facing[3] = {0.0f, 0.0f, 1.0f};
    float up[3] = {0.0f, 1.0f, 0.0f};
    float position[3] = {0.0f, 0.0f, 0.0f};
    float velocity[3] = {0.0f, 0.0f, 0.0f};
};

} // namespace audio
