/*
 * Shows one high-score list at a time beside a scrolling column of the lists on offer. Load reads
 * the score settings, Enter builds the images, buttons, table and column, and Leave takes them
 * down again. currentList, currentRow and firstRow are the shared state: clicks change them, and
 * Draw brings them back into agreement when another screen has set currentList since Enter. The
 * text builders only compute positions and colours, so ColumnTexts and ColumnRowAt must walk the
 * same row geometry for drawing and clicking to match.
 */
#include "game/shell/HighScoreScreen.h"

#include "core/TeskError.h"
#include "game/hunt/HuntSession.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/CpuClock.h"
#include "game/shell/EncodedScore.h"
#include "game/shell/GameApp.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/MessageDialog.h"
#include "render/qSprite.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

HighScoreScreen* gHighScoreScreen = nullptr;

namespace
{
const char* const kMenus = "GameData/Menus/";
constexpr int32_t kFirstSpeciesList = 62;
constexpr int32_t kColumnX = 75, kColumnRight = 215, kColumnTop = 253;
//! The campaign's row is this much taller.
constexpr int32_t kCampaignRowExtra = 4;
constexpr float kColumnScale = 0.5f;
constexpr float kHoverColour[3] = {1.0f, 0.4f, 0.4f};
constexpr int32_t kNameX = 296, kScoreX = 430, kDateX = 488;
constexpr int32_t kEncodedCentre = 440;
constexpr int32_t kEntryStep = 25;

std::string MenuPath(const char* name)
{
    return std::string(kMenus) + name;
}

// The scaled height is cut to whole pixels, so a font line of 25 gives rows of 12. Without the
// font it is 0, and then only the campaign row keeps any height.
int32_t SmallLineHeight()
{
    BitmapFont* font = gGameApp->fonts[GameApp::kSmallFont];
    return font != nullptr ? TruncateToInt(static_cast<float>(font->GetLineHeight()) * kColumnScale) : 0;
}
} // namespace

std::string ScoreDateText(int32_t time)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // localtime_r takes a pointer to time_t, so the 32-bit value is widened into a variable first.
    const time_t when = time;
    tm local{};
    // The month indexes kMonths, so it is checked along with the conversion itself.
    if (localtime_r(&when, &local) == nullptr || local.tm_mon < 0 || local.tm_mon > 11)
        return "";
    char text[64];
    // tm_year counts from 1900, so 70 prints as 1970. It is widened before the addition, which
    // keeps the sum from overflowing an int.
    std::snprintf(text, sizeof text, "%s %d %lld", kMonths[local.tm_mon], local.tm_mday,
                  static_cast<long long>(local.tm_year) + 1900);
    return text;
}

HighScoreScreen::HighScoreScreen()
{
    click = 1;
}

HighScoreScreen::~HighScoreScreen()
{
    Unload();
}

void HighScoreScreen::Load()
{
    highlight = -1;
    std::vector<std::string> warnings;
    settings = ReadScoreSettings(kScoreSettingsFile, warnings);
    // Problems in the settings are only logged; the screen goes on with whatever ReadScoreSettings
    // returned.
    for (const std::string& warning : warnings)
        gGameApp->device->DebugLog("Warning: %s", warning.c_str());
}

void HighScoreScreen::Unload() {}

std::vector<int32_t> HighScoreScreen::OfferedLists()
{
    std::vector<int32_t> lists;
    // Without a hunt session there are no species records to ask, so the column stays empty and
    // Enter falls back to the campaign list.
    if (gHuntSession == nullptr)
        return lists;
    for (int32_t i = 0; i < ScoreTable::kLists; ++i)
    {
        // List 0 passes this test but still needs a matching species record below, just like the
        // species lists.
        if ((i != 0 && i < kFirstSpeciesList) || i == kRivalIndex)
            continue;
        const SpeciesInfo* species = gHuntSession->FindSpecies(i);
        if (species != nullptr && species->index == i && species->value >= 0 && species->pointsDivisor == 0)
            lists.push_back(i);
    }
    return lists;
}

