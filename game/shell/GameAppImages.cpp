/*
 * Keeps a registry that ties each menu image to the caller's pointer holding it, so that images
 * can be dropped and made again in place. LoadImage adds a record, FreeImage removes it, and
 * ReleaseImages and ReloadImages work as a pair: the first empties the slots, the second fills
 * whichever are null from the recorded names. Records hold the address of the slot, so a slot must
 * stay where it is until FreeImage is called for it.
 */
#include "game/shell/GameApp.h"

#include "core/TeskError.h"
#include "game/shell/GameHost.h"
#include "model/DataPath.h"
#include "render/qSprite.h"

namespace
{
//! The picture drawn while the images are made again, with its progress bar.
const char* const kLoadingPicture = "GameData/Menus/Loading/LoadMenu.tga";
constexpr int32_t kBarLeft = 302, kBarTop = 374, kBarWidth = 206, kBarHeight = 6;
constexpr ARGB kBarColour = 0xFFFF0000;

bool IsInput(const WindowMessage& message)
{
    return message.type != WindowMessage::Type::Close && message.type != WindowMessage::Type::Quit;
}
} // namespace

bool GameApp::PumpMessage()
{
    WindowMessage message;
    if (!host.PeekMessage(message))
        return false;
    if (message.type == WindowMessage::Type::Quit)
    {
        host.PostQuit(message.code);
        return true;
    }
    if (!IsInput(message))
        WindowProc(message);
    return false;
}

void GameApp::LoadImage(const char* path, qBitmap** slot)
{
    std::string error;
    *slot = LoadPicture(path, &error);
    // On failure the slot is left null and no record is made.
    if (*slot == nullptr)
        throw TeskError("%s", error.c_str());
    const char* name = (*slot)->GetName();
    images.AddHead(new ImageRecord{slot, name != nullptr ? name : path});
}

void GameApp::FreeImage(qBitmap** slot)
{
    if (*slot != nullptr)
        (*slot)->Release();
    *slot = nullptr;
    // The record of this very slot goes: after ReleaseImages every slot is null, so the
    // first null slot may well be another image's.
    for (qListNode<ImageRecord>* node = images.head; node != nullptr; node = node->next)
        if (node->item->slot == slot)
        {
            delete node->item;
            images.Unlink(node);
            return;
        }
}

void GameApp::ReleaseImages()
{
    for (qListNode<ImageRecord>* node = images.head; node != nullptr; node = node->next)
    {
        qBitmap** slot = node->item->slot;
        if (*slot != nullptr)
            (*slot)->Release();
        *slot = nullptr;
    }
}

void GameApp::ReloadImages(bool showProgress)
{
    qBitmap* loading = nullptr;
    if (showProgress)
    {
        std::string error;
        loading = LoadPicture(kLoadingPicture, &error);
        if (loading == nullptr)
            throw TeskError("%s", error.c_str());
    }
    float progress = 80.0f;
    // The bar covers the last fifth: with 4 images the step is 5 and it is drawn at 80, 85, 90 and
    // 95 percent, the first 164 pixels wide out of 206. The test keeps an empty registry from
    // dividing by zero.
    const float step = images.count > 0 ? 20.0f / static_cast<float>(images.count) : 0.0f;
    try
    {
        for (qListNode<ImageRecord>* node = images.head; node != nullptr; node = node->next)
        {
            if (showProgress)
            {
                qBitmap* backBuffer = device->GetBackBuffer();
                device->BeginScene(1);
                loading->Blit(0, 0, backBuffer);
                backBuffer->FillRect(kBarLeft, kBarTop, TruncateToInt(progress * 0.01f * kBarWidth), kBarHeight,
                                     kBarColour);
                device->EndScene();
            }
            qBitmap** slot = node->item->slot;
            // A slot that still holds an image is skipped, so nothing is loaded over it and a call
            // after a partial failure carries on with the rest.
            if (*slot == nullptr)
            {
                std::string error;
                *slot = LoadPicture(node->item->name.c_str(), &error);
                if (*slot == nullptr)
                    throw TeskError("%s", error.c_str());
            }
            // The window stays alive while the images load; input waits, since the screens
            // must not run on half-made images. A close is still taken.
            PumpMessage();
            progress += step;
        }
    }
    catch (...)
    {
        // Only the progress picture is given back; images already made stay in their slots.
        if (loading != nullptr)
            loading->Release();
        throw;
    }
    if (loading != nullptr)
        loading->Release();
}
