#include "GlBitmap.h"
#include "GlDevice.h"

#include "platform/renderer/pixels/FormatCodes.h"

void GlDevice::CreateBitmap(qBitmap** out)
{
    if (out)
        *out = new GlBitmap(GlBitmap::Kind::Bitmap, bitmapHost_);
}

void GlDevice::CreateTexture(qBitmap** out)
{
    if (out)
        *out = new GlBitmap(GlBitmap::Kind::Texture, bitmapHost_);
}

qBitmap* GlDevice::GetBackBuffer()
{
    return bitmapHost_->BackBuffer();
}

bool GlDevice::SupportsTextureFormat(int32_t format)
{
    const PixelLayout layout = LayoutOfFormat(format);
    if (layout == PixelLayout::Unknown)
        return false;
    // Block formats would still draw without compression support, but decoded, at several
    // times the memory a caller choosing them counts on.
    return !IsBlockLayout(layout) || bitmapHost_->HasBlockCompression();
}
