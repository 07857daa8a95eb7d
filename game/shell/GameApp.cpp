/*
 * Runs the game's frame and routes the window's input to one current screen. Update and Render are
 * the two halves of a frame; WindowProc sorts messages into the key and mouse handlers, which pass
 * them on or hold them back while a hint box is open. The hint box is an ordinary entry of the
 * widget list that hintDialog also points at, so both must change together. Update uses device
 * unchecked and so needs Init first, whereas the mouse position methods accept a null device.
 */
#include "game/shell/GameApp.h"

#include "game/hunt/HintDialog.h"
#include "game/platform/Sound2D.h"
#include "game/shell/GameHost.h"
#include "game/shell/Screen.h"
#include "game/shell/Widget.h"
#include "platform/audio/Output.h"
#include "render/qSprite.h"
#include "sound/SoundSystem.h"

#include <memory>

GameApp* gGameApp = nullptr;

GameApp::GameApp(GameHost& host) : host(host) {}

GameApp::~GameApp()
{
    Shutdown();
    // What is still listed belongs to its owners.
    while (widgets.head != nullptr)
        widgets.Unlink(widgets.head);
    while (images.head != nullptr)
    {
        delete images.head->item;
        images.Unlink(images.head);
    }
}

int32_t GameApp::Update()
{
    // Milliseconds to seconds: a frame of 20 ms stores 0.02.
    frameSeconds = static_cast<float>(device->GetFrameTime()) * 0.001f;
    // End-of-sample notices arrive here, on the game's thread, once a frame.
    if (soundSystem != nullptr && soundSystem->digitalDriver != nullptr)
        soundSystem->digitalDriver->Poll();
    if (currentScreen != nullptr)
        currentScreen->Update();
    return running;
}

void GameApp::Render()
{
    if (currentScreen == nullptr)
        return;
    device->BeginScene(1);
    currentScreen->Draw();
    // Oldest first, so that newer widgets lie on top.
    for (qListNode<Widget>* node = widgets.tail; node != nullptr; node = node->prev)
        if (node->item->visible)
            node->item->Draw();
    if (cursor != nullptr && cursor->material.texture != nullptr)
    {
        int32_t x = 0, y = 0;
        GetMousePos(&x, &y);
        cursor->x = x - 2;
        cursor->y = y - 2;
        device->SetOverlayState(false);
        cursor->Draw(device);
        device->SetOverlayState(true);
    }
    device->EndScene();
}

int32_t GameApp::SetScreen(Screen* screen, int32_t)
{
    int32_t result = 0;
    if (currentScreen != nullptr)
        result = currentScreen->Leave();
    // Leave ran with the old screen still current; Enter runs with the new one already in place,
    // so code called from it sees the right currentScreen.
    currentScreen = screen;
    if (screen != nullptr)
        result = screen->Enter();
    return result;
}

void GameApp::GetMousePos(int32_t* x, int32_t* y)
{
    *x = *y = 0;
    if (device != nullptr)
        host.CursorPosition(device->GetWindowHandle(), x, y);
}

void GameApp::SetMousePos(int32_t x, int32_t y)
{
    if (device != nullptr)
        host.MoveCursor(device->GetWindowHandle(), x, y);
}

bool GameApp::LeftButtonDown()
{
    return host.LeftButtonDown();
}

bool GameApp::ShiftDown()
{
    return host.ShiftDown();
}

void GameApp::SetCursorImage(qBitmap* image)
{
    if (cursor != nullptr)
        cursor->material.texture = image;
}

void GameApp::ShowHint(int32_t record)
{
    CloseHint();
    auto dialog = std::make_unique<HintDialog>();
    // On a 640 by 480 screen the box's corner lands at (320 - 160, 240 - 100) = (160, 140).
    dialog->x = static_cast<int32_t>(static_cast<uint32_t>(device->GetScreenWidth()) / 2 - 160);
    dialog->y = static_cast<int32_t>(static_cast<uint32_t>(device->GetScreenHeight()) / 2 - 100);
    dialog->ShowMessage(record);
    widgets.AddHead(dialog.get());
    // The unique_ptr held the box until the list had it, so an exception from ShowMessage frees
    // it; from here RemoveWidget deletes it.
    hintDialog = dialog.release();
}

void GameApp::CloseHint()
{
    Widget* open = hintDialog;
    // Cleared before the box is deleted, so that hintDialog does not point at a deleted widget;
    // with no hint open, RemoveWidget gets null and does nothing.
    hintDialog = nullptr;
    RemoveWidget(open);
}

void GameApp::WindowProc(const WindowMessage& message)
{
    switch (message.type)
    {
    case WindowMessage::Type::KeyDown:
        OnKeyDown(message.key);
        break;
    case WindowMessage::Type::KeyUp:
        OnKeyUp(message.key);
        if (message.key == kKeyF12)
            SaveScreenshot(0, 0, -1, -1, nullptr);
        break;
    case WindowMessage::Type::MouseMove:
        if (currentScreen != nullptr)
            currentScreen->MouseMove(message.x, message.y);
        break;
    case WindowMessage::Type::ButtonDown:
        OnMouseDown(message.button, message.x, message.y);
        break;
    case WindowMessage::Type::ButtonUp:
        OnMouseUp(message.button, message.x, message.y);
        break;
    case WindowMessage::Type::DoubleClick:
        if (currentScreen != nullptr && hintDialog == nullptr)
            currentScreen->DoubleClick(message.button, message.x, message.y);
        break;
    case WindowMessage::Type::Close:
        // The window itself goes after Shutdown, once the device no longer draws into it.
        host.PostQuit(0);
        break;
    case WindowMessage::Type::Quit:
        break;
    }
}

void GameApp::OnKeyDown(int32_t key)
{
    if (currentScreen == nullptr)
        return;
    if (hintDialog != nullptr)
    {
        // Just these two keys close the box, and the screen does not see them pressed; it does get
        // their release, as hintDialog is null by then.
        if (key == kKeyEscape || key == kKeyReturn)
            CloseHint();
        return;
    }
    currentScreen->KeyDown(key);
}

void GameApp::OnKeyUp(int32_t key)
{
    if (currentScreen != nullptr && hintDialog == nullptr)
        currentScreen->KeyUp(key);
}

void GameApp::OnMouseDown(int32_t button, int32_t x, int32_t y)
{
    if (currentScreen == nullptr)
        return;
    // The sound comes before the hint check, so a press on the hint box can click too when the
    // current screen has click set.
    if (currentScreen->click && WidgetAt(x, y) != nullptr && clickSound != nullptr)
        clickSound->Play(100, 1);
    if (hintDialog == nullptr)
        currentScreen->MouseDown(button, x, y);
}

void GameApp::OnMouseUp(int32_t button, int32_t x, int32_t y)
{
    if (currentScreen == nullptr)
        return;
    if (hintDialog != nullptr)
    {
        // Closing waits for a release inside the box. OnMouseDown has already held back the press,
        // so the screen sees neither half of this click.
        if (hintDialog->HitTest(x, y))
            CloseHint();
        return;
    }
    currentScreen->MouseUp(button, x, y);
}
