#include "game/platform/Sound2D.h"

#include "platform/audio/PannedVoice.h"
#include "platform/audio/SoundImage.h"
#include "platform/audio/Voice.h"
#include "sound/CuedSoundData.h"
#include "sound/SoundFileData.h"
#include "sound/SoundSystem.h"

namespace
{
//! Prepares the handle to play the settings' file with the settings; false when the file
//! does not decode.
bool LoadOnHandle(audio::PannedVoice& handle, const Cued_Sound2D_Data& settings)
{
    handle.Init();
    if (settings.file == nullptr || settings.file->data == nullptr ||
        !handle.SetNamedData(settings.file->name, *settings.file->data))
        return false;
    handle.SetVolume(settings.volume);
    handle.SetLoopCount(settings.loopCount);
    handle.SetPan(settings.pan);
    handle.SetPlaybackRate(settings.rate);
    handle.SetReverb(settings.reverbRoom, settings.reverbLevel, settings.reverbTime);
    if (settings.loopStart != -1)
        handle.SetLoopBlock(settings.loopStart, settings.loopEnd);
    return true;
}

void DeleteEntry(qList<Cued_Sound2D_Data>& list, qListNode<Cued_Sound2D_Data>* node)
{
    delete node->item;
    list.Unlink(node);
}

void DeleteChain(qList<Cued_Sound2D_Data>& list)
{
    while (list.head != nullptr)
        DeleteEntry(list, list.head);
}

//! Starts the chain's tail entry on the handle, under the play id the handle carries; an
//! entry whose file does not decode is dropped and the next one tried.
void PlayQueued(audio::PannedVoice& handle, qList<Cued_Sound2D_Data>& list)
{
    while (list.tail != nullptr)
    {
        if (LoadOnHandle(handle, *list.tail->item))
        {
            handle.SetEndNotice(&Sound2D::OnSampleEnd);
            handle.Start();
            return;
        }
        DeleteEntry(list, list.tail);
    }
}

//! The handle's index among the system's 2D handles, taken from its play id.
int HandleIndex(const SoundSystem& system, const audio::PannedVoice& handle)
{
    return static_cast<int>(handle.UserWord(0) % system.handle2DCount);
}

bool Enabled(const SoundSystem* system)
{
    return system != nullptr && system->enabled && system->handle2DCount > 0 && system->cueLists2D;
}
} // namespace

Sound2D::Sound2D()
{
    type = 0;
}

Sound2D::~Sound2D()
{
    Destroy();
}

bool Sound2D::Usable() const
{
    return file != nullptr && Enabled(soundSystem);
}

Cued_Sound2D_Data Sound2D::Settings() const
{
    Cued_Sound2D_Data settings;
    settings.owner = this;
    settings.file = file;
    settings.loopStart = loopStart;
    settings.loopEnd = loopEnd;
    settings.loopCount = loopCount;
    settings.pan = pan;
    settings.rate = rate;
    settings.reverbRoom = reverbRoom;
    settings.reverbLevel = reverbLevel;
    settings.reverbTime = reverbTime;
    settings.volume = volume;
    return settings;
}

int Sound2D::Create(SoundSystem* system, const char* fileName)
{
    // Created once already: let go of that first, or the sound would sit in the list twice
    // and keep its old file for ever.
    if (file != nullptr)
        Destroy();
    soundSystem = system;
    if (system == nullptr || !system->enabled)
        return 0;
    rate = system->rate;
    file = AttachSoundFile(*this, system->sounds, "Sound2D", fileName);
    if (file == nullptr)
        return -1;
    // A file recorded at another rate than the output's would otherwise play at the wrong
    // speed and pitch.
    if (int own = file->data->SampleRate())
        rate = own;
    system->sounds.AddHead(this);
    return 0;
}

void Sound2D::Destroy()
{
    if (file != nullptr)
    {
        if (SoundSystem* system = soundSystem; Enabled(system))
        {
            system->sounds.Remove(this);
            for (int i = 0; i < system->handle2DCount; ++i)
            {
                audio::PannedVoice& handle = *system->handles2D[i];
                qList<Cued_Sound2D_Data>& chain = system->cueLists2D[i];
                if (handle.UserWord(1) == reinterpret_cast<intptr_t>(this))
                {
                    // Its own plays end with everything queued behind them.
                    handle.End();
                    handle.SetUserWord(1, 0);
                    DeleteChain(chain);
                    continue;
                }
                // Its entries in other chains go, so that none plays from a file that is freed.
                const bool playingOwn = chain.tail != nullptr && chain.tail->item->owner == this;
                for (qListNode<Cued_Sound2D_Data>* node = chain.head; node != nullptr;)
                {
                    qListNode<Cued_Sound2D_Data>* next = node->next;
                    if (node->item->owner == this)
                        DeleteEntry(chain, node);
                    node = next;
                }
                if (playingOwn)
                {
                    handle.End();
                    PlayQueued(handle, chain);
                }
            }
        }
        else if (soundSystem != nullptr)
            soundSystem->sounds.Remove(this);
        ReleaseSoundFile(file);
        file = nullptr;
    }
    delete[] lastError;
    lastError = nullptr;
}

