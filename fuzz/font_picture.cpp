// Font pictures are data files: whatever picture the driver decodes must build a font or be
// refused with a reason, never read or write outside the pictures.
#include "core/TeskError.h"
#include "game/platform/BitmapFont.h"
#include "platform/renderer/pixels/PictureFile.h"
#include "support/RecordingDevice.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PixelImage image;
    std::string error;
    if (!DecodePicture(data, size, image, error))
        return 0;
    // Very large pictures add time, not coverage.
    if (size_t(image.Width()) * size_t(image.Height()) > (size_t(1) << 18))
        return 0;
    const bool alpha = image.Layout() == PixelLayout::A8R8G8B8;

    RecordingDevice device;
    device.files["font.tga"] = PictureFile{image.Width(), image.Height(), alpha ? kFormatARGB32 : kFormatRGB24, alpha};
    if (alpha)
    {
        std::vector<uint8_t>& pixels = device.filePixels["font.tga"];
        pixels.resize(size_t(image.Width()) * size_t(image.Height()) * 4);
        image.ReadArgb(0, 0, image.Width(), image.Height(), reinterpret_cast<uint32_t*>(pixels.data()));
    }
    qBitmap* bitmap = nullptr;
    device.CreateBitmap(&bitmap);
    if (bitmap->Load("font.tga", 0, 0) < 0)
        return 0;
    BitmapFont font;
    try
    {
        font.Create(&device, bitmap, "ABCDEFGHIJabcdefghij0123456789!\"#?", 6, -3);
        font.DrawText(&device, 10, 10, 1.5f, "Abc 12?\nxyz\"");
        font.GetTextWidth("ABC def\n!?");
    }
    catch (const TeskError&)
    {
    }
    bitmap->Release();
    return 0;
}
