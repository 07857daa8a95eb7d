// The warden's hint box: the hint file's records as the box reads them, and the box opened
// by ShowHint on the recording device (pictures, text, voice, OK button, errors).
#include "ShellFixture.h"

#include "game/hunt/HintDialog.h"
#include "game/hunt/HintRecords.h"
#include "game/platform/SoundStream.h"

#include <filesystem>
#include <fstream>

namespace
{
// Each case pairs a file text with the portrait and body expected of every record. Titles are not
// part of the pairs, so they get a check of their own after the loop.
TEST(HintRecords, BodiesRunToTheirDashAsRuled)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::vector<std::pair<int32_t, std::string>> records;
    };
    const std::string longLine(2000, 'x');
    // The dash rule explains the shortened bodies. A body runs up to the first dash, less the one
    // character before it. In "A\n-" that character is the line end, which leaves "A"; in
    // "half-way there" it is the "f", which leaves "hal". What follows on the dash's line is
    // skipped, and "next line" with the lone "-" after it makes no further record.
    const Case cases[] = {
        {"bodies over several lines; the dash line's rest is skipped",
         "0\nFine\nYou shot a doe.\nThat costs $100.\n- rest is lost\n3\nRival\nNice buck!\n-\n",
         {{0, "You shot a doe.\nThat costs $100."}, {3, "Nice buck!"}}},
        {"a dash in the middle of a line ends the body there and drops the character before it",
         "1\nT\nhalf-way there\nnext line\n-\n",
         {{1, "hal"}}},
        {"a body of only a dash is empty", "2\nT\n-\n5\nT\nok\n-\n", {{2, ""}, {5, "ok"}}},
        {"a dash straight after the title is an empty body, its line skipped", "2\nT-\n-x\n4\nT\nB\n-\n",
         {{2, ""}, {4, "B"}}},
        {"a last record without its dash ends the file without it", "0\nT\nA\n-\n1\nT\nno dash here\n", {{0, "A"}}},
        {"an index line alone, or a title without body, adds nothing", "7\nTitle only", {}},
        {"line ends of either kind read alike", "6\r\nT\r\nOne\r\nTwo\r\n-\r\n", {{6, "One\nTwo"}}},
        {"a long body keeps the field's 1,022 characters", "1\nT\n" + longLine + "\n-\n",
         {{1, std::string(1022, 'x')}}},
        {"an index that is no number reads as 0, one out of range as it stands", "abc\nT\nA\n-\n-9\nT\nB\n-\n",
         {{0, "A"}, {-9, "B"}}},
        {"an empty file has no record", "", {}},
    };
    for (const Case& c : cases)
    {
        const std::vector<HintRecord> records = ParseHintRecords(c.text);
        // Flattened to pairs so that one comparison covers the number of records, their order and
        // their contents.
        std::vector<std::pair<int32_t, std::string>> got;
        for (const HintRecord& record : records)
            got.emplace_back(record.portrait, record.body);
        EXPECT_EQ(got, c.records) << c.what;
    }
    // The title has a limit apart from the body's: 300 characters come back as 255, and the text
    // still yields one record.
    const std::string longTitle = "0\n" + std::string(300, 't') + "\nA\n-\n";
    ASSERT_EQ(ParseHintRecords(longTitle).size(), 1u);
    EXPECT_EQ(ParseHintRecords(longTitle)[0].title, std::string(255, 't'));
}