int Sound2D::Play(int newVolume, int newLoopCount)
{
    if (!Usable())
        return kNoPlay;
    SoundSystem& system = *soundSystem;
    audio::PannedVoice* handle = nullptr;
    for (int i = 0; i < system.handle2DCount && handle == nullptr; ++i)
        if (system.handles2D[i]->Status() == audio::kVoiceDone && system.cueLists2D[i].count == 0)
            handle = system.handles2D[i];
    if (handle == nullptr)
    {
        SetError("ERROR: Sound2D::Play - No sample handles available");
        return kNoPlay;
    }
    Cued_Sound2D_Data settings = Settings();
    if (newVolume != kKeepStoredValue)
        settings.volume = newVolume;
    if (newLoopCount != kKeepStoredValue)
        settings.loopCount = newLoopCount;
    if (!LoadOnHandle(*handle, settings))
    {
        SetError("ERROR: Sound2D::Play - No ASI provider available for file type");
        return kNoPlay;
    }
    volume = settings.volume;
    loopCount = settings.loopCount;
    // A plain play is no chain: nothing follows it.
    handle->SetEndNotice(nullptr);
    const int playId = NextPlayId(handle->UserWord(0), system.handle2DCount);
    handle->SetUserWord(0, playId);
    handle->SetUserWord(1, reinterpret_cast<intptr_t>(this));
    handle->Start();
    return playId;
}

int Sound2D::Cue(int playId)
{
    if (!Usable())
        return kNoPlay;
    SoundSystem& system = *soundSystem;
    int chain = playId;
    if (playId == kNewChain)
        chain = Play(kKeepStoredValue, kKeepStoredValue);
    else
    {
        if (playId < system.handle2DCount)
            return kNoPlay;
        // A play that ended, or a plain play, cannot be extended: a new chain starts now.
        if (!IsPlaying(playId) || system.cueLists2D[playId % system.handle2DCount].count == 0)
            chain = Play(kKeepStoredValue, kKeepStoredValue);
    }
    if (chain < 0)
        return kNoPlay;
    const int index = chain % system.handle2DCount;
    system.cueLists2D[index].AddHead(new Cued_Sound2D_Data(Settings()));
    system.handles2D[index]->SetEndNotice(&OnSampleEnd);
    return chain;
}

void Sound2D::OnSampleEnd(audio::PannedVoice* handle)
{
    SoundSystem* system = soundSystem;
    if (handle == nullptr || !Enabled(system))
        return;
    qList<Cued_Sound2D_Data>& chain = system->cueLists2D[HandleIndex(*system, *handle)];
    if (chain.tail == nullptr)
        return; // a plain play ended
    DeleteEntry(chain, chain.tail);
    PlayQueued(*handle, chain);
}

audio::PannedVoice* Sound2D::FindHandle(int playId)
{
    if (!Enabled(soundSystem))
        return nullptr;
    return FindPlayHandle(soundSystem->handles2D, soundSystem->handle2DCount, playId);
}

void Sound2D::Stop(int playId)
{
    if (audio::PannedVoice* handle = FindHandle(playId))
    {
        // An ended play sends no end notice, so its queued plays would hold the handle for ever.
        handle->End();
        DeleteChain(soundSystem->cueLists2D[HandleIndex(*soundSystem, *handle)]);
    }
}

bool Sound2D::IsPlaying(int playId)
{
    audio::PannedVoice* handle = FindHandle(playId);
    return handle != nullptr && handle->Status() == audio::kVoicePlaying;
}

void Sound2D::SetLoopCount(int count, int playId)
{
    Set(loopCount, count, playId, &audio::Voice::SetLoopCount);
}

void Sound2D::SetPan(int value, int playId)
{
    Set(pan, value, playId, &audio::PannedVoice::SetPan);
}

void Sound2D::SetPlaybackRate(int value, int playId)
{
    Set(rate, value, playId, &audio::Voice::SetPlaybackRate);
}

void Sound2D::SetVolume(int value, int playId)
{
    Set(volume, value, playId, &audio::Voice::SetVolume);
}

void Sound2D::Set(int32_t& stored, int value, int playId, void (audio::PannedVoice::*apply)(int))
{
    if (!Enabled(soundSystem))
        return;
    stored = value;
    if (audio::PannedVoice* handle = playId != kStoredValueOnly ? FindHandle(playId) : nullptr)
        (handle->*apply)(value);
}
