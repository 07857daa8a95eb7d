#pragma once

#include "game/equipment/Tool.h"

class ImageButton;
class MessageDialog;
class Sound3D;
class SoundStream;
class qBitmap;
class qMorph;

//! A panel at the top right with a weather forecast for the day, a helicopter rescue back to
//! the area's start (200 in cash) and close. The hunt also starts the rescue when a charging
//! animal reaches the hunter, so every hunt has a radio whether the hunter owns one or not.
class Radio : public Tool
{
public:
    static constexpr int32_t kRescueCost = 200;
    static constexpr int32_t kRescueHint = 17;
    //! Rescue progress per second of frame time: 1 at the pick-up, 2 at the end.
    static constexpr float kProgressRate = 0.125f;
    //! 3D samples stopped at most to make room for the copter.
    static constexpr int32_t kMaxStoppedSamples = 16;

    //! What the weather button says and plays.
    struct Forecast
    {
        //! The voice file, or null when it is raining or snowing already.
        const char* voice;
        const char* text;
        int32_t textOffsetY;
    };
    //! The forecast for the day's precipitation chance (percent, may be negative) and the
    //! precipitation falling now.
    static Forecast ChooseForecast(int32_t dailyChance, float precipitation);

    //! "GameData/Items/Radio/radio.tga", owned.
    qBitmap* panel = nullptr;
    // The widget list owns the buttons and the box.
    ImageButton* rescueButton = nullptr;
    ImageButton* weatherButton = nullptr;
    ImageButton* closeButton = nullptr;
    MessageDialog* forecastBox = nullptr;
    int32_t savedControlMode = 0;
    uint8_t rescueRunning = 0;
    float progress = 0.0f;
    //! "GameData/Items/Radio/hc.qmf", owned; in the world while a rescue flies.
    qMorph* helicopter = nullptr;
    float savedPitch = 0.0f;
    //! "Sound/copter.wav", owned.
    Sound3D* copterSound = nullptr;
    //! The spoken forecast while it plays, owned.
    SoundStream* forecastVoice = nullptr;
    int32_t copterPlayId = -1;
    //! The hunter has been carried to the start in this rescue.
    uint8_t arrived = 0;

    Radio();
    ~Radio() override;
    //! The icon, the panel, the helicopter and its sound. Throws TeskError with the panel's
    //! error text; the helicopter's and the sound's failures are their own.
    void Load(qDevice* device);
    void Release() override;
    //! The rescue's flight; otherwise only the frame's matrices.
    const Matrix4* Update(float seconds) override;
    //! The panel, unless a rescue flies.
    bool Render(qDevice* device) override;
    //! Opens the panel; refused up a stand, in a blind, on a range and when already open.
    bool Activate() override;
    //! Closes the panel, the forecast and its voice.
    bool Deactivate() override;
    bool MouseDown(int32_t button, int32_t x, int32_t y) override;
    //! The buttons and the forecast box; everything is swallowed while a rescue flies.
    bool MouseUp(int32_t button, int32_t x, int32_t y) override;
    //! Swallowed while a rescue flies, else the hunt's.
    bool KeyDown(int32_t key) override;
    //! Calls the helicopter. Acts only while the radio is the active tool: otherwise nothing
    //! would fly it home and the hunter would stay locked.
    void StartRescue();

private:
    //! The panel's left edge: the screen width less the panel's.
    int32_t Right(qDevice* device) const;
    void ShowForecast();
    //! Plays the copter sound, stopping other 3D samples when every handle is busy.
    void PlayCopterSound();
    //! The rescue's step for this frame's progress.
    void Fly();
};
