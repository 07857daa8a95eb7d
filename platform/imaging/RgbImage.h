#pragma once

// An 8-bit image of three interleaved channels, top row first, each row padded to a
// multiple of 4 bytes. The channel order is the caller's: the filters treat the three
// bytes alike.

#include <cstddef>
#include <cstdint>
#include <memory>

//! How the last allocation went.
enum class ImageStatus
{
    Ok,
    NoMemory, //!< the pixel data could not be allocated
    BadSize,  //!< a side was not positive, or the data would be too large to address
};

//! Text of a status, for messages and logs.
const char* ImageStatusText(ImageStatus status);

class RgbImage
{
public:
    //! Images larger than this are refused rather than asked of the allocator.
    static constexpr size_t kMaxBytes = size_t(1) << 36;

    RgbImage() = default;
    RgbImage(const RgbImage&) = delete;
    RgbImage& operator=(const RgbImage&) = delete;
    RgbImage(RgbImage&&) noexcept = default;
    RgbImage& operator=(RgbImage&&) noexcept = default;

    //! Bytes from one row to the next for an image of this width: (width × 3 + 3) & ~3.
    static size_t RowStep(int32_t width) { return (static_cast<size_t>(width) * 3 + 3) & ~size_t(3); }

    //! Gives the image width × height pixels of unset data, dropping what it held. On
    //! failure the image holds no data and the status says why.
    ImageStatus Allocate(int32_t width, int32_t height);
    //! Drops the data.
    void Free();

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    size_t Step() const { return step_; }
    //! Null until an allocation succeeded.
    uint8_t* Data() { return data_.get(); }
    const uint8_t* Data() const { return data_.get(); }
    uint8_t* Row(int32_t row) { return data_.get() + static_cast<size_t>(row) * step_; }
    const uint8_t* Row(int32_t row) const { return data_.get() + static_cast<size_t>(row) * step_; }
    //! Status of the last Allocate.
    ImageStatus Status() const { return status_; }

private:
    std::unique_ptr<uint8_t[]> data_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    size_t step_ = 0;
    ImageStatus status_ = ImageStatus::Ok;
};
