/*
 * Sells hunting tags for the loaded season out of the career record. Activate loads the
 * background, centres the panel and builds the rows; Update tracks the hovered row, and Render
 * draws from the rows and the record. A click goes through RowAt to Toggle, which only marks a
 * row, so the record stays as it is until Pay moves the cash and the tags. The rows point at
 * species records held by the hunt session, and the corner x0, y0 set in Activate is shared by
 * drawing and hit testing.
 */
#include "game/shell/BuyTagsPanel.h"

#include "game/hunt/HuntSession.h"
#include "game/platform/BitmapFont.h"
#include "game/platform/GrannyModel.h"
#include "game/shell/ConversationPanel.h"
#include "game/shell/GameApp.h"
#include "game/shell/ImageButton.h"
#include "game/shell/WindowMessage.h"

#include <cstdio>

namespace
{
constexpr float kHoverColor[3] = {1.0f, 1.0f, 0.2784f};
constexpr float kOwnedColor[3] = {0.96f, 1.0f, 0.62f};
constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};
constexpr float kScale = 0.5f;
constexpr int32_t kRowStep = 14;

//! The loaded season, or -1 outside the record's seasons.
int32_t Season()
{
    const int32_t season = gHuntSession->career.loadedSeason;
    return season >= 0 && season < CareerRecord::kSeasons ? season : -1;
}

//! A species the shop deals in: present in the area, with its index as its id, in the record.
bool Dealt(const SpeciesInfo& species)
{
    // The range check keeps the index valid for the career's per-species arrays, which Price,
    // Render and Pay read without checking it again.
    return species.templateModel && species.id == species.index && species.index >= 0 &&
           species.index < CareerRecord::kSpecies;
}

// Alignment 0 starts the text at x, 1 centres it on x and 2 ends it at x. A text 101 units wide is
// 50 at half scale, so centring moves it 25 to the left.
void DrawText(qDevice* device, int32_t x, int32_t y, const float color[3], int32_t alignment, const char* text)
{
    BitmapFont* font = gGameApp->fonts[GameApp::kSmallFont];
    if (!font)
        return;
    const int32_t width = static_cast<int32_t>(static_cast<float>(font->GetTextWidth(text)) * kScale);
    if (alignment == 1)
        x -= width / 2;
    else if (alignment == 2)
        x -= width;
    font->red = color[0];
    font->green = color[1];
    font->blue = color[2];
    font->DrawText(device, x, y, kScale, text);
    // The font is shared with other drawing code, so its colour goes back to white.
    font->red = font->green = font->blue = 1.0f;
}
} // namespace

BuyTagsPanel::BuyTagsPanel() = default;

BuyTagsPanel::~BuyTagsPanel()
{
    if (background)
        gGameApp->FreeImage(&background);
}

void BuyTagsPanel::Load(qDevice*) {}

void BuyTagsPanel::Release()
{
    if (background)
        gGameApp->FreeImage(&background);
    Tool::Release();
}

// Without a season the price is 0, since -1 cannot index the table.
int32_t BuyTagsPanel::Price(const Row& row) const
{
    const int32_t season = Season();
    return season < 0 ? 0 : gHuntSession->career.tagPrices[season][row.species->index];
}

int32_t BuyTagsPanel::Total() const
{
    int32_t total = 0;
    for (const Row& row : rows)
        if (row.chosen)
            total += Price(row);
    return total;
}

int32_t BuyTagsPanel::RowAt(int32_t x, int32_t y) const
{
    BitmapFont* font = gGameApp->fonts[GameApp::kSmallFont];
    // Text is drawn at half scale, so half the line height is a row's clickable height. With a
    // line height of 20, row 1 takes y0 + 72 to y0 + 82, and the next three pixels before row 2
    // hit nothing.
    const int32_t half = font ? font->GetLineHeight() / 2 : 0;
    if (x < x0 + 16 || x > x0 + 341)
        return -1;
    for (int32_t k = 0; k < static_cast<int32_t>(rows.size()); ++k)
    {
        const int32_t top = y0 + 58 + kRowStep * k;
        if (y >= top && y <= top + half)
            return k;
    }
    return -1;
}

void BuyTagsPanel::Toggle(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(rows.size()))
        return;
    Row& row = rows[static_cast<size_t>(index)];
    // Un-choosing needs no cash check. With $100 in cash and $60 already chosen, a $40 row is
    // taken and a $41 row is refused.
    if (row.chosen)
        row.chosen = false;
    else if (gHuntSession->career.cash >= Total() + Price(row))
        row.chosen = true;
}

const Matrix4* BuyTagsPanel::Update(float)
{
    int32_t x = 0, y = 0;
    gGameApp->GetMousePos(&x, &y);
    hovered = RowAt(x, y);
    return nullptr;
}

