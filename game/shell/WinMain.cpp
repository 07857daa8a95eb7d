#include "game/shell/WinMain.h"

#include "core/TeskError.h"
#include "game/shell/CommandLine.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameHost.h"
#include "game/shell/TestStart.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
//! Ends the run after a failure: everything shut down, then the reason shown.
int Fail(GameApp& app, GameHost& host, const TeskError& error)
{
    // Copied first: the text must outlive whatever Shutdown frees.
    const TeskError reason = error;
    app.Shutdown();
    host.ShowErrorBox(reason.what());
    return 0;
}

//! Runs frames until the quit message arrives; returns its code.
int FrameLoop(GameApp& app, GameHost& host)
{
    for (;;)
    {
        WindowMessage message;
        if (host.PeekMessage(message))
        {
            if (message.type == WindowMessage::Type::Quit)
                return message.code;
            app.WindowProc(message);
            continue;
        }
        if (app.Update() == 0)
            host.PostQuit(0);
        app.Render();
    }
}
} // namespace

int WinMain(GameHost& host, const std::vector<std::string>& arguments)
{
    if (FILE* settings = std::fopen("WendrelJX2.cfg", "r"))
        std::fclose(settings);
    else
        host.RunConfigurationTool();

    const CommandLine line = ParseCommandLine(arguments);
    auto app = std::make_unique<GameApp>(host);
    gGameApp = app.get();
    int code = 0;
    try
    {
        app->Init(line.windowed, line.noSound);
        std::string why;
        if (const auto start = ReadTestStart(std::getenv, why))
            EnterTestStart(*app, *start);
        else if (!why.empty())
            throw TeskError("%s", why.c_str());
        code = FrameLoop(*app, host);
    }
    catch (const TeskError& error)
    {
        // A failure in a frame ends the run as one during start-up does, not with a crash.
        code = Fail(*app, host, error);
    }
    app.reset();
    gGameApp = nullptr;
    host.CloseWindow();
    return code;
}