// Runs in a fixed order: the table and the offered lists come first, then currentList is chosen
// from them, and only then can LoadListPicture build its path. A caller that wants another list or
// a highlight sets it after this has run, since currentList is overwritten here.
int32_t HighScoreScreen::Enter()
{
    GameApp& app = *gGameApp;
    messageBox = nullptr;
    app.LoadImage(MenuPath("HiScore/HighScoreBG.tga").c_str(), &background);
    app.LoadImage(MenuPath("HiScore/ScrollBG.tga").c_str(), &columnBackground);
    app.LoadImage(MenuPath("userdat/userdat.tga").c_str(), &userPicture);
    app.LoadImage(MenuPath("userdat/userdat2.tga").c_str(), &userPicture2);
    app.LoadImage(MenuPath("HiScore/age.tga").c_str(), &agePicture);
    slider = new qSprite(app.device, MenuPath("HiScore/ScrollSlider.tga").c_str());
    slider->material.SetBlendPreset(13);
    upButton = AddStemButton(262, 248, MenuPath("HiScore/Up"));
    downButton = AddStemButton(262, 358, MenuPath("HiScore/Down"));
    backButton = AddStemButton(548, 435, MenuPath("HiScore/Back"));
    uploadButton = AddStemButton(456, 435, MenuPath("HiScore/Upload"));

    // Starting from an empty table keeps entries of an earlier visit from showing through.
    table = ScoreTable{};
    table.Load(kScoreFile);
    offered = OfferedLists();
    currentList = offered.empty() ? ScoreTable::kCampaignList : offered.front();
    firstRow = currentRow = 0;
    blinkCountdown = kBlinkMilliseconds;
    app.SetCursorImage(app.cursorImages[GameApp::kArrowCursor]);
    LoadListPicture();

    // The cast keeps the low 32 bits of the tick count.
    ReadUserData(kUserDataFile, userData, static_cast<uint32_t>(CpuClock::Ticks()));
    // Replaces the year just read, so -1 is what Leave writes back unless something sets it in
    // between.
    userData.birthYear = -1;
    return 0;
}

// Called whenever the current row changes, so that listPicture always belongs to the list of
// currentRow while the column has rows.
void HighScoreScreen::LoadListPicture()
{
    GameApp& app = *gGameApp;
    // The old picture goes first, as the pointer is about to be overwritten.
    app.FreeImage(&listPicture);
    char path[64];
    std::snprintf(path, sizeof path, "GameData/Menus/HiScore/Animals/%d.tga", currentList);
    try
    {
        app.LoadImage(path, &listPicture);
    }
    catch (const TeskError&)
    {
        // A list without a picture is no error, since Draw skips a null one. Exceptions other than
        // TeskError still pass to the caller.
        listPicture = nullptr;
    }
}

int32_t HighScoreScreen::SliderTop() const
{
    const int32_t count = static_cast<int32_t>(offered.size());
    // Besides fixing the slider at the top, this keeps the divisor below from being zero at
    // exactly ten lists.
    if (count <= kColumnRows)
        return 272;
    // The share runs from 0 at the top to 1 at the last scroll position. With 18 lists and
    // firstRow 4 it is 4 / 8, which puts the slider at 272 + 28 = 300.
    const float share = static_cast<float>(firstRow) / static_cast<float>(count - kColumnRows);
    return std::min(272 + TruncateToInt(share * 56.0f), 328);
}

std::vector<ScreenText> HighScoreScreen::ColumnTexts(int32_t mouseX, int32_t mouseY) const
{
    std::vector<ScreenText> texts;
    const int32_t lineHeight = SmallLineHeight();
    int32_t y = kColumnTop;
    for (int32_t row = firstRow; row < firstRow + kColumnRows && row < static_cast<int32_t>(offered.size()); ++row)
    {
        const int32_t list = offered[size_t(row)];
        // This height must stay equal to the one in ColumnRowAt, or clicks would land on a
        // neighbouring row. With a line height of 12 the campaign row at the top covers 253 to 268
        // and the next row starts at 269.
        const int32_t height = lineHeight + (list == ScoreTable::kCampaignList ? kCampaignRowExtra : 0);
        std::string name = "Campaign";
        if (list != ScoreTable::kCampaignList)
        {
            const SpeciesInfo* species = gHuntSession != nullptr ? gHuntSession->FindSpecies(list) : nullptr;
            // A species that cannot be found leaves its text empty, but the row still takes up its
            // height.
            name = species != nullptr ? species->name : "";
        }
        const float* colour = nullptr;
        // The bounds are the same as in ColumnRowAt: both side edges are outside, the top pixel
        // belongs to the row and the bottom one to the next.
        if (kColumnX < mouseX && mouseX < kColumnRight && y <= mouseY && mouseY < y + height)
            colour = kHoverColour;
        // Tested after the hover, so the current list keeps its own colour under the mouse.
        if (list == currentList)
            colour = kListHighlight;
        texts.push_back(MakeText(GameApp::kSmallFont, kColumnX, y, kColumnScale, name, colour));
        y += height;
    }
    return texts;
}

// Returns an index into offered, not a position on screen: with firstRow 3, a click on the topmost
// row shown gives 3.
int32_t HighScoreScreen::ColumnRowAt(int32_t x, int32_t y) const
{
    if (x <= kColumnX || x >= kColumnRight)
        return -1;
    const int32_t lineHeight = SmallLineHeight();
    int32_t top = kColumnTop;
    for (int32_t row = firstRow; row < firstRow + kColumnRows && row < static_cast<int32_t>(offered.size()); ++row)
    {
        const int32_t height = lineHeight + (offered[size_t(row)] == ScoreTable::kCampaignList ? kCampaignRowExtra : 0);
        if (top <= y && y < top + height)
            return row;
        top += height;
    }
    return -1;
}

