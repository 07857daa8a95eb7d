#pragma once

// The hunter on a small terrain: the shell on the recording device with sound on a silent
// output, the test keyboard of the input layer, the HUD pictures, the footstep sounds and
// the wind flag in the test's folder, and a terrain of 128 by 128 samples 16 units apart
// (x and z from -1024 to 1024) with water and a steep hill:
// - deep water (level 5) over x 0..256, z 0..-256; shallow water (level 1) over x 0..256,
//   z -256..-512; the ground there is flat at height 0;
// - a hill rising 20 a sample (a slope of 1.25) from x -384 to x -224 and flat on top.

#include "../game_shell/ShellFixture.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "patch/TerrainWorld.h"
#include "platform/input/TestDevices.h"

#include <memory>

class HunterTest : public ShellTest
{
protected:
    static constexpr int32_t kSamples = 128;
    static constexpr float kCellSize = 16.0f;

    void SetUp() override;
    void TearDown() override;

    //! Holds (or with false lets go of) the key of the scan code.
    void Hold(int32_t scanCode, bool down = true);
    //! One frame of ms milliseconds: the device's next frame, then the hunter's update.
    void Frame(int32_t ms);
    //! Puts the hunter standing on the ground at (x, z) facing along the heading.
    void Place(float x, float z, float heading = 0.0f);
    //! The radio panel's width; the panel is 192 high.
    static constexpr int32_t kRadioWidth = 160;

    //! The pictures, sounds and models the built item classes load: every item icon (64 by
    //! 64), the GPS picture (128 by 256) and buttons, the camera's overlay (640 by 480), the
    //! gulp, the radio's buttons (40 by 24) and forecast voices, and the shelters' models (20
    //! by 10 by 20 once scaled). The radio's panel, helicopter and sound come with SetUp.
    void ProvideItemFiles();

    input::TestInput input;
    std::unique_ptr<TerrainWorld> terrain;
    HuntSession* hunt = nullptr;
    Hunter* hunter = nullptr;
};
