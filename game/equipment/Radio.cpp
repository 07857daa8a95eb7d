/*
 * Runs the radio panel, its spoken forecast and the helicopter rescue. Activate puts up the
 * buttons and frees the pointer, MouseUp decides what a click does, and Deactivate takes it all
 * down and restores the control mode saved at opening. StartRescue removes the buttons, locks the
 * hunter and starts the sound; from then on Update calls Fly, which derives the helicopter's pose
 * and the hunter's view from the single value progress. inUse guards opening and closing, while
 * rescueRunning tells whether the panel or the flight is live.
 */
#include "game/equipment/Radio.h"

#include "core/TeskError.h"
#include "driver/qBitmap.h"
#include "game/equipment/KeyedPicture.h"
#include "game/hunt/Creature.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/platform/MatrixHelpers.h"
#include "game/platform/RotationHelpers.h"
#include "game/platform/SoundStream.h"
#include "game/platform/qMorph.h"
#include "game/shell/GameApp.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MessageDialog.h"
#include "platform/audio/PositionalVoice.h"
#include "sound/Sound3D.h"
#include "sound/SoundSystem.h"
#include "terrain/qTerrain.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace
{
constexpr float kNoseDown = 0.3926991f;
constexpr float kHoverTurn = 4.1846013f;
constexpr float kTurned = 0.6283185f;
constexpr float kQuarterTurn = 0.7853982f;
constexpr float kLookDown = -1.0471976f;
constexpr float kStartDistance = 700.0f;
constexpr float kNearDistance = 70.0f;
constexpr float kFlightHeight = 200.0f;
constexpr float kRescueNoise = 10000.0f;

const Vector3 kUp(0.0f, 1.0f, 0.0f);

//! The hunter's forward direction along the ground. The hunter hangs right under the world,
//! so its orientation is its world orientation, and is current even right after a turn.
Vector3 FlatForward(const Hunter& hunter)
{
    // Leaving out the y part keeps the direction level however far the hunter looks up or down. A
    // view straight up or down leaves no length to divide by, so +z stands in.
    Vector3 forward(hunter.orientation.m[6], 0.0f, hunter.orientation.m[8]);
    const float length = Length(forward);
    return length > 0.0f ? forward * (1.0f / length) : Vector3(0.0f, 0.0f, 1.0f);
}

//! approach turned first by the Euler angles in its own frame.
Matrix3 Turned(const Matrix3& approach, float a, float b)
{
    Matrix3 euler, out;
    EulerMatrix3(euler, a, b, 0.0f);
    Matrix3Multiply(approach, out, euler);
    return out;
}

// Runs at the start of a rescue and again in each frame of it, so an animal that begins a charge
// in mid-flight is stopped too.
void StopCharging()
{
    for (qListNode<Creature>* node = gHuntSession->creatures.head; node; node = node->next)
        node->item->SetCharging(false);
}

void RemoveButton(ImageButton*& button)
{
    // At shut-down the application empties its widget list before the hunt lets go of its
    // tools: a button no longer listed is gone already.
    if (button && gGameApp->widgets.Find(button))
        gGameApp->RemoveWidget(button);
    button = nullptr;
}
} // namespace

