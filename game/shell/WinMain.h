#pragma once

#include <string>
#include <vector>

class GameHost;

//! The game from start to end: makes sure a settings file exists (running the configuration
//! tool when it does not), reads the switches, starts the application object and runs the
//! frame loop. Returns the quit message's code, or 0 after a failure, which is shown in the
//! "Error" box after everything was shut down.
int WinMain(GameHost& host, const std::vector<std::string>& arguments);
