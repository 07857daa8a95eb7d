/*
 * Shows the hunting guide: LoadPage fills the pages and their pictures, Enter makes the buttons
 * and the slider, and Layout turns the current page from topLine on into placed items. Draw paints
 * those items and records where the sound icons landed, and MouseUp tests clicks against that
 * record, so an icon can be clicked only after a frame has shown it. Tabs, scroll buttons and the
 * held-button repeat change just page and topLine, from which the next frame is laid out afresh.
 */
#include "game/shell/HelpScreen.h"

#include "core/TeskError.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "game/platform/Sound2D.h"
#include "game/shell/GameApp.h"
#include "game/shell/HelpFile.h"
#include "game/shell/HuntHubScreen.h"
#include "game/shell/ImageButton.h"
#include "game/shell/ScreenText.h"
#include "game/shell/WindowMessage.h"
#include "model/DataPath.h"
#include "render/qSprite.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

HelpScreen* gHelpScreen = nullptr;

namespace
{
constexpr const char* kRInfo = "GameData/Menus/RInfo/";
constexpr int32_t kTextX = 256, kTopY = 98, kBottomY = 376, kLineStep = 12, kDirectiveStep = 32;
constexpr int32_t kMostLinesDrawn = 28;
constexpr int32_t kIconSize = 32;
//! The sound's stored volume and loop count.
constexpr int kKeepStored = -2000;
constexpr const char* kTabStems[HelpScreen::kPages] = {"Landscape", "Climate", "FloraFauna", "Game", "Gear"};

//! A picture of the data folder in the back buffer's format, or null with the reason.
qBitmap* LoadBitmap(const char* path, std::string& error)
{
    // The bitmap returned is the caller's to Release; it is not one of the app's LoadImage
    // pictures.
    qDevice* device = gGameApp->device;
    qBitmap* bitmap = nullptr;
    device->CreateBitmap(&bitmap);
    if (bitmap->Load(DataFilePath(path).c_str(), 0, 0) < 0)
    {
        const char* reason = bitmap->GetErrorString(0);
        error = reason != nullptr ? reason : "";
        bitmap->Release();
        return nullptr;
    }
    bitmap->Reformat(device->GetBackBuffer()->GetFormat());
    return bitmap;
}

} // namespace

HelpScreen::HelpScreen()
{
    click = 1;
    // One empty page, so there is something to lay out before the first LoadPage.
    pages.resize(1);
}

HelpScreen::~HelpScreen()
{
    StopSound();
    ReleasePictures();
    Unload();
}

void HelpScreen::Load()
{
    GameApp& app = *gGameApp;
    app.LoadImage("GameData/Menus/RInfo/HuntingGuide.tga", &background);
    app.LoadImage("GameData/Menus/RInfo/ScrollBG.tga", &scrollBackground);
    std::string error;
    soundIcon = LoadBitmap("GameData/Help/wave.tga", error);
    if (soundIcon == nullptr)
        throw TeskError("%s", error.c_str());
    soundIcon->SetColorKey(0xFFFF00FF);
}

void HelpScreen::Unload()
{
    // The icon came from LoadBitmap and is released directly, while the two backgrounds go back
    // through the app, which may already be gone when the destructor runs.
    if (soundIcon != nullptr)
    {
        soundIcon->Release();
        soundIcon = nullptr;
    }
    if (gGameApp != nullptr)
        for (qBitmap** slot : {&background, &scrollBackground})
            gGameApp->FreeImage(slot);
}

void HelpScreen::ReleasePictures()
{
    for (PagePicture& picture : pictures)
        if (picture.bitmap != nullptr)
            picture.bitmap->Release();
    pictures.clear();
}

// Area 0 reads "GameData/Help/1.txt". The old pictures go first, since the callback adds the new
// ones while the file is being read.
bool HelpScreen::LoadPage(int32_t area)
{
    ReleasePictures();
    char path[64];
    std::snprintf(path, sizeof path, "GameData/Help/%d.txt", area + 1);
    qDevice* log = gGameApp->device;
    HelpPages read;
    const bool ok = ReadHelpFile(path, log, read,
                                 [&](const std::string& picturePath)
                                 {
                                     std::string error;
                                     qBitmap* bitmap = LoadBitmap(picturePath.c_str(), error);
                                     if (bitmap == nullptr)
                                     {
                                         log->DebugLog("%s", error.c_str());
                                         return false;
                                     }
                                     pictures.push_back({picturePath, bitmap});
                                     return true;
                                 });
    // No pages at all means the file did not open: the old text stays, though its pictures are
    // gone. When a picture fails instead, the part read so far replaces the old pages and the
    // result is still false.
    if (read.pages.empty())
        return false;
    pages.clear();
    for (std::vector<std::string>& lines : read.pages)
        pages.push_back({std::move(lines)});
    page = 0;
    topLine = 0;
    return ok;
}

