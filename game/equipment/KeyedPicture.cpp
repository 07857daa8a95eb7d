/*
 * Loads a picture and readies it for the back buffer, giving the caller the bitmap or null.
 */
#include "game/equipment/KeyedPicture.h"

#include "driver/qBitmap.h"
#include "driver/qDevice.h"

qBitmap* LoadKeyedPicture(qDevice* device, const char* path, std::string* error)
{
    qBitmap* bitmap = nullptr;
    device->CreateBitmap(&bitmap);
    if (bitmap->Load(path, 0, 0) < 0)
    {
        // The text is copied before Release gives up the bitmap it comes from.
        if (error)
            *error = bitmap->GetErrorString(0);
        bitmap->Release();
        return nullptr;
    }
    bitmap->Reformat(device->GetBackBuffer()->GetFormat());
    bitmap->SetColorKey(0xFFFF00FF);
    return bitmap;
}
