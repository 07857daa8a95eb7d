#pragma once

#include "core/qList.h"
#include "driver/qDevice.h"
#include "game/shell/GameSettings.h"
#include "game/shell/WindowMessage.h"

#include <cstdint>
#include <string>

class BitmapFont;
class GameHost;
class ImageButton;
class InputSystem;
class MessageDialog;
class Screen;
class Sound2D;
class SoundStream;
class SoundSystem;
class TextLabel;
class Widget;
class qSprite;

//! One entry of the image registry: where a caller keeps an image, and the image's name,
//! from which it is made again after a release.
struct ImageRecord
{
    qBitmap** slot = nullptr;
    std::string name;
};

//! The one application object: everything that lives for the whole run (device, sound
//! system, fonts, cursor, widgets, menu images, settings, the screens) and the screen
//! machine that forwards the frame and the window's input to the current screen.
class GameApp
{
public:
    //! The fonts, by their index in fonts.
    enum FontIndex
    {
        kRegularFont,
        kSmallFont,
        kTitleFont,
        kDigitalFont,
        kFontCount
    };
    //! Picture slots of the cursor, by their index in cursorImages.
    enum CursorIndex
    {
        kArrowCursor,
        kTextCursor
    };

    explicit GameApp(GameHost& host);
    //! Shutdown, then empties the widget list and the image registry.
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    GameHost& host;
    GameSettings settings;
    int32_t desktopSize[2] = {0, 0};
    //! Duration of the last frame in seconds.
    float frameSeconds = 0;
    //! "Sound/click.wav", played when a click lands on a widget.
    Sound2D* clickSound = nullptr;
    //! "GameData/Menus/slider.tga", colour-keyed, for the options screens' sliders.
    qBitmap* sliderImage = nullptr;
    qDevice* device = nullptr;
    //! The keyboard polls of the game's code.
    InputSystem* input = nullptr;
    SoundSystem* soundSystem = nullptr;
    //! Receives Update, Draw and input; changed only by SetScreen.
    Screen* currentScreen = nullptr;
    //! The modal hint box; while set, keys and clicks go to it only.
    Widget* hintDialog = nullptr;
    //! 1 until a quit clears it; Update returns it.
    int32_t running = 1;
    //! The mouse pointer, drawn with source-alpha blending.
    qSprite* cursor = nullptr;
    uint8_t windowed = 0;
    //! The current folder at start; the settings file is written there.
    std::string startDirectory;
    BitmapFont* fonts[kFontCount] = {};
    qBitmap* cursorImages[2] = {};
    //! Widgets on screen, newest at the head; owned.
    qList<Widget> widgets;
    //! The looping menu music, or null.
    SoundStream* music = nullptr;
    //! The image registry, newest at the head; the records are owned.
    qList<ImageRecord> images;

    //! Start-up; throws TeskError on failure.
    void Init(bool windowed, bool noSound);
    //! Stores frameSeconds, lets finished sounds hand over to what was queued behind them,
    //! and runs the current screen's Update; returns running.
    int32_t Update();
    //! Draws one frame: screen, widgets oldest first, cursor.
    void Render();
    //! Tears everything down and writes the settings file; safe after a failed Init.
    void Shutdown();

    //! Leave of the current screen, switch, Enter of the new one; returns Enter's result
    //! (Leave's when the new screen is null).
    int32_t SetScreen(Screen* screen, int32_t unused = 0);
    //! The cursor position in client pixels of the device's window.
    void GetMousePos(int32_t* x, int32_t* y);
    //! Puts the cursor at client pixel (x, y) of the device's window.
    void SetMousePos(int32_t x, int32_t y);
    //! Whether the left mouse button is down now.
    bool LeftButtonDown();
    //! Whether a Shift key is held now.
    bool ShiftDown();
    //! The cursor's picture; null hides the cursor.
    void SetCursorImage(qBitmap* image);

    //! A label of the formatted text with the regular font at the head of the widget list;
    //! null for a format longer than 256 characters. The text is cut at 511 characters.
    TextLabel* AddText(int32_t x, int32_t y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    //! A button of the pictures (pressed and hover may be null); throws "Can't load %s".
    ImageButton* AddButton(int32_t x, int32_t y, const char* normal, const char* pressed, const char* hover);
    //! An OK box (kind 0) or a Yes/No box (kind 4), centred for x or y of -1; null for other
    //! kinds. Throws "Can't load ..." naming the picture that failed.
    MessageDialog* AddDialog(int32_t x, int32_t y, const char* text, int32_t kind);
    //! Unlinks and deletes the widget; null does nothing.
    void RemoveWidget(Widget* widget);
    //! The newest visible and enabled widget whose HitTest holds, or null.
    Widget* WidgetAt(int32_t x, int32_t y);
    //! Opens the modal hint box of hint record n, closing one already open.
    void ShowHint(int32_t record);

    //! Creates the picture into the slot and registers it; throws the picture's error text.
    void LoadImage(const char* path, qBitmap** slot);
    //! Releases the slot's image and drops its record.
    void FreeImage(qBitmap** slot);
    //! Releases every registered image, keeping the records.
    void ReleaseImages();
    //! Makes every released registered image again, with a progress picture when asked.
    void ReloadImages(bool showProgress);
    //! The four fonts and the two cursor pictures; throws TeskError.
    void LoadFonts();
    void FreeFonts();

    //! Starts menu music 0 to 2, endless, unless music is turned off or already plays.
    void PlayMusic(int32_t number);
    //! Stops and deletes the menu music.
    void StopMusic();

    //! Writes a rectangle of the back buffer (-1 for the whole) to the next
    //! "Pictures/wendrel%d.bmp"; its name goes to outName (256 bytes) when given.
    void SaveScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, char* outName);

    //! The window's procedure.
    void WindowProc(const WindowMessage& message);
    void OnKeyDown(int32_t key);
    void OnKeyUp(int32_t key);
    void OnMouseDown(int32_t button, int32_t x, int32_t y);
    void OnMouseUp(int32_t button, int32_t x, int32_t y);

    //! A picture loaded and put into the back buffer's format, or null (error says why).
    qBitmap* LoadPicture(const char* path, std::string* error = nullptr);
    //! Takes one waiting message while something long runs: a quit is put back for the
    //! frame loop, a close goes to the window procedure, input is dropped. True when the
    //! message was the quit.
    bool PumpMessage();

private:
    //! A button or dialog picture; throws TeskError with message when it does not load.
    qBitmap* RequirePicture(const char* path, const char* message);
    void ReadSettings();
    void WriteSettings();
    void CreateInputSystem();
    void CreateSoundSystem(bool noSound);
    void CloseHint();

    //! Index of the next screenshot; probed from 0 while it is 0.
    int32_t shotCounter = 0;
};

//! The single application object, set before Init runs.
extern GameApp* gGameApp;

//! Removes the widget a screen keeps in the slot, if any, and clears the slot.
template <class W> void RemoveWidgetIn(W*& slot)
{
    gGameApp->RemoveWidget(slot);
    slot = nullptr;
}