Radio::Forecast Radio::ChooseForecast(int32_t dailyChance, float precipitation)
{
    Forecast forecast{};
    if (dailyChance <= 9)
        forecast = {"Sound/Weather/w_1.wav",
                    "It's going to be a beautiful\nday, clear sky with little or\nno chance of precipitation.", 0};
    else if (dailyChance <= 29)
        forecast = {"Sound/Weather/w_2.wav", "Partly cloudly with a low\nchance of precipitation later\ntoday.", 0};
    else if (dailyChance <= 49)
        forecast = {"Sound/Weather/w_3.wav", "Cloudly with a good\nchance of precipitation\nthroughout the day.", 0};
    else
        // The box draws its text as it is: a single percent sign.
        forecast = {"Sound/Weather/w_4.wav",
                    "A large storm front is\nmoving in today, almost\n100% chance of\nprecipitation.", 0};
    // Precipitation already falling replaces the voice and text picked by the daily chance. The
    // null voice makes ShowForecast open the box in silence.
    if (precipitation > 0.0f)
    {
        forecast.voice = nullptr;
        forecast.text = precipitation < 0.3f ? "There is some light\nprecipitation in some\nparts which should be\n"
                                               "clearing up within\na few hours"
                                             : "Some heavy precipitation\nover much of the county,\nbut it should "
                                               "clear up\nwithin a few hours";
    }
    // The later tests win. With precipitation at 0.5 the offset is -8 for a chance of 40 and -18
    // for a chance of 80; below 0.3, a dry day included, it is -30 whatever the chance.
    forecast.textOffsetY = -8;
    if (dailyChance >= 75)
        forecast.textOffsetY = -18;
    if (precipitation < 0.3f)
        forecast.textOffsetY = -30;
    return forecast;
}

Radio::Radio()
{
    allowsRunning = 1;
    movable = 1;
}

Radio::~Radio()
{
    // Release nulls each pointer it frees, so when it has run before, this call finds nothing of
    // the radio's own left to free.
    Radio::Release();
}

void Radio::Load(qDevice* device)
{
    LoadIcon(device, "GameData/Items/Radio/icon.tga");
    if (panel)
        panel->Release();
    std::string error;
    // The old panel is let go first. If loading fails, panel is null by the time the error is
    // thrown, so no stale pointer remains and Render draws nothing.
    panel = LoadKeyedPicture(device, "GameData/Items/Radio/radio.tga", &error);
    if (!panel)
        throw TeskError("%s", error.c_str());
    // Held by a unique_ptr so that an exception while loading frees the new model and leaves the
    // old one in place; the member changes only once loading is through. The sound below is
    // handled the same way.
    auto morph = std::make_unique<qMorph>();
    morph->Load(device, "GameData/Items/Radio/hc.qmf", 1.0f);
    morph->PlayAnimation(0, false, 0);
    delete helicopter;
    helicopter = morph.release();
    auto sound = std::make_unique<Sound3D>();
    sound->Create(gGameApp->soundSystem, "Sound/copter.wav");
    sound->SetLoopCount(0, kStoredValueOnly);
    sound->SetDistances(800.0f, 100.0f, kStoredValueOnly);
    delete copterSound;
    copterSound = sound.release();
    // -1 stands for no copter sound playing, and stopping or moving the sound is skipped then. An
    // id from the deleted sound must not be used with the new one.
    copterPlayId = -1;
}

void Radio::Release()
{
    if (forecastVoice)
        forecastVoice->Pause();
    delete forecastVoice;
    forecastVoice = nullptr;
    delete helicopter;
    helicopter = nullptr;
    delete copterSound;
    copterSound = nullptr;
    copterPlayId = -1;
    if (panel)
        panel->Release();
    panel = nullptr;
    Tool::Release();
}

int32_t Radio::Right(qDevice* device) const
{
    return device->GetScreenWidth() - (panel ? panel->GetWidth() : 0);
}

bool Radio::Activate()
{
    Hunter* hunter = gHuntSession->hunter;
    // A refusal lets go of the tool. The result is false either way, so inUse is what tells an
    // opened panel from a refused one.
    if (!hunter || hunter->motionState == Hunter::kFixed || inUse)
    {
        gHuntSession->SetActiveTool(nullptr);
        return false;
    }
    const int32_t r = Right(gGameApp->device);
    weatherButton = gGameApp->AddButton(r + 43, 55, "GameData/Items/Radio/weather.tga",
                                        "GameData/Items/Radio/weatherd.tga", "GameData/Items/Radio/weathero.tga");
    rescueButton = gGameApp->AddButton(r + 26, 23, "GameData/Items/Radio/rescue.tga",
                                       "GameData/Items/Radio/rescued.tga", "GameData/Items/Radio/rescueo.tga");
    closeButton = gGameApp->AddButton(r + 28, 128, "GameData/Items/Radio/close.tga", "GameData/Items/Radio/closed.tga",
                                      "GameData/Items/Radio/closeo.tga");
    // Saved before the switch to the pointer, as Deactivate restores this value. Refusing a second
    // opening above keeps it from being overwritten with kPointer.
    savedControlMode = hunter->controlMode;
    hunter->controlMode = Hunter::kPointer;
    hunter->backpackOpen = 0;
    rescueRunning = 0;
    arrived = 0;
    forecastVoice = nullptr;
    forecastBox = nullptr;
    inUse = 1;
    return false;
}

