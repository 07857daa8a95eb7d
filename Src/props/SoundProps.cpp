#include "props/SoundProps.h"

#include "core/Random.h"
#include "core/TeskError.h"
#include "model/qVisual.h"
#include "props/PropLineWords.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "render/qMesh.h"
#include "terrain/qTerrainDB.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

SoundSystem* PropSoundSystem = nullptr;
void (*PropMessageBox)(const char* text, const char* caption) = nullptr;

float* SoundProxProp::ViewerPosition = nullptr;
float SoundProxProp::lastViewerPosition[3] = {0.0f, 0.0f, 0.0f};
bool SoundProxProp::viewerMoved = false;
int32_t SoundProxProp::lastFrame = -1;
#if defined(TESK_BUILD_GAME)
uint8_t SoundProxProp::inRange = 0;
#endif

namespace
{
enum class FailureLog
{
    None,
    RendererLog,
};

//! Makes the property's sound from the file. 0 when it loaded (a silent system loads
//! nothing and succeeds); kPropReject when it did not and the editor reports it in a
//! message box; otherwise throws TeskError, after writing the text to the renderer's log
//! when asked to.
int LoadSound(std::unique_ptr<Sound3D>& sound, const char* file, FailureLog log)
{
    sound = std::make_unique<Sound3D>();
    if (sound->Create(PropSoundSystem, file) == 0)
        return 0;
    const TeskError error("Can't load %s: %s", file, sound->lastError != nullptr ? sound->lastError : "");
    sound.reset();
    if (qTerrain::EditorMode)
    {
        if (PropMessageBox != nullptr)
            PropMessageBox(error.what(), "Error");
        else if (qTerrain::device != nullptr)
            qTerrain::device->DebugLog("%s", error.what());
        return kPropReject;
    }
    if (log == FailureLog::RendererLog && qTerrain::device != nullptr)
        qTerrain::device->DebugLog("%s", error.what());
    throw error;
}

//! The start of every sound property's Init: kPropDiscard without a sound system,
//! kPropReject when the sound of word 1 does not load in the editor, 0 when it is ready.
int MakeSound(const PropLineWords& words, std::unique_ptr<Sound3D>& sound, FailureLog log)
{
    if (PropSoundSystem == nullptr)
        return kPropDiscard;
    // A line without a file names none: it fails to load like a missing one.
    return LoadSound(sound, words.Word(1) != nullptr ? words.Word(1) : "", log);
}

//! Stops the play the property holds, if any, and lets the sound go.
void FreeSound(std::unique_ptr<Sound3D>& sound, int32_t& playId)
{
    if (sound != nullptr && playId != kNoPlay)
        sound->Stop(playId);
    playId = kNoPlay;
    sound.reset();
}

//! Whether the play stands finished: neither playing nor held (it ended, or its handle
//! now carries another play).
bool Finished(Sound3D& sound, int32_t playId)
{
    return !sound.IsPlaying(playId) && !sound.IsStopped(playId);
}

Vector3 InstancePosition(const qTerrainObject* object)
{
    return Vector3(object->instance->x, object->instance->y, object->instance->z);
}

float SquaredDistance(const Vector3& a, const Vector3& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

//! Squared distance from the object to the world position of the terrain's camera; the
//! largest float when there is no camera to hear from.
float SquaredCameraDistance(const qTerrainObject* object)
{
    const qTerrain* terrain = qTerrainObject::terrain;
    if (terrain == nullptr || terrain->camera == nullptr)
        return HUGE_VALF;
    const Matrix4& world = terrain->camera->world;
    return SquaredDistance(InstancePosition(object), Vector3(world.m[12], world.m[13], world.m[14]));
}

//! A draw from lo up to, not including, hi (lo when they are equal), whichever order the
//! two bounds come in.
int64_t DrawBetween(int32_t a, int32_t b)
{
    const int64_t lo = std::min(a, b);
    const int64_t span = static_cast<int64_t>(std::max(a, b)) - lo;
    return span == 0 ? lo : lo + Rand() % span;
}
} // namespace

// ---- SOUNDLOOP ----

qTerrainProp* SoundLoopProp::Create()
{
    return Make<SoundLoopProp>(&Create);
}

int SoundLoopProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    if (const int refused = MakeSound(words, sound, FailureLog::RendererLog))
        return refused;
    minDistance = words.Float(2, 0.0f);
    maxDistance = words.Float(3, 0.0f);
    dayVolume = words.Int(4, 100);
    nightVolume = words.Int(5, 0);
    playId = kNoPlay;
    return kPropUpdate;
}

void SoundLoopProp::PROP_HOOK(Update)(qTerrainObject* object, float frameTime)
{
    if (sound == nullptr)
        return;
    if (SquaredCameraDistance(object) > maxDistance * maxDistance)
    {
        if (playId != kNoPlay)
            sound->Stop(playId);
        playId = kNoPlay;
        return;
    }
    const Vector3 at = InstancePosition(object);
    if (playId == kNoPlay)
    {
        sound->SetDistances(maxDistance, minDistance, kStoredValueOnly);
        sound->SetLoopCount(0, kStoredValueOnly);
        sound->SetPosition(at.x, at.y, at.z, kStoredValueOnly);
        playId = sound->Play(kKeepStoredValue, kKeepStoredValue);
    }
    else if (playId >= 0)
    {
        sound->SetPosition(at.x, at.y, at.z, playId);
        if (Finished(*sound, playId))
            playId = sound->Play(kKeepStoredValue, kKeepStoredValue);
    }
}

void SoundLoopProp::Detach(qTerrainObject* object)
{
    FreeSound(sound, playId);
}

