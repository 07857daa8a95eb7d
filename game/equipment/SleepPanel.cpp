/*
 * Lets the hunter sleep behind a grey veil without a shelter. Activate saves the control and view
 * modes, locks the hunter and starts the rest; Render then advances the rest and fades the veil. A
 * key or click only clears the active tool, while the restoring is done in Deactivate.
 */
#include "game/equipment/SleepPanel.h"

#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/shell/GameApp.h"
#include "platform/input/Pointer.h"
#include "render/qSprite.h"

SleepPanel::SleepPanel()
{
    allowsRunning = 1;
    movable = 1;
}

SleepPanel::~SleepPanel()
{
    delete veil;
}

bool SleepPanel::Activate()
{
    HuntSession& hunt = *gHuntSession;
    Hunter* hunter = hunt.hunter;
    // A refusal comes before anything is saved or changed, so there is nothing to restore.
    if (!hunter || hunter->motionState == Hunter::kFixed || inUse)
    {
        hunt.SetActiveTool(nullptr);
        return false;
    }
    qDevice* device = gGameApp->device;
    delete veil;
    veil = new qSprite;
    veil->width = device->GetScreenWidth();
    veil->height = device->GetScreenHeight();
    veil->red = veil->green = veil->blue = 0.5f;
    veil->alpha = 1.0f;
    hunter->backpackOpen = 0;
    // Saved before kLocked overwrites it; the view mode below is likewise saved before it is
    // switched.
    savedControlMode = hunter->controlMode;
    hunter->controlMode = Hunter::kLocked;
    hunter->SetAngles(0.0f, hunter->heading, 0.0f);
    CentreSystemCursor();
    hunter->hudVisible = 1;
    savedViewMode = hunter->viewMode;
    hunter->SetViewMode(0, true);
    gGameApp->SetCursorImage(nullptr);
    sleeping = 1;
    rest.Begin();
    hunt.timeScale = 1;
    // The click that chose to sleep must not count as one that wakes.
    input::PollLeftButton();
    inUse = 1;
    return false;
}

bool SleepPanel::Deactivate()
{
    if (!inUse)
        return false;
    delete veil;
    veil = nullptr;
    EndRest(savedControlMode, savedViewMode);
    sleeping = 0;
    // Cleared before the active tool is, so a nested Deactivate would return at once.
    inUse = 0;
    gHuntSession->SetActiveTool(nullptr);
    return false;
}

bool SleepPanel::MouseUp(int32_t, int32_t, int32_t)
{
    gHuntSession->SetActiveTool(nullptr);
    return false;
}

bool SleepPanel::KeyDown(int32_t)
{
    gHuntSession->SetActiveTool(nullptr);
    return false;
}

const Matrix4* SleepPanel::Update(float seconds)
{
    if (sleeping)
        RestHours::AddSleeperNoise();
    return Tool::Update(seconds);
}

bool SleepPanel::Render(qDevice* device)
{
    // The rest advances only while asleep, and the veil is skipped whenever Frame returns false.
    if (!sleeping || !rest.Frame("Press any key to stop sleeping", device->GetFrameTime(), kLifePerHour))
        return true;
    if (veil)
    {
        // The factors come to 1/36 per hour left: 18 hours give an alpha of 0.5, 9 hours 0.25.
        veil->alpha = static_cast<float>(rest.hoursLeft) * 0.6666667f * 0.041666668f;
        veil->Draw(device);
    }
    return true;
}
