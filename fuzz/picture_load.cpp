// Picture files as the driver's bitmap loading reads them: decoding, then the conversions
// and copies a loaded picture goes through (reformatting, block compression, saving).
#include "platform/renderer/pixels/PictureFile.h"
#include "platform/renderer/pixels/PixelOps.h"
#include "platform/renderer/pixels/TgaFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PixelImage image;
    std::string error;
    if (!DecodePicture(data, size, image, error))
        return 0;
    // Conversions of very large pictures add time, not coverage.
    if (size_t(image.Width()) * size_t(image.Height()) > (size_t(1) << 20))
        return 0;
    for (PixelLayout layout : {PixelLayout::R5G6B5, PixelLayout::Bc1, PixelLayout::A4R4G4B4})
    {
        PixelImage converted = image;
        if (converted.ConvertTo(layout))
            EncodeTga(converted);
    }
    PixelImage target;
    if (target.Allocate(16, 16, PixelLayout::Bc1))
        CopyPixels(image, target, -3, 5, 0xFFFF00FF);
    return 0;
}
