// Huntplay [-win] [-nosound]: the hunting game, started in its data folder.
#include "game/shell/SdlGameHost.h"
#include "game/shell/WinMain.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    SdlGameHost host;
    return WinMain(host, std::vector<std::string>(argv + 1, argv + argc));
}
