#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

class SoundSystem;

//! Play-id arguments with a meaning of their own.
constexpr int kNoPlay = -1;             //!< no play (what a failed play returns)
constexpr int kStoredValueOnly = -1000; //!< a setter changes only the value stored for later plays
constexpr int kKeepStoredValue = -2000; //!< a play argument keeps the stored value

//! Base of every sound played through the sound system.
class Sound
{
public:
    Sound() = default;
    virtual ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    virtual int Create(SoundSystem* system, const char* fileName) = 0;
    virtual void Destroy() = 0;
    //! Holds a stream where it stands (SoundSystem::StopAll pauses every stream); a sample
    //! has nothing to hold.
    virtual void Pause() {}

    //! Formats the sound's last-error text and writes it to the sound system's log.
    void SetError(const char* format, ...) __attribute__((format(printf, 2, 3)));

    //! 0 2D sample, 1 positional sample, 2 stream.
    uint8_t type = 0;
    //! Heap text of kBoundedTextSize bytes, or null before the first error.
    char* lastError = nullptr;

    //! The sound system every sound uses; set by the sample classes' Create.
    static SoundSystem* soundSystem;
};

//! The id of the next play on a handle whose current id is current, among count handles:
//! handle i carries i, then i + count, i + 2 count, ... An id that would overflow starts
//! that handle's series again.
int NextPlayId(intptr_t current, int count);

//! The handle that carries playId now, or null: ids below the handle count (and the
//! sentinels) name no play, and an id is current only until its handle plays again.
template <class Handle> Handle* FindPlayHandle(const std::vector<Handle*>& handles, int count, int playId)
{
    if (count <= 0 || playId < count || static_cast<size_t>(count) > handles.size())
        return nullptr;
    Handle* handle = handles[playId % count];
    return handle->UserWord(0) == playId ? handle : nullptr;
}
