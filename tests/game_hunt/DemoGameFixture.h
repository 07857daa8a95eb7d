#pragma once

// The game application started on the recording device inside the demo data set, as the
// game runs there: the test's keyboard and mouse, the fonts' strips from the test's set and
// every other picture from the data set, archives by ".za", the shared object textures, the
// terrain's object hooks, and a 640 by 480 display of 16 bits.

#include "../game_shell/TestHost.h"
#include "DemoDataFixture.h"
#include "game/shell/GameApp.h"
#include "platform/input/TestDevices.h"

class DemoGameTest : public DemoDataTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    input::TestInput input;
    TestHost host;
    GameApp app{host};
};