bool BuyTagsPanel::Render(qDevice* device)
{
    if (background)
        background->Blit(x0, y0, device->GetBackBuffer());
    const CareerRecord& career = gHuntSession->career;
    const int32_t season = Season();
    char text[512];
    DrawText(device, x0 + 20, y0 + 44, kWhite, 0, "Available Tags");
    DrawText(device, x0 + 167, y0 + 44, kWhite, 0, "Price");
    DrawText(device, x0 + 240, y0 + 44, kWhite, 1, "Buy?");
    DrawText(device, x0 + 307, y0 + 44, kWhite, 0, "Cost");
    for (int32_t k = 0; k < static_cast<int32_t>(rows.size()); ++k)
    {
        const Row& row = rows[static_cast<size_t>(k)];
        const float* color = k == hovered ? kHoverColor : kWhite;
        const int32_t y = y0 + 58 + kRowStep * k;
        std::snprintf(text, sizeof text, "(%d) %s", career.tagsOffered[season][row.species->index], row.species->name);
        DrawText(device, x0 + 20, y, color, 0, text);
        std::snprintf(text, sizeof text, "$%d", Price(row));
        DrawText(device, x0 + 167, y, color, 0, text);
        DrawText(device, x0 + 240, y, color, 1, row.chosen ? "Yes" : "No");
        // The buffer still holds the price formatted above, so the cost column repeats it for a
        // chosen row.
        if (row.chosen)
            DrawText(device, x0 + 307, y, color, 0, text);
    }
    if (rows.empty())
        DrawText(device, x0 + 20, y0 + 58, kWhite, 0, "None");
    DrawText(device, x0 + 20, y0 + 136, kWhite, 0, "Tags Currently Owned");
    // y moves down only when a species is drawn, so finding it unchanged after the loop means that
    // no tags are owned.
    int32_t y = y0 + 157;
    if (season >= 0)
        for (qListNode<SpeciesInfo>* node = gHuntSession->species.head; node; node = node->next)
        {
            const SpeciesInfo& species = *node->item;
            if (!Dealt(species) || career.tagsOwned[season][species.index] <= 0)
                continue;
            // Kills come first, then tags: one kill on three tags reads (1/3).
            std::snprintf(text, sizeof text, "(%d/%d) %s", career.kills[season][species.index],
                          career.tagsOwned[season][species.index], species.name);
            DrawText(device, x0 + 20, y, kOwnedColor, 0, text);
            y += kRowStep;
        }
    if (y == y0 + 157)
        DrawText(device, x0 + 20, y, kWhite, 0, "None");
    DrawText(device, x0 + 287, y0 + 136, kWhite, 2, "Total Price:");
    std::snprintf(text, sizeof text, "$%d", Total());
    DrawText(device, x0 + 307, y0 + 136, kWhite, 0, text);
    DrawText(device, x0 + 287, y0 + 157, kWhite, 2, "Cash:");
    std::snprintf(text, sizeof text, "$%d", career.cash);
    DrawText(device, x0 + 307, y0 + 157, kWhite, 0, text);
    return true;
}

bool BuyTagsPanel::Activate()
{
    hold.Take();
    // The corner is worked out from the background's size, so the image has to be loaded first;
    // the button is then placed from the corner.
    gGameApp->LoadImage("GameData/Menus/BuyTags/BuyTagsBG.tga", &background);
    qDevice* device = gGameApp->device;
    x0 = (device->GetScreenWidth() - background->GetWidth()) / 2;
    y0 = (device->GetScreenHeight() - background->GetHeight()) / 2;
    continueButton = AddStemButton(x0 + 264, y0 + 231, "GameData/Menus/BuyTags/Continue");
    rows.clear();
    hovered = -1;
    const int32_t season = Season();
    // Rows follow the order of the species list, and the walk stops at kMaxRows, so a sixth
    // species on offer is left out.
    if (season >= 0)
        for (qListNode<SpeciesInfo>* node = gHuntSession->species.head;
             node && static_cast<int>(rows.size()) < kMaxRows; node = node->next)
            if (Dealt(*node->item) && gHuntSession->career.tagsOffered[season][node->item->index] > 0)
                rows.push_back({node->item, false});
    return false;
}

bool BuyTagsPanel::Deactivate()
{
    if (background)
        gGameApp->FreeImage(&background);
    RemovePanelWidget(continueButton);
    hold.Give();
    return false;
}

void BuyTagsPanel::Pay()
{
    CareerRecord& career = gHuntSession->career;
    const int32_t season = Season();
    if (season >= 0)
        for (const Row& row : rows)
            if (row.chosen)
            {
                const int32_t index = row.species->index;
                // Toggle compared the chosen total with the cash as each row was chosen, so the
                // price is taken off here without another test.
                career.cash -= career.tagPrices[season][index];
                // The offer is copied before it is cleared; the other way round the player would
                // pay for no tags. With the offer at 0, the next Activate no longer lists the
                // species.
                career.tagsOwned[season][index] = career.tagsOffered[season][index];
                career.tagsOffered[season][index] = 0;
            }
    // Dropping the rows also drops the choices, so they cannot be paid for twice.
    rows.clear();
    ResumeExpertHunterTalk();
}

bool BuyTagsPanel::MouseUp(int32_t, int32_t x, int32_t y)
{
    // Continue takes the same path as Enter. The button is tested for null first, so that a miss
    // cannot match a button that is not there.
    if (continueButton && gGameApp->WidgetAt(x, y) == continueButton)
        return KeyDown(kKeyReturn);
    // RowAt gives -1 for a click beside the rows, and Toggle ignores that index.
    Toggle(RowAt(x, y));
    return false;
}

bool BuyTagsPanel::KeyDown(int32_t key)
{
    if (key == kKeyReturn)
        Pay();
    else if (key == kKeyEscape)
        gHuntSession->SetActiveTool(nullptr);
    return false;
}
