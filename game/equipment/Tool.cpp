/*
 * Gives every tool its default behaviour: input handlers that answer false, and an owned icon that
 * is loaded, drawn and deleted here.
 */
#include "game/equipment/Tool.h"

#include "render/qSprite.h"

Tool::~Tool()
{
    delete icon;
}

bool Tool::MouseDown(int32_t, int32_t, int32_t)
{
    return false;
}

bool Tool::MouseUp(int32_t, int32_t, int32_t)
{
    return false;
}

bool Tool::KeyDown(int32_t)
{
    return false;
}

void Tool::DrawIcon(qDevice* device, int32_t x, int32_t y)
{
    if (!icon)
        return;
    icon->x = x;
    icon->y = y;
    icon->scale = device->GetScreenWidth() == 320 ? 0.5f : 1.0f;
    icon->Draw(device);
}

void Tool::LoadIcon(qDevice* device, const char* path)
{
    delete icon;
    // Cleared before the load, so a throw leaves icon null and not pointing at the deleted sprite.
    icon = nullptr;
    auto* sprite = new qSprite;
    try
    {
        sprite->Load(device, path);
    }
    catch (...)
    {
        delete sprite;
        throw;
    }
    icon = sprite;
}
