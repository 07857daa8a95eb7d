// The tool base: a tool that ends itself inside its own activation, the base's answers to
// input, and the icon drawn at half size on the smallest screen.
#include "HunterFixture.h"

#include "driver/VertexFormat.h"
#include "game/equipment/Tool.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
//! Ends its own use from Activate, as single-use items do, and notes its calls.
class SingleUseTool : public Tool
{
public:
    bool Activate() override
    {
        journal.push_back("Activate");
        // Changing the session's tool here runs Deactivate before this call returns, so Activate
        // continues on a tool that is no longer active.
        gHuntSession->SetActiveTool(nullptr);
        journal.push_back("Activate end");
        return false;
    }
    bool Deactivate() override
    {
        journal.push_back("Deactivate");
        return false;
    }
    // Call order, with a separate entry for the end of Activate so that nesting can be seen.
    std::vector<std::string> journal;
};

//! Overrides no input handler.
class SilentTool : public Tool
{
};

using ToolFocusTest = HunterTest;

TEST_F(ToolFocusTest, ASingleUseToolIsActiveOnlyWhileItsActivateRuns)
{
    SingleUseTool tool;
    hunt->SetActiveTool(&tool);
    // The outer SetActiveTool must not store the tool after Activate returns, or the finished tool
    // would become active again.
    EXPECT_EQ(hunt->activeTool, nullptr);
    // "Deactivate" sits between the two Activate entries and occurs once, so the tool is neither
    // skipped nor put down twice.
    EXPECT_EQ(tool.journal, (std::vector<std::string>{"Activate", "Deactivate", "Activate end"}));
}

TEST_F(ToolFocusTest, TheBaseSwallowsEveryClickAndKey)
{
    SilentTool tool;
    for (int32_t button : {0, 1})
    {
        // False is the expected answer for press and release alike, for both buttons.
        EXPECT_FALSE(tool.MouseDown(button, 320, 470)) << button;
        EXPECT_FALSE(tool.MouseUp(button, 320, 470)) << button;
    }
    for (int32_t key : {27, 13, 67, 112})
        EXPECT_FALSE(tool.KeyDown(key)) << key;
}

TEST_F(ToolFocusTest, IconsAreDrawnAtHalfSizeOnlyAt320)
{
    // The picture exists just in the fake device's file table; its 64 by 64 size gives the
    // expected extents below.
    host.device.files["GameData/Items/Test/icon.tga"] = PictureFile{64, 64, kFormatARGB32, true};
    SilentTool tool;
    tool.LoadIcon(&host.device, "GameData/Items/Test/icon.tga");
    ASSERT_NE(tool.icon, nullptr);
    struct Case
    {
        int32_t screenWidth;
        float size;
    };
    // A width of 320 halves the icon to 64 / 2 = 32, while 640 and 800 both leave it at 64.
    for (const Case c : {Case{320, 32.0f}, Case{640, 64.0f}, Case{800, 64.0f}})
    {
        host.device.screenWidth = c.screenWidth;
        host.device.draws.clear();
        tool.DrawIcon(&host.device, 10, 20);
        ASSERT_EQ(host.device.draws.size(), 1u) << c.screenWidth;
        // The bounds start inside out, so the first vertex replaces all four.
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (int i = 0; i < host.device.draws[0].vertexCount; ++i)
        {
            const ScreenVertex v = host.device.draws[0].VertexAt<ScreenVertex>(i);
            left = std::min(left, v.x), right = std::max(right, v.x);
            top = std::min(top, v.y), bottom = std::max(bottom, v.y);
        }
        EXPECT_NEAR(right - left, c.size, 0.01f) << c.screenWidth;
        EXPECT_NEAR(bottom - top, c.size, 0.01f) << c.screenWidth;
        // The position tolerance is wider than the one for the size, leaving room for a half-pixel
        // shift of the quad.
        EXPECT_NEAR(left, 10.0f, 0.6f) << c.screenWidth;
        EXPECT_NEAR(top, 20.0f, 0.6f) << c.screenWidth;
    }
    host.device.screenWidth = 640;
}

TEST_F(ToolFocusTest, AMissingIconThrowsAndKeepsNone)
{
    SilentTool tool;
    EXPECT_THROW(tool.LoadIcon(&host.device, "GameData/Items/None/icon.tga"), TeskError);
    // The pointer must still be null after the throw, so a failed load leaves nothing half set.
    EXPECT_EQ(tool.icon, nullptr);
}
} // namespace
