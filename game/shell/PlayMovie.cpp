/*
 * Plays a chain of movies, with one player and one frame bitmap for each. SetMovies stores the
 * first path and queues the other names; Enter opens the player, Update decodes into the frame and
 * Draw copies that to the back buffer. Failures, skips and the last frame only set done, and
 * Update makes the actual change of screen. It sets this same screen again while names are queued,
 * so that Leave cleans up and takes the next name before Enter opens it.
 */
#include "game/shell/PlayMovie.h"

#include "game/platform/AVIPlayer.h"
#include "game/shell/GameApp.h"

#include <cstdarg>
#include <cstdio>
#include <new>

PlayMovie* gPlayMovie = nullptr;

PlayMovie::PlayMovie()
{
    click = 0;
}

PlayMovie::~PlayMovie()
{
    Unload();
}

void PlayMovie::Load()
{
    done = 0;
}

void PlayMovie::Unload()
{
    Leave();
}

int32_t PlayMovie::SetMovies(const char* first, ...)
{
    std::snprintf(moviePath, sizeof moviePath, "Movies/Transitions/%s", first != nullptr ? first : "");
    std::vector<std::string> names;
    va_list args;
    va_start(args, first);
    // An empty string or a null pointer must end the arguments, even after a single name. With
    // "A", "B", "C", "" the path is for A, the queue holds B and C, and the result is 2.
    for (const char* name = va_arg(args, const char*); name != nullptr && name[0] != '\0';
         name = va_arg(args, const char*))
        names.emplace_back(name);
    va_end(args);
    // Leave depends on this early return: it passes a pointer into queued, which must not be
    // replaced while the chain is running.
    if (names.empty())
        return 0;
    queued = std::move(names);
    queuedCount = static_cast<int32_t>(queued.size());
    queuedIndex = 0;
    return queuedCount;
}

int32_t PlayMovie::Enter()
{
    qDevice* device = gGameApp->device;
    done = 0;
    // Nothing to open: the next movie, or the next screen.
    if (moviePath[0] == '\0')
    {
        device->DebugLog("Warning: PlayMovie started w/o a specified video filename.");
        done = 1;
        return 0;
    }
    player.reset(new (std::nothrow) AVIPlayer);
    if (!player)
    {
        device->DebugLog("Warning: Unable to create the PlayMovie player.");
        done = 1;
        return 0;
    }
    char file[300];
    std::snprintf(file, sizeof file, "%s.avi", moviePath);
    int32_t code = player->Open(file, gGameApp->soundSystem, device->GetWindowHandle());
    if (code != AVIERR_OK)
    {
        device->DebugLog("Warning: PlayMovie error opening %s (%s)", file, AVIPlayer::ErrorName(code));
        done = 1;
        return 0;
    }
    const int32_t width = device->GetScreenWidth(), height = device->GetScreenHeight();
    device->CreateBitmap(&frame);
    if (frame->Create("PlayMovie Frame", width, height, device->GetBackBuffer()->GetFormat(), 0) < 0)
    {
        device->DebugLog("Warning: Couldn't create qBitmap video frame buffer for PlayMovie, size: %dx%d", width,
                         height);
        // Draw and Leave test frame for null, so a bitmap that was not created must not stay
        // behind.
        ReleaseFrame();
        done = 1;
        return 0;
    }
    code = player->Prepare(0, frame);
    if (code != AVIERR_OK)
    {
        device->DebugLog("Warning: PlayMovie error starting playback for %s (%s)", file, AVIPlayer::ErrorName(code));
        done = 1;
        return 0;
    }
    gGameApp->SetCursorImage(nullptr);
    return 0;
}

void PlayMovie::Update()
{
    if (!player)
        done = 1;
    if (!done)
    {
        const int32_t code = player->Update(0, gGameApp->device, frame, false);
        // Running out of frames is the normal end. A loop report lets the movie go on; other codes
        // are logged and end it.
        if (code == AVIPLAYERR_NOMOREFRAMES)
            done = 1;
        else if (code != AVIERR_OK && code != AVIPLAYERR_LOOPED)
        {
            gGameApp->device->DebugLog("Warning: PlayMovie video playback error, %s (%s)", moviePath,
                                       AVIPlayer::ErrorName(code));
            done = 1;
        }
        gGameApp->SetCursorImage(nullptr);
    }
    if (!done)
        return;
    // Leave takes the next queued name and Enter plays it.
    if (queuedIndex < queuedCount)
    {
        gGameApp->SetScreen(this);
        return;
    }
    // Emptied before the hand-over, so that Leave finds no further name and moviePath stays empty.
    queued.clear();
    queuedCount = queuedIndex = 0;
    gGameApp->SetScreen(nextScreen);
}

int32_t PlayMovie::Leave()
{
    moviePath[0] = '\0';
    done = 0;
    player.reset();
    ReleaseFrame();
    if (queuedIndex < queuedCount)
    {
        SetMovies(queued[queuedIndex].c_str(), "");
        ++queuedIndex;
    }
    // The destructor also comes here, through Unload, so the application may be null.
    if (gGameApp != nullptr)
        gGameApp->SetCursorImage(gGameApp->cursorImages[GameApp::kArrowCursor]);
    return 0;
}

void PlayMovie::Draw()
{
    if (player && frame != nullptr)
        frame->Blit(0, 0, gGameApp->device->GetBackBuffer());
    else
        done = 1;
}

void PlayMovie::KeyDown(int32_t)
{
    done = 1;
}

void PlayMovie::MouseUp(int32_t, int32_t, int32_t)
{
    done = 1;
}

void PlayMovie::ReleaseFrame()
{
    if (frame != nullptr)
        frame->Release();
    frame = nullptr;
}