bool Radio::Deactivate()
{
    // Without this test a second call would restore an outdated control mode. inUse is cleared
    // before SetActiveTool below, so should that call lead back here, it ends at once.
    if (!inUse)
        return false;
    if (forecastVoice)
        forecastVoice->Pause();
    delete forecastVoice;
    forecastVoice = nullptr;
    if (forecastBox && gGameApp->widgets.Find(forecastBox))
        gGameApp->RemoveWidget(forecastBox);
    forecastBox = nullptr;
    RemoveButton(weatherButton);
    RemoveButton(rescueButton);
    RemoveButton(closeButton);
    // A rescue cut short (the hunt ends under it) must not leave the endless copter loop.
    if (copterSound && copterPlayId >= 0)
        copterSound->Stop(copterPlayId);
    copterPlayId = -1;
    rescueRunning = 0;
    Hunter* hunter = gHuntSession->hunter;
    if (hunter)
    {
        hunter->controlMode = savedControlMode;
        hunter->SetShelter(nullptr);
    }
    if (helicopter)
        helicopter->Detach();
    // Mouse look resumes from the middle of the screen, not from wherever the pointer was left on
    // the panel.
    if (savedControlMode == Hunter::kMouseLook)
    {
        qDevice* device = gGameApp->device;
        gGameApp->SetMousePos(device->GetScreenWidth() / 2, device->GetScreenHeight() / 2);
    }
    inUse = 0;
    gHuntSession->SetActiveTool(nullptr);
    return false;
}

bool Radio::Render(qDevice* device)
{
    if (rescueRunning || !panel)
        return true;
    const float width = static_cast<float>(panel->GetWidth()), height = static_cast<float>(panel->GetHeight());
    const float source[4] = {0.0f, 0.0f, width, height};
    // The picture keeps its own size and sits flush with the right edge: on a screen 1024 wide, a
    // panel 200 wide would start at x 824.
    const float destination[4] = {static_cast<float>(Right(device)), 0.0f, width, height};
    panel->BlitRect(source, destination, device->GetBackBuffer());
    return true;
}

bool Radio::MouseDown(int32_t, int32_t, int32_t)
{
    return true;
}

bool Radio::KeyDown(int32_t)
{
    return !rescueRunning;
}

bool Radio::MouseUp(int32_t, int32_t x, int32_t y)
{
    if (rescueRunning)
        return false;
    Widget* widget = gGameApp->WidgetAt(x, y);
    if (!widget)
        return true;
    // With the forecast open, the box is the only widget that reacts, and a click on it lets go of
    // the whole radio, not just the box. Clicks on other widgets are swallowed, so none can start
    // a rescue or a second forecast behind it.
    if (forecastBox)
    {
        if (widget == forecastBox)
            gHuntSession->SetActiveTool(nullptr);
        return false;
    }
    if (widget == closeButton)
    {
        gHuntSession->SetActiveTool(nullptr);
        return false;
    }
    if (widget == rescueButton)
    {
        StartRescue();
        return false;
    }
    if (widget == weatherButton)
    {
        ShowForecast();
        return false;
    }
    return true;
}

