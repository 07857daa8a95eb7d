/*
 * Shows one trophy of the career record as a card over the hunt or the lodge. TrophyCardFor picks
 * the trophy, and making the card the active tool comes after, because Activate chooses the head
 * picture by the trophy's species. Activate, Render and the OK button all measure from Origin, so
 * the parts keep their places on the card. The background lasts from Load to Release, the head and
 * button only from Activate to Deactivate.
 */
#include "game/shell/TrophyDisplay.h"

#include "game/equipment/ItemTable.h"
#include "game/hunt/HuntSession.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/GameApp.h"
#include "game/shell/ImageButton.h"
#include "game/shell/WindowMessage.h"

#include <cstdio>

namespace
{
constexpr int32_t kLodgeArea = -4;
//! Units of distance in a yard.
constexpr int32_t kUnitsPerYard = 3;
} // namespace

TrophyDisplay::TrophyDisplay() = default;

TrophyDisplay::~TrophyDisplay()
{
    ReleasePanelPicture(background);
}

void TrophyDisplay::Load(qDevice*)
{
    background = LoadPanelPicture("GameData/Menus/Trophy/trophy.tga");
    // The default for each showing; Deactivate sets it again.
    inHunt = 1;
}

void TrophyDisplay::Release()
{
    ReleasePanelPicture(background);
    Tool::Release();
}

std::string TrophyDisplay::CardText(const TrophyRecord& trophy)
{
    char text[512];
    // Whole yards, the rest dropped: a distance of 100 gives 33.
    const int32_t yards = trophy.distance / kUnitsPerYard;
    // Negative points mean the trophy has none; 0 still prints "(0 point)". The empty first item
    // keeps a blank line where Render draws the species name.
    if (trophy.points >= 0)
        std::snprintf(text, sizeof text,
                      "%s\n%d lbs (%d point)\nDistance: %d yards\n%d Clean kill bonus\n%d Weather bonus\n%d Difficulty "
                      "Penalty\n%d Overpower penalty\n%d Total Score, $%d award",
                      "", trophy.weight, trophy.points, yards, trophy.cleanBonus, trophy.weatherBonus,
                      trophy.difficultyPenalty, trophy.overpowerPenalty, trophy.total, trophy.award);
    else
        std::snprintf(text, sizeof text,
                      "%s\n%d lbs\nDistance: %d yards\n%d Clean kill bonus\n%d Weather bonus\n%d Difficulty "
                      "Penalty\n%d Overpower penalty\n%d Total Score, $%d award",
                      "", trophy.weight, yards, trophy.cleanBonus, trophy.weatherBonus, trophy.difficultyPenalty,
                      trophy.overpowerPenalty, trophy.total, trophy.award);
    return text;
}

void TrophyDisplay::Origin(int32_t* left, int32_t* top) const
{
    qDevice* device = gGameApp->device;
    // A card of 400 by 200 on a 1024 by 768 screen starts at 312, 284. Screens narrower than 640
    // put it at the top edge. Without a background its size counts as 0, which gives the screen's
    // centre.
    const int32_t width = device->GetScreenWidth(), height = device->GetScreenHeight();
    *left = (width - (background ? background->GetWidth() : 0)) / 2;
    *top = width < 640 ? 0 : (height - (background ? background->GetHeight() : 0)) / 2;
}

const TrophyRecord* TrophyDisplay::Trophy() const
{
    if (trophyIndex < 0 || trophyIndex >= CareerRecord::kTrophies)
        return nullptr;
    // Points into the session's career record, so the caller must not free it.
    return &gHuntSession->career.trophies[trophyIndex];
}

bool TrophyDisplay::Activate()
{
    if (inHunt)
        hold.Take();
    int32_t left = 0, top = 0;
    Origin(&left, &top);
    okButton = AddStemButton(left + 205, top + 162, "GameData/Menus/Trophy/ok");
    // An index outside the record leaves the card without a head, and Render then draws no text
    // either.
    if (const TrophyRecord* trophy = Trophy())
    {
        char path[64];
        std::snprintf(path, sizeof path, "GameData/Menus/Trophy/Heads/%d.tga", trophy->species);
        gGameApp->LoadImage(path, &head);
    }
    return false;
}

bool TrophyDisplay::Deactivate()
{
    RemovePanelWidget(okButton);
    if (head)
        gGameApp->FreeImage(&head);
    // Must see the same inHunt as Activate did, so that hold is given back exactly when it was
    // taken. The reset comes after, so a cleared flag serves one showing only.
    if (inHunt)
        hold.Give();
    inHunt = 1;
    return false;
}

bool TrophyDisplay::Render(qDevice* device)
{
    int32_t left = 0, top = 0;
    Origin(&left, &top);
    qBitmap* backBuffer = device->GetBackBuffer();
    if (background)
        background->Blit(left, top, backBuffer);
    if (head)
        head->Blit(left + 160, top + 50, backBuffer);
    const TrophyRecord* trophy = Trophy();
    BitmapFont* font = gGameApp->fonts[GameApp::kRegularFont];
    // The pictures are already drawn by now; only the text needs a trophy and a font.
    if (!trophy || !font)
        return true;
    if (const SpeciesInfo* species = gHuntSession->FindSpecies(trophy->species))
        font->DrawText(device, left + 16, top + 50, 0.6f, species->name);
    font->DrawText(device, left + 16, top + 50, 0.7f, CardText(*trophy).c_str());
    return true;
}

bool TrophyDisplay::MouseUp(int32_t, int32_t x, int32_t y)
{
    // WidgetAt decides which widget is hit, so a click counts only when it finds this button at
    // the point.
    if (okButton && gGameApp->WidgetAt(x, y) == okButton)
        gHuntSession->SetActiveTool(gHuntSession->career.area == kLodgeArea ? GetSetupTool(SetupTool::Lodge) : nullptr);
    return false;
}

bool TrophyDisplay::KeyDown(int32_t key)
{
    if (key == kKeyReturn || key == kKeyEscape)
        gHuntSession->SetActiveTool(nullptr);
    return false;
}

TrophyDisplay* TrophyCardFor(int32_t index)
{
    // The cast gives null both for an empty slot and for a tool of another type. A refused index
    // leaves the card's earlier trophyIndex as it was.
    auto* card = dynamic_cast<TrophyDisplay*>(GetSetupTool(SetupTool::TrophyDisplay));
    if (!card || index < 0 || index >= CareerRecord::kTrophies)
        return nullptr;
    card->trophyIndex = index;
    return card;
}

void ShowTrophyCard(int32_t index)
{
    if (TrophyDisplay* card = TrophyCardFor(index))
        gHuntSession->SetActiveTool(card);
}
