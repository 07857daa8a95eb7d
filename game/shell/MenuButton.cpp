/*
 * Adds a button whose three pictures share a stem: "Exit" uses ExitB.tga, ExitD.tga and ExitO.tga.
 */
#include "game/shell/MenuButton.h"

#include "game/shell/GameApp.h"

#include <string>

ImageButton* AddMenuButton(int32_t x, int32_t y, const char* folder, const char* stem)
{
    const std::string base = std::string(folder) + stem;
    return gGameApp->AddButton(x, y, (base + "B.tga").c_str(), (base + "D.tga").c_str(), (base + "O.tga").c_str());
}
