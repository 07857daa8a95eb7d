#pragma once

#include "game/shell/Screen.h"

#include <memory>
#include <string>
#include <vector>

class AVIPlayer;
class qBitmap;

//! Plays movies of "Movies/Transitions/" in turn, full-screen, then hands over to its next
//! screen. A key press or a mouse-button release skips the movie showing; a movie that
//! fails to play is logged and skipped.
class PlayMovie : public Screen
{
public:
    PlayMovie();
    ~PlayMovie() override;
    void Load() override;
    //! Runs Leave.
    void Unload() override;
    int32_t Enter() override;
    int32_t Leave() override;
    void Update() override;
    void Draw() override;
    void KeyDown(int32_t key) override;
    void MouseUp(int32_t button, int32_t x, int32_t y) override;

    //! The movie to play first (a name without folder or extension), then the further
    //! names, ended by an empty string. Returns the number of further names, which are
    //! queued; with none the queue is left as it was.
    int32_t SetMovies(const char* first, ...);

    //! Where the list hands over once it is done; set by the caller.
    Screen* nextScreen = nullptr;
    //! "Movies/Transitions/<name>", empty when nothing is set.
    char moviePath[256] = "";
    //! The names that follow the current one, and the next one to take.
    std::vector<std::string> queued;
    int32_t queuedCount = 0;
    int32_t queuedIndex = 0;
    std::unique_ptr<AVIPlayer> player;
    //! "PlayMovie Frame": the screen's size in the back buffer's format, while a movie plays.
    qBitmap* frame = nullptr;
    uint8_t done = 0;

private:
    void ReleaseFrame();
};

//! The one PlayMovie, made by GameApp::Init.
extern PlayMovie* gPlayMovie;
