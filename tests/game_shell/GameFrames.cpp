// The frame loop of the window tests, apart from the display code: Xlib names a type as the
// game names its screens.
#include "GameDisplay.h"

#include "core/TeskError.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameHost.h"

bool FramesUntil(GameApp& app, GameHost& host, const std::function<bool()>& check, double seconds)
{
    return WaitUntil(
        [&]()
        {
            WindowMessage message;
            while (host.PeekMessage(message))
                app.WindowProc(message);
            app.Update();
            app.Render();
            return check();
        },
        seconds);
}

std::string StartWindowed(GameApp& app)
{
    gGameApp = &app;
    try
    {
        app.Init(true, true);
    }
    catch (const TeskError& error)
    {
        return error.what();
    }
    return "";
}