void Radio::ShowForecast()
{
    const Forecast forecast = ChooseForecast(gHuntSession->dailyChance, gHuntSession->GetPrecipitation());
    delete forecastVoice;
    forecastVoice = nullptr;
    if (forecast.voice)
    {
        // The member holds the stream before Create runs, so Deactivate or Release can still free
        // it if Create throws.
        forecastVoice = new SoundStream;
        forecastVoice->Create(gGameApp->soundSystem, forecast.voice);
    }
    forecastBox = gGameApp->AddDialog(-1, -1, forecast.text, MessageDialog::kOk);
    if (forecastBox)
        forecastBox->textOffsetY = forecast.textOffsetY;
    if (forecastVoice)
        forecastVoice->Start();
}

void Radio::StartRescue()
{
    Hunter* hunter = gHuntSession->hunter;
    // The rescueRunning test keeps a second call from setting progress back to 0 in mid-flight and
    // from saving a pitch the flight has already changed.
    if (gHuntSession->activeTool != this || !inUse || rescueRunning || !hunter)
        return;
    hunter->SetViewMode(0, false);
    rescueRunning = 1;
    progress = 0.0f;
    if (helicopter && gHuntSession->world)
        helicopter->SetParent(gHuntSession->world);
    hunter->controlMode = Hunter::kLocked;
    RemoveButton(weatherButton);
    RemoveButton(rescueButton);
    RemoveButton(closeButton);
    savedPitch = hunter->lookPitch;
    hunter->SetShelter(helicopter);
    const Vector3 start = hunter->position + kStartDistance * FlatForward(*hunter) + kFlightHeight * kUp;
    // Placed before it plays, so the sound begins at the far start point and not at an earlier
    // position.
    if (copterSound)
        copterSound->SetPosition(start.x, start.y, start.z, kStoredValueOnly);
    PlayCopterSound();
    StopCharging();
}

void Radio::PlayCopterSound()
{
    copterPlayId = -1;
    if (!copterSound)
        return;
    copterPlayId = copterSound->Play(kKeepStoredValue, kKeepStoredValue);
    SoundSystem* system = gGameApp->soundSystem;
    // With the sound system absent or switched off, ending other samples could not make the copter
    // heard, so they are left alone.
    if (copterPlayId >= 0 || !system || !system->enabled)
        return;
    // Every 3D handle is busy: stop the samples on the first handles one at a time until
    // the copter gets one. The layer's play ids are not handle numbers, so the handles are
    // stopped themselves.
    const int32_t handles = std::min(system->handle3DCount, kMaxStoppedSamples);
    int32_t stopped = 0;
    // One handle is ended per try, so no more samples are cut off than needed. If the try after
    // the second End succeeds, two are lost; with 32 handles the loop gives up after 16.
    while (copterPlayId < 0 && stopped < handles)
    {
        system->handles3D[static_cast<size_t>(stopped)]->End();
        ++stopped;
        copterPlayId = copterSound->Play(kKeepStoredValue, kKeepStoredValue);
    }
    if (stopped > 0)
        gGameApp->device->DebugLog("%d", stopped);
}

const Matrix4* Radio::Update(float seconds)
{
    // The flight is timed by gGameApp->frameSeconds, which Fly reads itself, not by the argument
    // passed here.
    if (rescueRunning)
        Fly();
    return Tool::Update(seconds);
}

