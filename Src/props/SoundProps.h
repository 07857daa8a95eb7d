#pragma once

// Sound properties: a looping sound near the camera (SOUNDLOOP), a sound played again after
// random pauses (SOUNDRAND) and a loop that plays while the viewer moves close to the object
// (SOUNDPROX). Each owns one Sound3D on the sound system the host hands to PropSoundSystem.

#include "props/PropHook.h"
#include "props/qTerrainProp.h"
#include "sound/Sound3D.h"

#include <cstdint>
#include <memory>

class SoundSystem;

//! The sound system the sound properties play through, set once by the host before an area
//! loads. While it is null no sound property is made.
extern SoundSystem* PropSoundSystem;

//! Shows text in a message box titled caption, with an OK button and no owner window: how a
//! sound that does not load is reported while qTerrain::EditorMode is set. The editor points
//! it at its own message box; while it is null the text goes to the renderer's log.
extern void (*PropMessageBox)(const char* text, const char* caption);

//! SOUNDLOOP file minDistance maxDistance [dayVolume [nightVolume]]: an endless loop at the
//! object while the terrain's camera is within maxDistance.
class SoundLoopProp : public qTerrainProp
{
public:
    std::unique_ptr<Sound3D> sound;
    int32_t playId = -1;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    // Read from the line; the samples play at the sound's own volume.
    int32_t dayVolume = 100;
    int32_t nightVolume = 0;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    void PROP_HOOK(Update)(qTerrainObject* object, float frameTime) override;
    void Detach(qTerrainObject* object) override;
    int Flags() override
    {
        return kPropUpdate;
    }
};

//! SOUNDRAND file minDistance maxDistance minPause maxPause [value [value [minRate [maxRate
//! [dayVolume [nightVolume]]]]]]: a sound played once after each random pause (counted from
//! the previous start) while the terrain's camera is within maxDistance, at a random rate
//! when the two rates differ.
class SoundRandProp : public qTerrainProp
{
public:
    std::unique_ptr<Sound3D> sound;
    int32_t playId = -1;
    //! Seconds until the next start.
    float countdown = 0.0f;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    //! Seconds.
    int32_t minPause = 0;
    int32_t maxPause = 0;
    //! Read from the line and not used.
    int32_t values[2] = {1, 1};
    int32_t dayVolume = 100;
    int32_t nightVolume = 0;
    //! Samples per second.
    int32_t minRate = 22050;
    int32_t maxRate = 22050;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    void PROP_HOOK(Update)(qTerrainObject* object, float frameTime) override;
    void Detach(qTerrainObject* object) override;
    int Flags() override
    {
        return kPropUpdate;
    }

private:
    //! The next pause: from the smaller bound up to, not including, the larger; the bound
    //! itself when both are equal.
    float DrawPause() const;
};

//! SOUNDPROX file [radius]: a sound that plays in the frames in which the viewer moves within
//! radius × the object's scale. In the editor it is a positional loop that stops the frame
//! the viewer stands still or leaves; in the game it plays once per trigger at the viewer
//! and is never cut short.
class SoundProxProp : public qTerrainProp
{
public:
    qTerrainObject* object = nullptr;
    std::unique_ptr<Sound3D> sound;
    int32_t playId = -1;
    //! The reach of the trigger before the object's scale.
    float radius = 0.0f;

    //! The viewer's position (three floats), set by the host; null switches the property off.
    static float* ViewerPosition;
    static float lastViewerPosition[3];
    static bool viewerMoved;
    //! Device frame number of the last check; -1 before the first.
    static int32_t lastFrame;
#if defined(TESK_BUILD_GAME)
    //! Set in the frame's near updates while the viewer is within some proximity sound's
    //! reach (the hunt counts it as noise); cleared when the next frame's checks begin.
    static uint8_t inRange;
#endif

    static qTerrainProp* Create();
    int Init(qTerrainObject* owner, char* line) override;
    void PROP_HOOK(NearUpdate)(qTerrainObject* owner, float frameTime) override;
    void Detach(qTerrainObject* owner) override;
    int Flags() override
    {
        return kPropNearUpdate;
    }
};