// Reads no help file: the pages are those of the last LoadPage. Leave releases the pictures but
// keeps the text, so a new visit needs LoadPage again to show pictures.
int32_t HelpScreen::Enter()
{
    GameApp& app = *gGameApp;
    slider = new qSprite(app.device, "GameData/Menus/RInfo/ScrollSlider.tga");
    slider->material.SetBlendPreset(13);
    const std::string rinfo = kRInfo;
    backButton = AddStemButton(547, 434, rinfo + "Back");
    scrollUpButton = AddStemButton(553, 98, rinfo + "ScrollUp");
    scrollDownButton = AddStemButton(553, 276, rinfo + "ScrollDown");
    const int32_t tabY[kPages] = {164, 208, 253, 298, 343};
    for (int32_t index = 0; index < kPages; ++index)
        tabs[index] = AddStemButton(68, tabY[index], rinfo + kTabStems[index]);
    page = 0;
    topLine = 0;
    heldUp = heldDown = 0;
    return 0;
}

void HelpScreen::StopSound()
{
    if (sound)
    {
        sound->Stop(playId);
        sound.reset();
    }
    // Reset even when no sound is held, so an old id is not kept.
    playId = -1;
}

int32_t HelpScreen::Leave()
{
    StopSound();
    ReleasePictures();
    delete slider;
    slider = nullptr;
    RemoveWidgetIn(backButton);
    RemoveWidgetIn(scrollUpButton);
    RemoveWidgetIn(scrollDownButton);
    for (ImageButton*& tab : tabs)
        RemoveWidgetIn(tab);
    // The way back holds for one visit; the next one goes to the hunt hub unless it is set again.
    returnScreen = nullptr;
    return 0;
}

void HelpScreen::Scroll(int32_t step)
{
    // A tab can select a page the file does not have, which counts as zero lines here. With 42
    // lines topLine runs from 0 to 28, so the last 14 can still be reached.
    const int32_t lines = page < static_cast<int32_t>(pages.size()) ? static_cast<int32_t>(pages[page].lines.size()) : 0;
    topLine = std::clamp(topLine + step, 0, std::max(lines - kShownLines, 0));
}

int32_t HelpScreen::SliderY() const
{
    const int32_t lines = page < static_cast<int32_t>(pages.size()) ? static_cast<int32_t>(pages[page].lines.size()) : 0;
    // A page that fits has nothing to scroll: the slider stays at the top.
    if (lines <= kShownLines)
        return 128;
    // Spreads the 113 pixels of travel over the possible top lines. With 42 lines, topLine 14
    // gives 128 + 14 * 113 / 28 = 184, and topLine 28 gives 241.
    return std::min(128 + topLine * 113 / (lines - kShownLines), 241);
}

std::vector<HelpScreen::Item> HelpScreen::Layout() const
{
    std::vector<Item> items;
    if (page >= static_cast<int32_t>(pages.size()))
        return items;
    const std::vector<std::string>& lines = pages[page].lines;
    int32_t y = kTopY;
    // A page of plain text ends by height before it reaches this count: the 24th line sits at 98 +
    // 23 * 12 = 374, and the next would be at 386. Items start at topLine, so a picture disappears
    // whole once its own line scrolls off.
    const int32_t last = std::min(topLine + kMostLinesDrawn, static_cast<int32_t>(lines.size()));
    for (int32_t index = topLine; index < last && y <= kBottomY; ++index)
    {
        const std::string& line = lines[index];
        if (line.empty() || line[0] != '/')
        {
            std::string text = line;
            // The reader keeps line ends. A blank line becomes an empty text here but still takes
            // its 12 pixels.
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            items.push_back({Item::kText, kTextX, y, text});
            y += kLineStep;
            continue;
        }
        const int32_t top = y;
        y += kDirectiveStep;
        // A directive needs its 32 pixels above y 376 or it is left out. One at y 343 still fits,
        // as it ends at 375; one at 344 does not.
        if (y >= kBottomY)
            continue;
        if (line.compare(0, 2, "/I") == 0)
        {
            // Pictures are matched by path, not by order, so two lines naming the same file both
            // show the first match. The empty path is skipped because it would be found in every
            // line.
            for (int32_t picture = 0; picture < static_cast<int32_t>(pictures.size()); ++picture)
                if (!pictures[picture].path.empty() && line.find(pictures[picture].path) != std::string::npos)
                {
                    const int32_t height = pictures[picture].bitmap->GetHeight();
                    Item item{Item::kPicture, kTextX, top, pictures[picture].path, picture,
                              std::min(height, kBottomY - top)};
                    items.push_back(item);
                    // The full height counts even when the drawn part is cut, so a tall picture
                    // pushes y past the bottom and ends the loop. A line without a match keeps the
                    // plain 32 pixel step.
                    y = top + height + 10;
                    break;
                }
        }
        else if (line.compare(0, 2, "/S") == 0)
            items.push_back({Item::kSound, kTextX, top, HelpDirectiveArgument(line)});
    }
    return items;
}

