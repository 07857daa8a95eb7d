#include "game/equipment/Tool.h"

#include "driver/qBitmap.h"

Tool::~Tool()
{
    if (icon)
        icon->Release();
}

void Tool::DrawIcon(qDevice* device, int32_t x, int32_t y)
{
    if (icon)
        icon->Blit(x, y, device->GetBackBuffer());
}
