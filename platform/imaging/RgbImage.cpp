/*
 * Allocates and frees the pixel storage of an image and words its status; Allocate drops the old
 * data before any check, so a failure leaves an empty image.
 */
#include "platform/imaging/RgbImage.h"

#include <new>

const char* ImageStatusText(ImageStatus status)
{
    switch (status)
    {
    case ImageStatus::Ok:
        return "No error";
    case ImageStatus::NoMemory:
        return "Not enough memory for the image";
    case ImageStatus::BadSize:
        return "Image size out of range";
    }
    return "Unknown image error";
}

ImageStatus RgbImage::Allocate(int32_t width, int32_t height)
{
    Free();
    // Dividing the limit avoids a product that could overflow, and the sign checks must come first
    // because RowStep converts to unsigned.
    if (width <= 0 || height <= 0 || RowStep(width) > kMaxBytes / static_cast<size_t>(height))
        return status_ = ImageStatus::BadSize;
    const size_t step = RowStep(width);
    data_.reset(new (std::nothrow) uint8_t[step * static_cast<size_t>(height)]);
    if (!data_)
        return status_ = ImageStatus::NoMemory;
    width_ = width;
    height_ = height;
    step_ = step;
    return status_ = ImageStatus::Ok;
}

void RgbImage::Free()
{
    data_.reset();
    width_ = height_ = 0;
    step_ = 0;
}