void Radio::Fly()
{
    HuntSession& hunt = *gHuntSession;
    Hunter* hunter = hunt.hunter;
    if (!hunter)
        return;
    const float frameSeconds = gGameApp->frameSeconds;
    // At 0.125 a second the approach takes 6.4 seconds, up to 0.8; the hunter is moved at 8
    // seconds and the rescue ends at 16. Without a helicopter model the same timing holds and the
    // hunter is still carried.
    progress += frameSeconds * kProgressRate;

    Vector3 forward = FlatForward(*hunter);
    Vector3 start = hunter->position + kStartDistance * forward + kFlightHeight * kUp;
    Vector3 near = hunter->position - kNearDistance * forward + kFlightHeight * kUp;
    Matrix3 approach;
    LookAtMatrix3(approach, start, near, kUp);
    if (helicopter)
    {
        helicopter->orientation = approach;
        if (progress <= 0.8f)
        {
            // The path is 770 long, from 700 ahead of the hunter to 70 behind. At 0.8 it has
            // covered 616, which leaves the helicopter 84 ahead and 200 up. The position is not
            // changed again until progress reaches 1, so it hovers there.
            helicopter->position = start + progress * (near - start);
            helicopter->orientation = Turned(approach, kNoseDown, 0.0f);
        }
        if (progress >= 0.8f && progress <= 0.95f)
        {
            // q runs from 0 to 0.15. At its end the nose-down factor is 1 - 6.66 * 0.15, about
            // 0.001, and the turn is 4.1846 * 0.15, about 0.628. That meets the fixed pose used
            // after 0.95, so the change of phase shows no jump.
            const float q = progress - 0.8f;
            helicopter->orientation = Turned(approach, (1.0f - 6.66f * q) * kNoseDown, kHoverTurn * q);
        }
        if (progress > 0.95f)
            helicopter->orientation = Turned(approach, 0.0f, kTurned);
    }
    // Blends from the pitch at the call to kLookDown, -60 degrees, as progress nears 1. Past 1
    // SetAngles takes over the view.
    if (progress < 1.0f)
        hunter->lookPitch = savedPitch + progress * (kLookDown - savedPitch);

    hunter->noise = kRescueNoise;
    StopCharging();
    if (helicopter)
        helicopter->Animate(frameSeconds);

    if (progress >= 1.0f)
    {
        // The start array holds a position and then three angles. The first angle begins at -45
        // degrees when progress is 1 and reaches its start value at 2: with a start value of 0 it
        // is -22.5 degrees at 1.5.
        const float* angles = &hunt.areaFile.start[3];
        hunter->SetAngles((angles[0] + kQuarterTurn) * (progress - 1.0f) - kQuarterTurn, angles[1], 0.0f);
        // Only the first frame at or past 1 moves the hunter. Without arrived, each later frame
        // would put him back and place the vehicles again.
        if (!arrived)
        {
            hunter->position = Vector3(hunt.areaFile.start[0], hunt.areaFile.start[1], hunt.areaFile.start[2]);
            if (hunt.terrain)
                hunter->position.y = hunt.terrain->GetHeightAt(hunter->position) + 5.0f;
            hunt.PlaceVehicles();
            arrived = 1;
        }
        // The hunter was moved and turned: measure the path from where he is now.
        forward = FlatForward(*hunter);
        start = hunter->position + kStartDistance * forward + kFlightHeight * kUp;
        near = hunter->position - kNearDistance * forward + kFlightHeight * kUp;
        if (helicopter)
        {
            Matrix3 leaving;
            LookAtMatrix3(leaving, near, start, kUp);
            helicopter->orientation = Turned(leaving, kNoseDown, 0.0f);
            // At progress 1 this is 0.2 of the path, 154 from near and so 84 ahead of the hunter:
            // the same place relative to him as the hover before the move. At 2 the helicopter is
            // 854 ahead.
            helicopter->position = near + (progress - 0.8f) * (start - near);
        }
        if (progress >= 2.0f)
        {
            if (copterSound && copterPlayId >= 0)
                copterSound->Stop(copterPlayId);
            copterPlayId = -1;
            rescueRunning = 0;
            // progress can overshoot 2 by part of a frame, so the exact start angles are set at
            // the end.
            hunter->SetAngles(angles[0], angles[1], angles[2]);
            hunt.SetActiveTool(nullptr);
            // Set after the tool is let go, because Deactivate puts back the control mode saved at
            // opening and would otherwise override this one.
            hunter->controlMode = Hunter::kPointer;
            gGameApp->ShowHint(kRescueHint);
            // Charged even when the cash is lower: the warden's rules see a debt.
            hunt.career.cash -= kRescueCost;
        }
    }
    if (copterSound && copterPlayId >= 0 && helicopter)
        copterSound->SetPosition(helicopter->position.x, helicopter->position.y, helicopter->position.z,
                                 copterPlayId);
}
