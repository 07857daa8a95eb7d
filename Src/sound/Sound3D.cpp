/*
 * Plays a shared sound file on the 3D handles of the sound system. Create attaches the file and
 * enters the sound in the system's list; Play then takes a finished handle, copies the stored
 * settings to it and stamps it with a new play id and a pointer to this sound. Later calls find
 * the handle through that id, so a play whose handle has since been reused is not found. Destroy
 * uses the pointer instead, to end whatever still belongs to this sound before the file is
 * dropped.
 */
#include "sound/Sound3D.h"

#include "platform/audio/AudioError.h"
#include "platform/audio/PositionalVoice.h"
#include "platform/audio/SoundImage.h"
#include "sound/SoundFileData.h"
#include "sound/SoundSystem.h"

Sound3D::Sound3D()
{
    type = 1;
}

Sound3D::~Sound3D()
{
    Destroy();
}

bool Sound3D::Usable() const
{
    return file && soundSystem && soundSystem->enabled;
}

int Sound3D::Create(SoundSystem* system, const char* fileName)
{
    // Created once already: let go of that first, or the sound would sit in the list twice
    // and keep its old file for ever.
    if (file)
        Destroy();
    soundSystem = system;
    if (!system || !system->enabled)
        return 0;
    // The output's rate is the fallback for a file that reports a rate of 0.
    playbackRate = system->rate;

    SoundFileData* record = AttachSoundFile(*this, system->sounds, "Sound3D", fileName);
    if (!record)
        return -1;
    file = record;
    // A file recorded at another rate than the output's would otherwise play at the
    // wrong speed and pitch.
    if (int own = file->data->SampleRate())
        playbackRate = own;
    // The sound joins the list only with a file attached, because Destroy takes it out only when
    // file is set; a failed Create leaves nothing to remove.
    system->sounds.AddHead(this);
    return 0;
}

void Sound3D::Destroy()
{
    if (file)
    {
        if (SoundSystem* system = soundSystem)
        {
            system->sounds.Remove(this);
            // User word 1 names the sound that last played on a handle, so handles taken over by
            // another sound are left alone. This has to come before ReleaseSoundFile, which may
            // free the data these handles were given.
            for (audio::PositionalVoice* handle : system->handles3D)
                if (handle->UserWord(1) == reinterpret_cast<intptr_t>(this))
                {
                    handle->End();
                    // Without this, a later sound allocated at the same address would pass for the
                    // owner of the old play.
                    handle->SetUserWord(1, 0);
                }
        }
        ReleaseSoundFile(file);
        file = nullptr;
    }
    delete[] lastError;
    // The base destructor deletes lastError as well, so it must be null after this.
    lastError = nullptr;
}

int Sound3D::Play(int newVolume, int newLoopCount)
{
    if (!Usable())
        return kNoPlay;
    SoundSystem* system = soundSystem;
    audio::PositionalVoice* handle = nullptr;
    // The lowest handle that is finished and has an empty queue is taken; no running play is cut
    // off to make room, and finding none sets no error text.
    for (int i = 0; i < system->handle3DCount; ++i)
        if (system->handles3D[i]->Status() == audio::kVoiceDone && system->cueLists3D[i].count == 0)
        {
            handle = system->handles3D[i];
            break;
        }
    if (!handle)
        return kNoPlay;
    if (!handle->SetData(*file->data))
    {
        SetError("ERROR: Sound3D::Play - %s", audio::LastError());
        return kNoPlay;
    }
    // The arguments are stored only once the handle has accepted the data, so a failed play leaves
    // the stored settings as they were.
    if (newVolume != kKeepStoredValue)
        volume = newVolume;
    if (newLoopCount != kKeepStoredValue)
        loopCount = newLoopCount;
    handle->SetVolume(volume);
    handle->SetLoopCount(loopCount);
    // A start of -1 means that no loop block is set, and the handle is then not given one.
    if (loopBlockStart != -1)
        handle->SetLoopBlock(loopBlockStart, loopBlockEnd);
    handle->SetCone(coneInnerAngle, coneOuterAngle, coneOuterVolume);
    handle->SetDistances(maxDistance, minDistance);
    handle->SetEffectsLevel(effectsLevel);
    handle->SetObstruction(obstruction);
    handle->SetOcclusion(occlusion);
    handle->SetOrientation(facing[0], facing[1], facing[2], up[0], up[1], up[2]);
    handle->SetPlaybackRate(playbackRate);
    handle->SetPosition(position[0], position[1], position[2]);
    handle->SetVelocity(velocity[0], velocity[1], velocity[2]);

    // With 16 handles, handle 3 begins at id 3, so its first play gets 19 and the next 35. Both
    // leave 3 when divided by 16, which leads back to the handle, and once 35 is set the id 19 no
    // longer matches.
    int playId = NextPlayId(handle->UserWord(0), system->handle3DCount);
    handle->SetUserWord(0, playId);
    handle->SetUserWord(1, reinterpret_cast<intptr_t>(this));
    handle->Start();
    return playId;
}

audio::PositionalVoice* Sound3D::FindHandle(int playId)
{
    if (!Usable())
        return nullptr;
    return FindPlayHandle(soundSystem->handles3D, soundSystem->handle3DCount, playId);
}

void Sound3D::Stop(int playId)
{
    if (audio::PositionalVoice* handle = FindHandle(playId))
        handle->End();
}

int Sound3D::IsPlaying(int playId)
{
    audio::PositionalVoice* handle = FindHandle(playId);
    return handle && handle->Status() == audio::kVoicePlaying ? 1 : 0;
}

int Sound3D::IsStopped(int playId)
{
    audio::PositionalVoice* handle = FindHandle(playId);
    return handle && handle->Status() == audio::kVoiceStopped ? 1 : 0;
}

// The stored values change even when the id names no current play; only the call on the handle
// depends on finding one.
void Sound3D::SetDistances(float maximum, float minimum, int playId)
{
    if (!Usable())
        return;
    maxDistance = maximum;
    minDistance = minimum;
    if (audio::PositionalVoice* handle = playId != kStoredValueOnly ? FindHandle(playId) : nullptr)
        handle->SetDistances(maximum, minimum);
}

void Sound3D::SetLoopCount(int count, int playId)
{
    if (!Usable())
        return;
    loopCount = count;
    if (audio::PositionalVoice* handle = playId != kStoredValueOnly ? FindHandle(playId) : nullptr)
        handle->SetLoopCount(count);
}

void Sound3D::SetPlaybackRate(int rate, int playId)
{
    if (!Usable())
        return;
    playbackRate = rate;
    if (audio::PositionalVoice* handle = playId != kStoredValueOnly ? FindHandle(playId) : nullptr)
        handle->SetPlaybackRate(rate);
}

void Sound3D::SetPosition(float x, float y, float z, int playId)
{
    if (!Usable())
        return;
    position[0] = x;
    position[1] = y;
    position[2] = z;
    if (audio::PositionalVoice* handle = playId != kStoredValueOnly ? FindHandle(playId) : nullptr)
        handle->SetPosition(x, y, z);
}
