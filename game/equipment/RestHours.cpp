/*
 * Plays a night's rest as a series of one-hour steps driven by frame time. Begin counts the steps,
 * Frame shows the prompt and calls Advance, and the last step lets go of the tool. EndRest then
 * restores the modes and clock speed that the rest changed.
 */
#include "game/equipment/RestHours.h"

#include "driver/qDevice.h"
#include "game/equipment/HuntMessages.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/hunt/PrecipitationEffect.h"
#include "game/shell/GameApp.h"

#include <algorithm>

int32_t RestHours::StepsUntilMorning(int32_t hourOfDay)
{
    // From 22 this gives 9 steps: eight move the clock to 6 and the ninth only wakes the hunter.
    // From 3 it gives 4.
    return hourOfDay < 6 ? 7 - hourOfDay : 31 - hourOfDay;
}

int32_t RestHours::SkyTypeAt(int32_t hourOfDay)
{
    if (hourOfDay <= 4 || hourOfDay >= 20)
        return 1;
    if (hourOfDay <= 6 || hourOfDay >= 17)
        return 2;
    return 0;
}

int32_t RestHours::HourOfDay()
{
    // The clock is read unsigned, as the session advances it.
    const uint32_t clock = static_cast<uint32_t>(gHuntSession->career.clock);
    return static_cast<int32_t>(clock / HuntSession::kHourMs % 24u);
}

void RestHours::Begin()
{
    hoursLeft = StepsUntilMorning(HourOfDay());
    stepTimer = kStepMs;
}

bool RestHours::Advance(int32_t frameMs, int32_t lifePerHour)
{
    // Time past zero is dropped when the timer is reset, so a long frame still makes one step at
    // most.
    stepTimer -= frameMs;
    if (stepTimer >= 0)
        return true;
    HuntSession& hunt = *gHuntSession;
    if (Hunter* hunter = hunt.hunter)
    {
        const float cap = static_cast<float>(hunt.GetMaxLife());
        if (hunter->life < cap)
            hunter->life = std::min(hunter->life + static_cast<float>(lifePerHour), cap);
    }
    // The waking step heals but leaves the clock and sky alone.
    if (--hoursLeft <= 0)
        return false;
    // This can be 24, which SkyTypeAt treats as night, just like 0.
    const int32_t hour = HourOfDay() + 1;
    const uint32_t clock = static_cast<uint32_t>(hunt.career.clock) + HuntSession::kHourMs;
    // Minutes are cut off: a rest begun at 22:40 goes to 23:00 in its first step.
    hunt.career.clock = static_cast<int32_t>(clock / HuntSession::kHourMs * HuntSession::kHourMs);
    const int32_t type = SkyTypeAt(hour);
    hunt.SetSkyType(type);
    if (type != lastSkyType && hunt.precipitation)
        hunt.precipitation->Disable();
    lastSkyType = type;
    stepTimer = kStepMs;
    return true;
}

bool RestHours::Frame(const char* prompt, int32_t frameMs, int32_t lifePerHour)
{
    // Renewed every frame, so it stands only while the rest lasts.
    ShowHudMessage(prompt, 10);
    if (Advance(frameMs, lifePerHour))
        return true;
    gHuntSession->SetActiveTool(nullptr);
    return false;
}

void RestHours::AddSleeperNoise()
{
    if (Hunter* hunter = gHuntSession->hunter)
        hunter->noise += 1000.0f;
}

void CentreSystemCursor()
{
    qDevice* device = gGameApp->device;
    gGameApp->SetMousePos(device->GetScreenWidth() / 2, device->GetScreenHeight() / 2);
}

void EndRest(int32_t savedControlMode, int32_t savedViewMode)
{
    if (Hunter* hunter = gHuntSession->hunter)
    {
        hunter->controlMode = savedControlMode;
        hunter->SetViewMode(savedViewMode, false);
    }
    gHuntSession->timeScale = 1;
    if (savedControlMode != Hunter::kMouseLook)
        gGameApp->SetCursorImage(gGameApp->cursorImages[GameApp::kArrowCursor]);
    else
        CentreSystemCursor();
}
