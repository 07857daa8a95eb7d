#pragma once

#include "DemoDataFixture.h"
#include "DemoScene.h"

// The data set written once for the test program, and the demo area loaded afresh for each
// test on a small window of the test display.
class DemoSceneTest : public DemoDataTest
{
protected:
    void SetUp() override
    {
        DemoDataTest::SetUp();
        ASSERT_TRUE(scene.Load(Root())) << scene.Error();
    }

    DemoScene scene{320, 240};
};
