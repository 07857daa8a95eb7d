/*
 * Parks the hunter while a panel is open and hands control back afterwards, with helpers for the
 * panel's pictures and widgets. Take and Give are paired through held and need a live
 * gHuntSession, though its hunter may be null.
 */
#include "game/shell/PanelHold.h"

#include "core/TeskError.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/shell/GameApp.h"

#include <string>

void PanelHold::Take()
{
    if (Hunter* hunter = gHuntSession->hunter)
    {
        // A repeated Take must not save again: it would store the pointer mode set below, and Give
        // would then leave the hunter in it.
        if (!held)
            savedControlMode = hunter->controlMode;
        hunter->controlMode = Hunter::kPointer;
        hunter->forward = hunter->backward = hunter->running = 0;
    }
    held = true;
    gHuntSession->panelOpen = 1;
    gGameApp->SetCursorImage(gGameApp->cursorImages[GameApp::kArrowCursor]);
}

void PanelHold::Give()
{
    if (!held)
        return;
    held = false;
    if (Hunter* hunter = gHuntSession->hunter)
    {
        hunter->controlMode = savedControlMode;
        if (savedControlMode == Hunter::kMouseLook)
            gGameApp->SetMousePos(gGameApp->device->GetScreenWidth() / 2, gGameApp->device->GetScreenHeight() / 2);
    }
    gHuntSession->panelOpen = 0;
}

qBitmap* LoadPanelPicture(const char* path)
{
    std::string error;
    qBitmap* picture = gGameApp->LoadPicture(path, &error);
    if (!picture)
        throw TeskError("%s", error.c_str());
    return picture;
}

void ReleasePanelPicture(qBitmap*& slot)
{
    if (slot)
        slot->Release();
    slot = nullptr;
}

void RemoveListedWidget(Widget* widget)
{
    if (widget && gGameApp->widgets.Find(widget))
        gGameApp->RemoveWidget(widget);
}