void HelpScreen::Draw()
{
    GameApp& app = *gGameApp;
    if (heldUp || heldDown)
    {
        // At 60 frames a second each frame takes off 16 ms, so the 150 ms run out on the tenth
        // frame. The time left over is dropped, and a slow frame still scrolls one line only.
        holdMs -= static_cast<int32_t>(app.frameSeconds * 1000.0f);
        if (holdMs < 0)
        {
            holdMs = kHoldMs;
            Scroll(heldUp ? -1 : 1);
        }
    }
    // Rebuilt with each frame, so clicks follow what is on the screen after scrolling or a change
    // of page.
    hotspots.clear();
    qDevice* device = app.device;
    qBitmap* backBuffer = device->GetBackBuffer();
    device->SetOverlayState(false);
    if (background != nullptr)
        background->Blit(0, 0, backBuffer);
    if (scrollBackground != nullptr)
        scrollBackground->Blit(553, 90, backBuffer);
    if (slider != nullptr)
    {
        slider->x = 550;
        slider->y = SliderY();
        slider->Draw(device);
    }
    std::vector<ScreenText> texts;
    for (const Item& item : Layout())
    {
        if (item.kind == Item::kText)
            texts.push_back(MakeText(GameApp::kSmallFont, item.x, item.y, 0.5f, item.text));
        else if (item.kind == Item::kPicture)
        {
            qBitmap* bitmap = pictures[item.picture].bitmap;
            const float width = static_cast<float>(bitmap->GetWidth()), height = static_cast<float>(item.height);
            // Source and destination have the same size, so a picture too tall for the page is cut
            // at the bottom, not squeezed.
            const float source[4] = {0, 0, width, height};
            const float destination[4] = {static_cast<float>(item.x), static_cast<float>(item.y), width, height};
            bitmap->BlitRect(source, destination, backBuffer);
        }
        else
        {
            if (soundIcon != nullptr)
            {
                const float source[4] = {0, 0, static_cast<float>(soundIcon->GetWidth()),
                                         static_cast<float>(soundIcon->GetHeight())};
                // The whole icon is scaled to 32 by 32, the same square that MouseUp tests.
                const float destination[4] = {static_cast<float>(item.x), static_cast<float>(item.y), kIconSize,
                                              kIconSize};
                soundIcon->BlitRect(source, destination, backBuffer);
            }
            hotspots.push_back({item.x, item.y, item.text});
        }
    }
    DrawScreenTexts(texts);
    device->SetOverlayState(true);
}

void HelpScreen::GoBack()
{
    Screen* back = returnScreen != nullptr ? returnScreen : gHuntHubScreen;
    gGameApp->SetScreen(back);
}

void HelpScreen::KeyDown(int32_t key)
{
    if (key == kKeyEscape)
        GoBack();
}

void HelpScreen::MouseDown(int32_t, int32_t x, int32_t y)
{
    Widget* hit = gGameApp->WidgetAt(x, y);
    if (hit == nullptr)
        return;
    if (hit == scrollUpButton || hit == scrollDownButton)
    {
        heldUp = hit == scrollUpButton;
        heldDown = hit == scrollDownButton;
        holdMs = kHoldMs;
        // Scrolls once at the press; Draw repeats it while the button is held.
        Scroll(heldUp ? -1 : 1);
    }
}

void HelpScreen::MouseUp(int32_t, int32_t x, int32_t y)
{
    // Any release ends the scrolling, even when the pointer has left the button.
    heldUp = heldDown = 0;
    Widget* hit = gGameApp->WidgetAt(x, y);
    // The null test matters: before Enter and after Leave backButton may be null, and a click on
    // nothing would match it.
    if (hit == backButton && hit != nullptr)
    {
        GoBack();
        // No widget pointer is used after the change of screen.
        return;
    }
    for (int32_t index = 0; index < kPages; ++index)
        if (hit != nullptr && hit == tabs[index])
        {
            page = index;
            topLine = 0;
            return;
        }
    // A widget over a sound icon takes the click.
    if (hit != nullptr)
        return;
    // The edges do not count: an icon at x 256 answers from 257 to 287.
    for (const Hotspot& spot : hotspots)
        if (x > spot.x && x < spot.x + kIconSize && y > spot.y && y < spot.y + kIconSize)
        {
            // The sound before it stops first, so one plays at a time.
            StopSound();
            sound = std::make_unique<Sound2D>();
            sound->Create(gGameApp->soundSystem, spot.file.c_str());
            playId = sound->Play(kKeepStored, kKeepStored);
            return;
        }
}
