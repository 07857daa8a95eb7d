/*
 * Runs the hunt's pause menu. Activate builds the buttons, Render refreshes their visibility and
 * draws the background, and MouseUp and KeyDown act at once or open a Yes/No question. An open
 * question takes over clicks and keys until Answer settles it. Whoever wants Resume to lead back
 * to a tool must set returnTool after activation, because Activate clears it.
 */
#include "game/shell/EscMenuPanel.h"

#include "game/equipment/ItemTable.h"
#include "game/hunt/HuntSession.h"
#include "game/shell/GameApp.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/OptionsScreen.h"
#include "game/shell/StatsScreen.h"
#include "game/shell/SummaryScreen.h"
#include "game/shell/WindowMessage.h"

#include <string>

namespace
{
constexpr int32_t kCampaign = 1;

//! Closes the menu and shows the screen, whose way back is the hunt.
template <class ShownScreen> void ShowOverHunt(ShownScreen* screen)
{
    // The menu closes even when there is no screen to show.
    gHuntSession->SetActiveTool(nullptr);
    if (screen == nullptr)
        return;
    gGameApp->SetScreen(screen);
    // Set after the switch: a screen forgets its way back when it is left.
    screen->returnScreen = gHuntSession;
}
} // namespace

EscMenuPanel::EscMenuPanel() = default;

EscMenuPanel::~EscMenuPanel()
{
    ReleasePanelPicture(background);
}

void EscMenuPanel::Load(qDevice*)
{
    background = LoadPanelPicture("GameData/Menus/ESCMenu/Background.tga");
}

void EscMenuPanel::Release()
{
    ReleasePanelPicture(background);
    Tool::Release();
}

void EscMenuPanel::Origin(int32_t* left, int32_t* top) const
{
    qDevice* device = gGameApp->device;
    const int32_t width = device->GetScreenWidth(), height = device->GetScreenHeight();
    // Without a picture the size counts as 0 and the corner is the screen's middle. On 1024 x 768
    // a 400 x 300 picture starts at 312, 234.
    const int32_t pictureWidth = background ? background->GetWidth() : 0;
    const int32_t pictureHeight = background ? background->GetHeight() : 0;
    *left = width / 2 - pictureWidth / 2;
    *top = width < 640 ? 0 : height / 2 - pictureHeight / 2;
}

void EscMenuPanel::ApplyVisibility()
{
    const bool fromVehicle = returnTool != nullptr;
    for (int b : {kSaveGame, kLoadGame, kOptions, kPlayerStats, kEndSeason})
        if (buttons[b])
            buttons[b]->visible = !fromVehicle;
}

bool EscMenuPanel::Render(qDevice* device)
{
    // Repeated on each draw, because returnTool may be set after Activate has run.
    ApplyVisibility();
    int32_t left = 0, top = 0;
    Origin(&left, &top);
    if (background)
        background->Blit(left, top, device->GetBackBuffer());
    return true;
}

bool EscMenuPanel::Activate()
{
    hold.Take();
    int32_t left = 0, top = 0;
    Origin(&left, &top);
    const CareerRecord& career = gHuntSession->career;
    const bool endSeason = career.mode == kCampaign && gHuntSession->AllTagsFilled();
    // End Season gets no button unless it is offered, which is why ApplyVisibility tests each
    // pointer.
    for (int b = 0; b < kButtons; ++b)
        if (b != kEndSeason || endSeason)
            buttons[b] =
                AddStemButton(left + 37, top + kButtonRows[b], std::string("GameData/Menus/ESCMenu/") + kStems[b]);
    returnTool = nullptr;
    endMapQuestion = leaveQuestion = nullptr;
    ApplyVisibility();
    return false;
}

void EscMenuPanel::RemoveQuestions()
{
    for (MessageDialog** question : {&endMapQuestion, &leaveQuestion})
        RemovePanelWidget(*question);
}

bool EscMenuPanel::Deactivate()
{
    RemoveQuestions();
    for (ImageButton*& button : buttons)
        RemovePanelWidget(button);
    hold.Give();
    return false;
}

void EscMenuPanel::Answer(MessageDialog*& question, bool yes)
{
    // Read before the dialog is removed, while the members still tell which question was open.
    const bool leaving = question == leaveQuestion;
    RemovePanelWidget(question);
    // No just takes the question away; the menu stays open.
    if (!yes)
        return;
    gHuntSession->SetActiveTool(nullptr);
    if (!leaving)
    {
        // Ending the map only sets a flag on the session here; leaving the region is carried out
        // below at once.
        gHuntSession->endConfirmed = 1;
        return;
    }
    // The unload destroys the hunter's tools, this menu among them: nothing of it is
    // touched from here on.
    gHuntSession->UnloadArea(true);
    gGameApp->SetScreen(gSummaryScreen);
}

bool EscMenuPanel::MouseUp(int32_t, int32_t x, int32_t y)
{
    Widget* hit = gGameApp->WidgetAt(x, y);
    MessageDialog* question = endMapQuestion ? endMapQuestion : leaveQuestion;
    if (question)
    {
        // Clicks beside the dialog are swallowed, so the buttons are dead while it is open. An
        // answer of 1 is Yes.
        if (hit == question)
            Answer(question == endMapQuestion ? endMapQuestion : leaveQuestion, question->answer == 1);
        return false;
    }
    // Must come before the comparisons: a missing End Season button is null too, and a null hit
    // would match it.
    if (!hit)
        return false;
    // Shares the Enter path. No question is open at this point, so the key cannot be taken for a
    // Yes.
    if (hit == buttons[kResumeGame])
        return KeyDown(kKeyReturn);
    if (hit == buttons[kSaveGame])
        gHuntSession->SetActiveTool(GetSetupTool(SetupTool::SaveGamePanel));
    else if (hit == buttons[kLoadGame])
        gHuntSession->SetActiveTool(GetSetupTool(SetupTool::LoadGamePanel));
    else if (hit == buttons[kOptions])
        ShowOverHunt(gOptionsScreen);
    else if (hit == buttons[kPlayerStats])
        ShowOverHunt(gStatsScreen);
    else if (hit == buttons[kEndSeason])
        endMapQuestion = gGameApp->AddDialog(-1, -1, "Are you sure you want\nto end this map?", 4);
    else if (hit == buttons[kEndGame])
        leaveQuestion = gGameApp->AddDialog(-1, -1, "Are you sure you want\nto leave the region?", 4);
    return false;
}

bool EscMenuPanel::KeyDown(int32_t key)
{
    if (key != kKeyReturn && key != kKeyEscape)
        return false;
    if (endMapQuestion || leaveQuestion)
    {
        // A reference to the member itself, since Answer compares it with leaveQuestion and
        // removes the dialog through it.
        MessageDialog*& question = endMapQuestion ? endMapQuestion : leaveQuestion;
        Answer(question, key == kKeyReturn);
        return false;
    }
    gHuntSession->SetActiveTool(returnTool);
    return false;
}