std::vector<ScreenText> HighScoreScreen::EntryTexts() const
{
    std::vector<ScreenText> texts;
    // currentList can be set from outside, so it is checked before it indexes the table.
    if (currentList < 0 || currentList >= ScoreTable::kLists)
        return texts;
    const bool campaign = currentList == ScoreTable::kCampaignList;
    const int32_t top = campaign ? 126 : 128;
    // The first place stands for the whole list: a score of 0 there gives the single line instead
    // of the entries.
    if (table.At(currentList, 0).score == 0)
    {
        texts.push_back(MakeText(GameApp::kRegularFont, kNameX, top, 1.0f,
                                 campaign ? "No scores set for the Campaign" : "No scores set for this animal type"));
        return texts;
    }
    const float scale = campaign ? 0.8f : 1.0f;
    for (int32_t place = 0; place < ScoreTable::kPlaces; ++place)
    {
        const ScoreEntry& entry = table.At(currentList, place);
        if (entry.score <= 0)
            continue;
        // The position follows the place and not the number of entries drawn, so a skipped entry
        // leaves a gap. Place 3 of a species list sits at 128 + 75 = 203.
        const int32_t y = top + kEntryStep * place;
        // The highlight names list and place in one number, so with ten places 652 is place 2 of
        // list 65. The colour applies only during the lit half of the blink.
        const float* colour =
            blink && highlight == currentList * ScoreTable::kPlaces + place ? kListHighlight : nullptr;
        texts.push_back(MakeText(GameApp::kRegularFont, kNameX, y, scale, entry.name, colour));
        texts.push_back(MakeText(GameApp::kRegularFont, kScoreX, y, scale, std::to_string(entry.score), colour));
        texts.push_back(MakeText(GameApp::kRegularFont, kDateX, y, scale, ScoreDateText(entry.time), colour));
        if (campaign)
        {
            // Holds the 16 digits and the terminator that EncodeEntry may write.
            char digits[17];
            EncodeEntry(currentList * ScoreTable::kPlaces + place, digits);
            const std::string line = std::string("Encoded Score: ") + digits;
            // Measured at the same 0.8 scale it is drawn with, or it would be off centre. The 12
            // pixels put it between this entry and the next, which is 25 below.
            texts.push_back(MakeText(GameApp::kRegularFont,
                                     CentredLeft(GameApp::kRegularFont, kEncodedCentre, 0.8f, line), y + 12, 0.8f, line,
                                     colour));
        }
    }
    return texts;
}

// Enciphers with the key in settings, so Load must have run before. The buffer is terminated
// first, which leaves callers an empty string for an index outside the table.
int32_t HighScoreScreen::EncodeEntry(int32_t index, char* out) const
{
    out[0] = '\0';
    if (index < 0 || index >= ScoreTable::kEntries)
        return 0;
    const ScoreEntry& entry = table.entries[size_t(index)];
    const std::string digits = EncodeScore(settings.key, entry.score, entry.time);
    std::snprintf(out, 17, "%s", digits.c_str());
    return static_cast<int32_t>(digits.size());
}

// Needs Enter to have run, as the slider is used without a null check once the column scrolls.
void HighScoreScreen::Draw()
{
    GameApp& app = *gGameApp;
    qDevice* device = app.device;
    const int32_t count = static_cast<int32_t>(offered.size());
    // currentRow follows currentList here when the list was set from outside. A click sets both
    // together and so never gets in.
    if (count > 0 && currentList != offered[size_t(currentRow)])
    {
        const auto found = std::find(offered.begin(), offered.end(), currentList);
        // A list that is not on offer gives way to the one of the current row, whose picture is
        // already loaded.
        if (found != offered.end())
        {
            currentRow = static_cast<int32_t>(found - offered.begin());
            // Scrolls just far enough to show the row: row 12 gives firstRow 3 and appears last,
            // while rows 0 to 9 show the column from its top.
            firstRow = currentRow > kColumnRows - 1 ? currentRow - (kColumnRows - 1) : 0;
            LoadListPicture();
        }
        else
            currentList = offered[size_t(currentRow)];
    }

    app.SetCursorImage(app.cursorImages[GameApp::kArrowCursor]);
    qBitmap* backBuffer = device->GetBackBuffer();
    if (background != nullptr)
        background->Blit(0, 0, backBuffer);
    if (listPicture != nullptr)
        listPicture->Blit(65, 89, backBuffer);
    if (count > kColumnRows)
    {
        if (columnBackground != nullptr)
            columnBackground->Blit(262, 240, backBuffer);
        slider->x = 258;
        slider->y = SliderTop();
        slider->Draw(device);
    }

    int32_t mouseX = 0, mouseY = 0;
    app.GetMousePos(&mouseX, &mouseY);
    device->SetOverlayState(false);
    DrawScreenTexts(ColumnTexts(mouseX, mouseY));
    device->SetOverlayState(true);

    DrawScreenTexts({MakeText(GameApp::kRegularFont, 296, 105, 1.0f, "Hunter's Name"),
                     MakeText(GameApp::kRegularFont, 430, 105, 1.0f, "Score"),
                     MakeText(GameApp::kRegularFont, 498, 105, 1.0f, "Date")});
    // The countdown restarts in full after a flip instead of carrying the remainder, so a long
    // frame causes one flip and not several.
    blinkCountdown -= device->GetFrameTime();
    if (blinkCountdown < 0)
    {
        blink = !blink;
        blinkCountdown = kBlinkMilliseconds;
    }
    DrawScreenTexts(EntryTexts());
    device->FlushScene();
    // Encoded scores are shown only for the campaign list, so the upload button appears only with
    // it.
    if (uploadButton != nullptr)
        uploadButton->visible = currentList == ScoreTable::kCampaignList;
}