// ---- SOUNDRAND ----

qTerrainProp* SoundRandProp::Create()
{
    return Make<SoundRandProp>(&Create);
}

float SoundRandProp::DrawPause() const
{
    return static_cast<float>(DrawBetween(minPause, maxPause));
}

int SoundRandProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    if (const int refused = MakeSound(words, sound, FailureLog::None))
        return refused;
    minDistance = words.Float(2, 0.0f);
    maxDistance = words.Float(3, 0.0f);
    minPause = words.Int(4, 0);
    maxPause = words.Int(5, 0);
    values[0] = words.Int(6, 1);
    values[1] = words.Int(7, 1);
    minRate = words.Int(8, 22050);
    maxRate = words.Int(9, 22050);
    dayVolume = words.Int(10, 100);
    nightVolume = words.Int(11, 0);
    playId = kNoPlay;
    countdown = DrawPause();
    return kPropUpdate;
}

void SoundRandProp::PROP_HOOK(Update)(qTerrainObject* object, float frameTime)
{
    if (sound == nullptr)
        return;
    if (SquaredCameraDistance(object) > maxDistance * maxDistance)
    {
        if (playId != kNoPlay)
        {
            sound->Stop(playId);
            playId = kNoPlay;
            countdown = DrawPause();
        }
        return;
    }
    countdown -= frameTime;
    if (playId != kNoPlay && Finished(*sound, playId))
    {
        sound->Stop(playId);
        playId = kNoPlay;
    }
    const Vector3 at = InstancePosition(object);
    if (countdown > 0.0f || playId != kNoPlay)
    {
        if (playId != kNoPlay)
            sound->SetPosition(at.x, at.y, at.z, playId);
        return;
    }
    sound->SetDistances(maxDistance, minDistance, kStoredValueOnly);
    sound->SetPosition(at.x, at.y, at.z, kStoredValueOnly);
    if (minRate != maxRate)
        sound->SetPlaybackRate(static_cast<int>(DrawBetween(minRate, maxRate)), kStoredValueOnly);
    // The sound's own loop count: once.
    playId = sound->Play(kKeepStoredValue, kKeepStoredValue);
    countdown = DrawPause();
}

void SoundRandProp::Detach(qTerrainObject* object)
{
    FreeSound(sound, playId);
}

// ---- SOUNDPROX ----

qTerrainProp* SoundProxProp::Create()
{
    return Make<SoundProxProp>(&Create);
}

int SoundProxProp::Init(qTerrainObject* owner, char* line)
{
    const PropLineWords words(line);
    if (const int refused = MakeSound(words, sound, FailureLog::None))
        return refused;
#if defined(TESK_BUILD_GAME)
    // The game's line always gives the reach.
    radius = words.Float(2, 0.0f);
#else
    sound->SetLoopCount(0, kStoredValueOnly);
    sound->SetDistances(300.0f, 20.0f, kStoredValueOnly);
    radius = 0.0f;
    if (words.Word(2) != nullptr)
        radius = words.Float(2, 0.0f);
    else if (const qTerrainDB* record = owner->GetEntry())
    {
        const qVisual* part = record->GetPart();
        if (part != nullptr && part->mesh != nullptr)
            radius = part->mesh->GetRadius();
    }
#endif
    playId = kNoPlay;
    object = owner;
    return kPropNearUpdate;
}

void SoundProxProp::PROP_HOOK(NearUpdate)(qTerrainObject* owner, float frameTime)
{
    if (ViewerPosition == nullptr || sound == nullptr)
        return;
    const int32_t frame = qTerrain::device != nullptr ? qTerrain::device->GetFrameCount() : 0;
    // The viewer is looked at once per frame, however many proximity sounds there are.
    if (frame != lastFrame)
    {
        viewerMoved = false;
        for (int axis = 0; axis < 3; ++axis)
            if (std::fabs(ViewerPosition[axis] - lastViewerPosition[axis]) > 0.01f)
                viewerMoved = true;
        std::copy(ViewerPosition, ViewerPosition + 3, lastViewerPosition);
#if defined(TESK_BUILD_GAME)
        inRange = 0;
#endif
    }
    const Vector3 at = InstancePosition(owner);
    const Vector3 viewer(ViewerPosition[0], ViewerPosition[1], ViewerPosition[2]);
    const float reach = radius * owner->instance->scale;
    const bool inside = SquaredDistance(at, viewer) <= reach * reach;
#if defined(TESK_BUILD_GAME)
    if (inside)
        inRange = 1;
    if (inside && viewerMoved)
    {
        // Heard where the viewer is: a sound of its own surroundings, not of a place.
        if (playId == kNoPlay)
            playId = sound->Play(100, 1);
        else if (!sound->IsPlaying(playId))
            playId = sound->Play(kKeepStoredValue, kKeepStoredValue);
        sound->SetPosition(viewer.x, viewer.y, viewer.z, playId);
    }
    else if (playId != kNoPlay && sound->IsPlaying(playId))
        sound->SetPosition(viewer.x, viewer.y, viewer.z, playId);
#else
    if (inside && viewerMoved)
    {
        if (playId == kNoPlay || !sound->IsPlaying(playId))
            playId = sound->Play(kKeepStoredValue, kKeepStoredValue);
        sound->SetPosition(at.x, at.y, at.z, playId);
    }
    else
    {
        if (playId != kNoPlay)
            sound->Stop(playId);
        playId = kNoPlay;
    }
#endif
    lastFrame = frame;
}

void SoundProxProp::Detach(qTerrainObject* owner)
{
    FreeSound(sound, playId);
    object = nullptr;
}
