#pragma once

#include <memory>
#include <vector>

namespace audio
{

class Listener;
class Output;
class PositionalVoice;

//! How a provider places its voices.
enum class ProviderKind
{
    StereoPan, //!< the layer pans and attenuates by position itself: works on any output
    Spatial,   //!< the mixer's own 3D placement
    Hrtf,      //!< the mixer's 3D placement through head-related transfer functions
};

//! One way of playing positional sound. A provider is opened before its listener and
//! voices exist; one provider of an output is open at a time.
class Provider
{
public:
    ~Provider();
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    //! The provider's fixed name (kept in settings files, so never the device's name).
    const char* Name() const;
    ProviderKind Kind() const { return kind; }
    //! Text attributes: "Name". False for any other.
    bool TextAttribute(const char* attribute, const char** value) const;
    //! Integer attributes: "Maximum supported samples". False for any other.
    bool IntAttribute(const char* attribute, int* value) const;

    //! False, with LastError set, when it cannot be used now (another provider is open,
    //! or the mixer refuses its mode). Opening an open provider again counts once more.
    bool Open();
    //! Undoes one Open; the last one frees its voices and listener.
    void Close();
    bool IsOpen() const { return opens > 0; }

    //! The listener of an open provider (null when closed); the same object each time.
    Listener* OpenListener();
    void CloseListener();

    //! A new positional voice, finished until its first start. Null, with LastError set,
    //! when the provider is closed or has no voice left.
    PositionalVoice* AllocateVoice();
    void FreeVoice(PositionalVoice* voice);
    //! Voices of this provider that are playing.
    int ActiveVoiceCount();

private:
    friend class Output;
    friend class Listener;
    friend class PositionalVoice;

    Provider(Output& output, ProviderKind kind);
    void PlaceAll();

    Output& output;
    ProviderKind kind;
    int opens = 0;
    std::unique_ptr<Listener> listener;
    std::vector<std::unique_ptr<PositionalVoice>> voices;
    // The listener as the engine gives it (left-handed, y up).
    float position[3] = {0.0f, 0.0f, 0.0f};
    float facing[3] = {0.0f, 0.0f, 1.0f};
    float up[3] = {0.0f, 1.0f, 0.0f};
};

} // namespace audio