void HighScoreScreen::Close()
{
    gGameApp->SetScreen(returnScreen != nullptr ? returnScreen : gMainMenuScreen);
}

void HighScoreScreen::MouseUp(int32_t, int32_t x, int32_t y)
{
    GameApp& app = *gGameApp;
    Widget* hit = app.WidgetAt(x, y);
    // An open message box takes every click: one on the box closes it, and one elsewhere does
    // nothing.
    if (messageBox != nullptr)
    {
        if (hit == messageBox)
        {
            app.RemoveWidget(messageBox);
            messageBox = nullptr;
        }
        return;
    }
    // Scrolling keeps firstRow between 0 and count - 10. With 18 lists it stops at 8; with fewer
    // than ten the upper bound is negative and the outer max brings it back to 0.
    const int32_t count = static_cast<int32_t>(offered.size());
    if (hit == backButton)
        Close();
    else if (hit == upButton)
        firstRow = std::max(firstRow - 1, 0);
    else if (hit == downButton)
        firstRow = std::max(std::min(firstRow + 1, count - kColumnRows), 0);
    else if (hit == uploadButton)
    {
        char text[MessageDialog::kTextSize];
        std::snprintf(text, sizeof text, "To upload your Encoded Score go to\n%s", settings.siteAddress.c_str());
        messageBox = app.AddDialog(-1, -1, text, MessageDialog::kOk);
        if (messageBox != nullptr)
            messageBox->textOffsetY = -15;
    }
    else if (hit == nullptr)
    {
        // Only clicks that hit no widget are looked up in the column.
        const int32_t row = ColumnRowAt(x, y);
        if (row >= 0)
        {
            // Row and list change together, so the next Draw finds them in agreement and leaves
            // the scroll position alone.
            currentRow = row;
            currentList = offered[size_t(row)];
            LoadListPicture();
        }
    }
}

void HighScoreScreen::KeyDown(int32_t key)
{
    // While the box is open ESC closes only the box; leaving the screen takes a second press.
    if (messageBox != nullptr)
    {
        if (key == kKeyEscape || key == kKeyReturn)
        {
            gGameApp->RemoveWidget(messageBox);
            messageBox = nullptr;
        }
        return;
    }
    if (key == kKeyEscape)
        Close();
}

int32_t HighScoreScreen::Leave()
{
    GameApp& app = *gGameApp;
    // Without a name there is no user data worth keeping, so the file is not written. A failed
    // write is logged and does not stop the screen from closing.
    if (!userData.name.empty())
    {
        std::string error;
        if (!WriteUserData(kUserDataFile, userData, error))
            app.device->DebugLog("Warning: %s", error.c_str());
    }
    app.FreeImage(&listPicture);
    // Goes through the addresses of the members, so that each pointer is cleared along with its
    // widget.
    for (ImageButton** button : {&uploadButton, &backButton, &upButton, &downButton})
    {
        app.RemoveWidget(*button);
        *button = nullptr;
    }
    app.RemoveWidget(messageBox);
    messageBox = nullptr;
    for (qBitmap** picture : {&background, &columnBackground, &userPicture, &userPicture2, &agePicture})
        app.FreeImage(picture);
    delete slider;
    slider = nullptr;
    app.SetCursorImage(app.cursorImages[GameApp::kArrowCursor]);
    // The way back holds for one visit; whoever opens the screen next must set it again or ESC
    // leads to the main menu.
    returnScreen = nullptr;
    // The summary sets the place anew each time it sends the player here.
    highlight = -1;
    return 0;
}