// Runs each test on a started app with three hint records. A record's place in the file and the
// portrait number on its first line are different things: places 0, 1 and 2 carry portraits 0, 3
// and 9, and 9 is outside the portrait range on purpose.
class HintDialogTest : public ShellTest
{
protected:
    // The box needs all of these to open. The first eight are the portraits in index order, so
    // portrait 3 is the fourth name; the window and the three button states follow.
    static constexpr const char* kPictures[] = {
        "warden.tga",     "OrrinDalby.tga", "WadePellam.tga", "ColeVarnum.tga", "HaleBrisco.tga", "NedColvane.tga",
        "RoyTessing.tga", "AmosTobrecht.tga", "window.tga",   "okb.tga",        "okd.tga",        "oko.tga"};

    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        WriteHints("0\nFine\nYou shot a doe.\n-\n3\nRival\nMy buck!\n-\n9\nOdd\nNobody speaks.\n-\n");
    }

    void TearDown() override
    {
        // Shut down before the base fixture, the reverse of the order in SetUp.
        app.Shutdown();
        ShellTest::TearDown();
    }

    // Replaces the whole hint file, at a path relative to the working directory. It must run
    // before ShowHint, which reads the file.
    static void WriteHints(const std::string& text)
    {
        std::filesystem::create_directories("GameData/People");
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the box reads it. Binary mode keeps the line ends as given.
        std::ofstream("GameData/People/helper.txt", std::ios::binary) << text;
    }

    // Takes the record's place in the file, not its portrait number: Open(1) shows the record that
    // starts with "3". Take the returned pointer anew after each call, since a new box replaces
    // the one before.
    HintDialog* Open(int32_t record)
    {
        app.ShowHint(record);
        return dynamic_cast<HintDialog*>(app.hintDialog);
    }

    // Returns an empty string when nothing is thrown, so comparing with an expected message also
    // fails if the call succeeds. Exceptions of other types pass through.
    template <class Call> std::string ErrorOf(Call call)
    {
        try
        {
            call();
        }
        catch (const TeskError& error)
        {
            return error.what();
        }
        return "";
    }
};

TEST_F(HintDialogTest, ShowHintOpensOneCentredBoxWithTheRecordAndItsVoice)
{
    std::filesystem::create_directories("Sound/Warden");
    WriteSilentWav("Sound/Warden/v1.wav");
    // Counted before the box loads its pictures, as the baseline for the release check at the end.
    const size_t before = host.device.bitmaps.size();
    HintDialog* box = Open(0);
    ASSERT_NE(box, nullptr);
    // 640 by 480: (320 - 160, 240 - 100).
    EXPECT_EQ(box->x, 160);
    EXPECT_EQ(box->y, 140);
    ASSERT_NE(box->message, nullptr);
    EXPECT_EQ(box->message->body, "You shot a doe.");
    EXPECT_EQ(box->message->portrait, 0);
    // Message 0 speaks with v1 (the sound system of the tests is off, so it stays silent).
    EXPECT_NE(box->voice, nullptr);
    EXPECT_EQ(app.widgets.head->item, box);

    // Record 1 has no voice file: silence. A second box replaces the first.
    box = Open(1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message->body, "My buck!");
    EXPECT_EQ(box->voice, nullptr);
    EXPECT_EQ(app.widgets.count, 1);
    // With three records, 3 is the first place past the end. The box opens all the same, but holds
    // no message.
    for (int32_t outside : {3, -1, 1000})
    {
        box = Open(outside);
        EXPECT_EQ(box->message, nullptr) << outside;
    }
    // The records are static, shared by the class, and must be emptied along with the box.
    app.RemoveWidget(app.hintDialog);
    EXPECT_TRUE(HintDialog::records.empty());
    EXPECT_TRUE(AllBitmapsReleased(before));
}

