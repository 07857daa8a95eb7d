// The movie player on outside movie files: open, prepare every picture stream into a
// bitmap, and a few updates on the device clock and on the sound of a silent output.
#include "game/platform/AVIPlayer.h"
#include "sound/AudioTestOutput.h"
#include "sound/SoundSystem.h"
#include "support/RecordingDevice.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
//! The file the input is written to: the player reads movies by path. Removed at exit.
char inputPath[] = "/tmp/movie_file-XXXXXX";

const char* InputPath()
{
    static const bool made = []()
    {
        const int file = mkstemp(inputPath);
        if (file < 0)
            return false;
        close(file);
        std::atexit([]() { std::remove(inputPath); });
        return true;
    }();
    return made ? inputPath : nullptr;
}

struct Harness
{
    SilentPolicy silent;
    SoundSystem sounds;
    RecordingDevice device;
    Harness() { sounds.Create(1, 16, 22050, "."); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness harness;
    const char* path = InputPath();
    FILE* file = path != nullptr ? std::fopen(path, "wb") : nullptr;
    if (file == nullptr)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);

    AVIPlayer player;
    if (player.Open(path, &harness.sounds, 0) != 0)
        return 0;
    qBitmap* bitmaps[AVIPlayer::kMaxStreams] = {};
    for (int32_t stream = 0; stream < player.videoCount; ++stream)
    {
        harness.device.CreateBitmap(&bitmaps[stream]);
        bitmaps[stream]->Create("frame", 24, 16, stream % 2 == 0 ? 1 : 4, 0);
        player.Prepare(stream, bitmaps[stream]);
    }
    for (int step = 0; step < 12; ++step)
    {
        for (int32_t stream = 0; stream < player.videoCount; ++stream)
            player.Update(stream, &harness.device, bitmaps[stream], step % 3 == 0);
        harness.device.time += 100;
        if (harness.sounds.digitalDriver != nullptr)
            harness.sounds.digitalDriver->RenderSilently(2205);
    }
    player.Close();
    for (qBitmap* bitmap : bitmaps)
        if (bitmap != nullptr)
            bitmap->Release();
    return 0;
}
