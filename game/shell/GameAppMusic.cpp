/*
 * Plays one menu track at a time from a fixed table; a new track needs StopMusic first, since
 * PlayMusic leaves a running one alone.
 */
#include "game/shell/GameApp.h"

#include "game/platform/SoundStream.h"

#include <iterator>

namespace
{
struct MenuMusic
{
    const char* file;
    int volume;
};

constexpr MenuMusic kMenuMusic[] = {
    {"Sound/menu1.mp3", 100},
    {"Sound/menu2.mp3", 60},
    {"Sound/troom.mp3", 100},
};
} // namespace

void GameApp::PlayMusic(int32_t number)
{
    if (settings.disableMusic != 0 || music != nullptr || number < 0 ||
        number >= static_cast<int32_t>(std::size(kMenuMusic)))
        return;
    auto* stream = new SoundStream;
    // A stream that did not open is dropped (sound.log says why); the menus go on silent.
    if (stream->Create(soundSystem, kMenuMusic[number].file) < 0)
    {
        delete stream;
        return;
    }
    stream->SetVolume(kMenuMusic[number].volume);
    stream->SetLoopCount(0);
    stream->Start();
    // Set only once the stream has opened and started, so a failed attempt leaves music null and a
    // later call can try again.
    music = stream;
}

void GameApp::StopMusic()
{
    if (music == nullptr)
        return;
    music->Pause();
    delete music;
    music = nullptr;
}
