/*
 * Exercises buttons, labels and message dialogs through a started app on a recording host: mouse
 * state goes in through the host's fields, and results are read back from hit tests, the device's
 * blit log and its captured draws. The log and the draw list build up across calls, so tests clear
 * them before checking a whole list or the first entry. Hit testing and drawing share the same
 * geometry rule, with positions strictly inside a widget's rectangle counting as hits. The fixture
 * supplies the button pictures, and the failure test takes files away to see how construction
 * unwinds.
 */
#include "ShellFixture.h"

#include "game/platform/BitmapFont.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/TextLabel.h"

#include <cstring>

namespace
{
class WidgetTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // ASSERT_TRUE leaves SetUp at once when the app does not start, so gtest skips the test
        // body and app is not used half built.
        ASSERT_TRUE(Start());
        // Registers six 40 x 20 pictures, ButtonAB.tga to ButtonBO.tga. The last letter picks the
        // state in AddButton's order: B normal, D pressed, O hover. The 40 x 20 size is what the
        // edge coordinates in the tests are worked out from.
        for (const char* stem : {"A", "B"})
            for (const char* end : {"B", "D", "O"})
                host.device.files[std::string("Button") + stem + end + ".tga"] =
                    PictureFile{40, 20, kFormatARGB32, true};
    }

    ImageButton* Button(int32_t x, int32_t y, const char* stem = "A")
    {
        const std::string base = std::string("Button") + stem;
        return app.AddButton(x, y, (base + "B.tga").c_str(), (base + "D.tga").c_str(), (base + "O.tga").c_str());
    }

    //! The name of the picture the last draw copied to the back buffer.
    std::string Shown()
    {
        // A BlitRect found anywhere in the log wins over a Blit, and Last takes the newest one, so
        // callers may draw repeatedly without clearing the log.
        const RecordedCall* call = host.device.log.Last("BlitRect");
        if (call == nullptr)
            call = host.device.log.Last("Blit");
        return call != nullptr ? call->object : "";
    }

    //! The error text of the call, or "".
    template <class Call> std::string ErrorOf(Call call)
    {
        // Only TeskError is turned into text; another exception type passes through and fails the
        // test. An empty result means that the call did not throw.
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

TEST_F(WidgetTest, WidgetAtFindsTheNewestVisibleEnabledWidgetStrictlyInside)
{
    // The buttons overlap: older covers 100..140 by 100..120, newer 120..160 by 110..130. Point
    // (130, 115) is in both, so it shows which one wins, while (110, 105) is in older alone.
    ImageButton* older = Button(100, 100);
    ImageButton* newer = Button(120, 110, "B");
    EXPECT_EQ(app.WidgetAt(130, 115), newer);
    EXPECT_EQ(app.WidgetAt(110, 105), older);
    // Hiding and disabling are tried one at a time, with visible restored in between, so each flag
    // alone must let the search fall through to the older button.
    newer->visible = 0;
    EXPECT_EQ(app.WidgetAt(130, 115), older);
    newer->visible = 1;
    newer->enabled = 0;
    EXPECT_EQ(app.WidgetAt(130, 115), older);
    // Edges are outside: the picture spans 100..140 by 100..120.
    for (auto [x, y] : {std::pair{100, 105}, {140, 105}, {110, 100}, {110, 120}})
        EXPECT_EQ(app.WidgetAt(x, y), nullptr) << x << "," << y;
    EXPECT_EQ(app.WidgetAt(101, 101), older);
    EXPECT_EQ(app.WidgetAt(139, 119), older);

    // Drawn oldest first, so the newer lies on top.
    host.device.log.Clear();
    newer->enabled = 1;
    app.Render();
    EXPECT_EQ(host.device.log.Texts("BlitRect"),
              (std::vector<std::string>{"ButtonAB.tga.BlitRect(0, 0, 40, 20, 100, 100, 40, 20, backbuffer)",
                                        "ButtonBB.tga.BlitRect(0, 0, 40, 20, 120, 110, 40, 20, backbuffer)"}));
    // Removing a button also releases its pictures, shown here by the hover picture, and a null
    // widget is accepted without changing the list. The count of 1 is the older button.
    app.RemoveWidget(newer);
    app.RemoveWidget(nullptr);
    EXPECT_EQ(app.widgets.count, 1);
    EXPECT_TRUE(host.device.FindBitmap("ButtonBO.tga")->Freed());
}

TEST_F(WidgetTest, ButtonShowsThePictureOfTheMouseAndOfItsForcedBytes)
{
    ImageButton* button = Button(100, 100);
    struct Case
    {
        int32_t mouseX;
        bool left, forcedPressed, forcedHover, enabled;
        const char* shown;
    };
    // Read top down, the rows give the priority. A disabled button shows the normal picture
    // whatever else is set; forcedHover beats forcedPressed; a held mouse button presses only
    // while the cursor is over the picture, so x = 50 with left down stays normal.
    const Case cases[] = {
        {50, false, false, false, true, "ButtonAB.tga"}, {110, false, false, false, true, "ButtonAO.tga"},
        {110, true, false, false, true, "ButtonAD.tga"}, {50, true, false, false, true, "ButtonAB.tga"},
        {50, false, true, false, true, "ButtonAD.tga"},  {50, false, false, true, true, "ButtonAO.tga"},
        {50, false, true, true, true, "ButtonAO.tga"},   {110, true, true, true, false, "ButtonAB.tga"},
    };
    for (const Case& c : cases)
    {
        host.mouseX = c.mouseX;
        // 110 lies inside the button's 100..120 rows, so mouseX alone decides: 110 is over the
        // button and 50 is left of it.
        host.mouseY = 110;
        host.leftDown = c.left;
        button->forcedPressed = c.forcedPressed;
        button->forcedHover = c.forcedHover;
        button->enabled = c.enabled;
        button->Draw();
        EXPECT_EQ(Shown(), c.shown) << c.mouseX << " " << c.left << c.forcedPressed << c.forcedHover << c.enabled;
    }
    // Without hover and pressed pictures the normal one stays; a divisor halves the button.
    ImageButton* plain = app.AddButton(0, 0, "ButtonBB.tga", nullptr, nullptr);
    // The divisor shrinks the target, not the source: 40 x 20 is still read but 20 x 10 is drawn.
    // HitTest follows the drawn size, so x = 19 hits and x = 20 is already the edge.
    plain->sizeDivisor = 2;
    host.mouseX = host.mouseY = 5;
    host.leftDown = true;
    plain->Draw();
    EXPECT_EQ(host.device.log.Last("BlitRect")->Text(),
              "ButtonBB.tga.BlitRect(0, 0, 40, 20, 0, 0, 20, 10, backbuffer)");
    EXPECT_TRUE(plain->HitTest(19, 9));
    EXPECT_FALSE(plain->HitTest(20, 9));
}

TEST_F(WidgetTest, CentredLabelOf101PixelsAt300StartsAt250)
{
    BitmapFont* font = app.fonts[GameApp::kRegularFont];
    // An odd width exposes the rounding: 101 / 2 is 50 in whole pixels, so the label starts at 300
    // - 50 = 250 and not at 249.5.
    font->glyphs['W'].width = 101;
    TextLabel* label = app.AddText(300, 40, "W");
    ASSERT_NE(label, nullptr);
    label->alignment = 1;
    host.device.draws.clear();
    label->Draw();
    ASSERT_EQ(host.device.draws.size(), 1u);
    EXPECT_FLOAT_EQ(host.device.draws[0].VertexAt<ScreenVertex>(0).x, 250);
    EXPECT_FLOAT_EQ(host.device.draws[0].VertexAt<ScreenVertex>(0).y, 40);
    // Strictly inside 250..351 by 40..50.
    EXPECT_TRUE(label->HitTest(251, 41));
    EXPECT_FALSE(label->HitTest(250, 41));
    EXPECT_FALSE(label->HitTest(351, 41));
    EXPECT_FALSE(label->HitTest(260, 50));
    // Alignment 2 makes the label end at its x. The pair 299 and 300 tells it from the others:
    // centred, 300 would be inside 250..351, and starting at 300, 299 would be outside.
    label->alignment = 2;
    EXPECT_TRUE(label->HitTest(299, 45));
    EXPECT_FALSE(label->HitTest(300, 45));
    // x = 260 is still within the label's span, so this miss comes from the enabled flag.
    label->enabled = 0;
    EXPECT_FALSE(label->HitTest(260, 45));
}

TEST_F(WidgetTest, LabelHighlightsWhenAskedOrWhileHoveredAndGivesTheFontItsColourBack)
{
    TextLabel* label = app.AddText(10, 10, "AB");
    BitmapFont* font = app.fonts[GameApp::kRegularFont];
    // A red value other than 1 shows both halves of the rule: the label still draws pure white,
    // and the shared font must hold 0.5 again afterwards, or the next user of the font would
    // inherit the label's colour.
    font->red = 0.5f;
    auto colourDrawn = [&]()
    {
        // Clearing first makes entry 0 belong to this draw; at() throws if the label drew nothing.
        host.device.draws.clear();
        label->Draw();
        return host.device.draws.at(0).VertexAt<ScreenVertex>(0).color;
    };
    const ARGB white = 0xFFFFFFFF, highlight = 0xFFFCDC2A;
    EXPECT_EQ(colourDrawn(), white);
    EXPECT_FLOAT_EQ(font->red, 0.5f);
    host.mouseX = 12;
    host.mouseY = 12;
    EXPECT_EQ(colourDrawn(), white);
    // Hovering counts only with hoverHighlight set, and disabling the label ends it. The
    // highlighted flag needs neither the mouse nor an enabled label, as the last check shows.
    label->hoverHighlight = 1;
    EXPECT_EQ(colourDrawn(), highlight);
    label->enabled = 0;
    EXPECT_EQ(colourDrawn(), white);
    label->highlighted = 1;
    EXPECT_EQ(colourDrawn(), highlight);
}

TEST_F(WidgetTest, AddTextRefusesLongFormatsAndCutsLongTexts)
{
    const std::string format256(256, 'a'), format257(257, 'a');
    EXPECT_NE(app.AddText(0, 0, "%s", format256.c_str()), nullptr);
    EXPECT_NE(app.AddText(0, 0, "%s", format257.c_str()), nullptr) << "only the format's length counts";
    // Here the long string is itself the format, so the 256 limit applies: 256 characters pass and
    // 257 give null. In the calls above the format is just "%s", two characters long.
    TextLabel* long256 = app.AddText(0, 0, format256.c_str(), 0);
    ASSERT_NE(long256, nullptr);
    EXPECT_EQ(app.AddText(0, 0, format257.c_str(), 0), nullptr);
    const std::string text600(600, 'x');
    // The expanded text has its own limit, and exceeding it cuts instead of refusing: 600
    // characters become 511.
    TextLabel* cut = app.AddText(5, 6, "%s", text600.c_str());
    EXPECT_EQ(std::strlen(cut->text), 511u);
    // A name shown through "%s" stays as it is.
    EXPECT_STREQ(app.AddText(0, 0, "%s", "100%s %d")->text, "100%s %d");
    EXPECT_EQ(cut->font, app.fonts[GameApp::kRegularFont]);
    EXPECT_EQ(cut->x, 5);
    EXPECT_FLOAT_EQ(cut->scale, 1.0f);
}

TEST_F(WidgetTest, YesNoBoxAnswersByItsButtonsAndAClickBetweenThemKeepsIt)
{
    // Kinds 1 and 3 yield null rather than an exception. The position -1, -1 asks for a centred
    // box.
    EXPECT_EQ(app.AddDialog(-1, -1, "Really?", 1), nullptr);
    EXPECT_EQ(app.AddDialog(-1, -1, "Really?", 3), nullptr);
    MessageDialog* box = app.AddDialog(-1, -1, "Really?", MessageDialog::kYesNo);
    ASSERT_NE(box, nullptr);
    // Centred: 640 / 2 - 320 / 2, 480 / 2 - 200 / 2.
    EXPECT_EQ(box->x, 160);
    EXPECT_EQ(box->y, 140);
    EXPECT_EQ(box->textAlignment, 1);
    // Yes spans x 317..365, No 370..418, both y 303..327.
    EXPECT_EQ(app.WidgetAt(318, 304), box);
    // WidgetAt has a side effect here: the dialog's hit test writes answer, 1 over Yes and 0 over
    // No, so the answer must be read before another lookup changes it.
    EXPECT_EQ(box->answer, 1);
    EXPECT_EQ(app.WidgetAt(417, 326), box);
    EXPECT_EQ(box->answer, 0);
    // Preset to 1 so that the 0 below proves a miss also writes the answer. x = 367 falls in the
    // gap between Yes, ending at 365, and No, starting at 370.
    box->answer = 1;
    EXPECT_EQ(app.WidgetAt(367, 310), nullptr);
    EXPECT_EQ(box->answer, 0);
    EXPECT_EQ(app.WidgetAt(317, 310), nullptr) << "the edge is outside";
    EXPECT_EQ(app.widgets.count, 1);

    MessageDialog* ok = app.AddDialog(10, 20, "Done", MessageDialog::kOk);
    EXPECT_EQ(app.WidgetAt(10 + 111, 20 + 164), ok);
    EXPECT_EQ(ok->answer, 1);
    EXPECT_EQ(ok->yes, nullptr);
    const std::string text600(600, 'y');
    EXPECT_EQ(std::strlen(app.AddDialog(0, 0, text600.c_str(), 0)->text), 511u);
}

TEST_F(WidgetTest, DialogDrawsItsBackgroundButtonsAndCentredText)
{
    MessageDialog* box = app.AddDialog(100, 50, "AB", MessageDialog::kYesNo);
    // One pixel inside the Yes button, whose corner is the box position plus (157, 163), which is
    // (257, 213). With the mouse held, Yes shows its pressed picture while No stays normal.
    host.mouseX = 258;
    host.mouseY = 214;
    host.leftDown = true;
    host.device.log.Clear();
    host.device.draws.clear();
    box->Draw();
    EXPECT_EQ(host.device.log.Texts("Blit"),
              (std::vector<std::string>{"GameData/Menus/dialog.tga.Blit(100, 50, backbuffer)",
                                        "GameData/Menus/yesd.tga.Blit(257, 213, backbuffer)",
                                        "GameData/Menus/no.tga.Blit(310, 213, backbuffer)"}));
    // "AB" is 4 pixels wide: 4 * 0.9 = 3, so it starts at -4 + 160 + 100 - 1.
    ASSERT_EQ(host.device.draws.size(), 2u);
    EXPECT_FLOAT_EQ(host.device.draws[0].VertexAt<ScreenVertex>(0).x, 255);
    EXPECT_FLOAT_EQ(host.device.draws[0].VertexAt<ScreenVertex>(0).y, 118);
    host.leftDown = false;
    // mouseY is still 214, so this puts the cursor just inside No at (310, 213). No is drawn last,
    // which is why the last Blit is the one to check.
    host.mouseX = 311;
    box->Draw();
    EXPECT_EQ(host.device.log.Last("Blit")->Text(), "GameData/Menus/noO.tga.Blit(310, 213, backbuffer)");
    // Alignment 0 starts the text at a fixed offset from the box, 100 + 16 and 50 + 48, above the
    // centred line at 118. Alignment 2 draws no text.
    box->textAlignment = 0;
    host.device.draws.clear();
    box->Draw();
    EXPECT_FLOAT_EQ(host.device.draws[0].VertexAt<ScreenVertex>(0).x, 116);
    EXPECT_FLOAT_EQ(host.device.draws[0].VertexAt<ScreenVertex>(0).y, 98);
    box->textAlignment = 2;
    host.device.draws.clear();
    box->Draw();
    EXPECT_TRUE(host.device.draws.empty());
}

TEST_F(WidgetTest, MissingPicturesAreNamedAndWhatLoadedBeforeThemIsReleased)
{
    struct Case
    {
        const char* missing;
        int32_t kind;
        std::string error;
    };
    // Each picture is paired with a kind that loads it: 4 uses the yes and no pictures, 0 the ok
    // ones. The error gives the bare file name for dialogs, whereas AddButton's errors repeat the
    // path as passed.
    const Case cases[] = {
        {"dialog.tga", 4, "Can't load dialog.tga"}, {"yes.tga", 4, "Can't load yes.tga"},
        {"no.tga", 4, "Can't load no.tga"},         {"yesd.tga", 4, "Can't load yesd.tga"},
        {"nod.tga", 4, "Can't load nod.tga"},       {"noO.tga", 4, "Can't load noO.tga"},
        {"yesO.tga", 4, "Can't load yesO.tga"},     {"ok.tga", 0, "Can't load ok.tga"},
        {"okd.tga", 0, "Can't load okd.tga"},       {"oko.tga", 0, "Can't load oko.tga"},
    };
    for (const Case& c : cases)
    {
        const std::string path = std::string("GameData/Menus/") + c.missing;
        // The entry is copied before the erase and put back after the call, so exactly one picture
        // is missing per case.
        const PictureFile kept = host.device.files[path];
        host.device.files.erase(path);
        EXPECT_EQ(ErrorOf([&]() { app.AddDialog(0, 0, "?", c.kind); }), c.error);
        host.device.files[path] = kept;
    }
    host.device.files.erase("ButtonAO.tga");
    EXPECT_EQ(ErrorOf([&]() { Button(0, 0); }), "Can't load ButtonAO.tga");
    EXPECT_EQ(ErrorOf([&]() { app.AddButton(0, 0, "GameData\\nothing.tga", nullptr, nullptr); }),
              "Can't load GameData\\nothing.tga");
    EXPECT_EQ(app.widgets.count, 0);
    // Shutdown comes first so that the app's own bitmaps are gone too; one still alive after it
    // would have been left behind by a failed dialog or button.
    app.Shutdown();
    EXPECT_TRUE(AllBitmapsReleased());
}
} // namespace