TEST_F(HintDialogTest, DrawsWindowPortraitButtonAndWhiteTextInPlace)
{
    HintDialog* box = Open(1);
    ASSERT_NE(box, nullptr);
    struct Case
    {
        int32_t mouseX, mouseY;
        bool down;
        const char* button;
    };
    // The OK picture (64 by 32) lies at (337, 297): its edges are outside.
    const Case cases[] = {{338, 298, false, "oko.tga"}, {338, 298, true, "okd.tga"},
                          {337, 298, false, "okb.tga"}, {401, 329, true, "okb.tga"},
                          {400, 328, true, "okd.tga"},  {10, 10, true, "okb.tga"}};
    // The button takes x from 338 to 400 and y from 298 to 328. (337, 298) fails on x alone, while
    // (400, 328) is the last point inside.
    for (const Case& c : cases)
    {
        host.mouseX = c.mouseX;
        host.mouseY = c.mouseY;
        host.leftDown = c.down;
        // Both logs are cleared so that each pass sees the calls of a single Draw.
        host.device.log.Clear();
        host.device.draws.clear();
        box->Draw();
        // The order matters: the window comes first because the others lie on top of it. Portrait
        // and button keep fixed offsets from the box at (160, 140): 160 + 11 = 171 and 160 + 177 =
        // 337.
        EXPECT_EQ(host.device.log.Texts("Blit"),
                  (std::vector<std::string>{"GameData/People/window.tga.Blit(160, 140, backbuffer)",
                                            "GameData/People/ColeVarnum.tga.Blit(171, 151, backbuffer)",
                                            std::string("GameData/People/") + c.button +
                                                ".Blit(337, 297, backbuffer)"}))
            << c.mouseX << "," << c.mouseY << " " << c.down;
        // Only the button counts as a hit, not the rest of the box, so the hit result must agree
        // with the picture drawn.
        EXPECT_EQ(box->HitTest(c.mouseX, c.mouseY), std::string(c.button) != "okb.tga");
    }
    // These draws are left from the last pass of the loop. The text starts 89 right of and 12
    // below the box's corner: 160 + 89 = 249, 140 + 12 = 152.
    ASSERT_FALSE(host.device.draws.empty());
    EXPECT_FLOAT_EQ(host.device.draws[0].VertexAt<ScreenVertex>(0).x, 249);
    EXPECT_FLOAT_EQ(host.device.draws[0].VertexAt<ScreenVertex>(0).y, 152);
    EXPECT_EQ(host.device.draws[0].VertexAt<ScreenVertex>(0).color, 0xFFFFFFFFu);
    EXPECT_EQ(host.device.log.Texts("SetOverlayState"),
              (std::vector<std::string>{"SetOverlayState(false)", "SetOverlayState(true)"}));

    // A portrait index outside 0..7 draws no portrait; no record draws neither portrait nor text.
    box->ShowMessage(2);
    host.device.log.Clear();
    box->Draw();
    EXPECT_EQ(host.device.log.Texts("Blit").size(), 2u);
    // Place 5 is past the three records, so only window and button are left. The draws are cleared
    // below because the text of the earlier passes is still in them.
    box->ShowMessage(5);
    host.device.log.Clear();
    host.device.draws.clear();
    box->Draw();
    EXPECT_EQ(host.device.log.Texts("Blit").size(), 2u);
    EXPECT_TRUE(host.device.draws.empty());
}

TEST_F(HintDialogTest, MissingPicturesOrHintFileFailWithAClearErrorAndLeaveNothingHeld)
{
    const size_t before = host.device.bitmaps.size();
    for (const char* name : kPictures)
    {
        const std::string path = std::string("GameData/People/") + name;
        // Copied before the erase so that the picture can be put back; each pass then lacks
        // exactly one picture.
        const PictureFile kept = host.device.files[path];
        host.device.files.erase(path);
        EXPECT_EQ(ErrorOf([&]() { app.ShowHint(0); }), "Can't open " + path) << name;
        EXPECT_EQ(app.hintDialog, nullptr) << name;
        host.device.files[path] = kept;
    }
    // All pictures are back by now, so the hint file is the only thing that can fail.
    std::filesystem::remove("GameData/People/helper.txt");
    EXPECT_EQ(ErrorOf([&]() { app.ShowHint(0); }), "Can't open GameData/People/helper.txt");
    EXPECT_EQ(app.hintDialog, nullptr);
    EXPECT_EQ(app.widgets.count, 0);
    EXPECT_TRUE(AllBitmapsReleased(before));
}
} // namespace
