#pragma once

#include "platform/movie/MovieFile.h"
#include "platform/movie/PixelLayout.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace movie
{

class FormatContext;

//! Decodes one picture stream of a movie file into a picture of the caller's size and pixel
//! layout: each frame's top-left part when the picture is smaller, the frame in its top-left
//! corner when it is larger (the rest stays black). Rows run top to bottom.
class VideoDecoder
{
public:
    //! A decoder for the stream of the file, drawing into a width by height picture of the
    //! layout. Null, with status set, when the stream has no decoder (NoDecoder), the layout
    //! or size is not one the layer draws (BadFormat), or the file does not open again.
    static std::unique_ptr<VideoDecoder> Open(const std::string& path, const VideoStreamInfo& stream,
                                              const PixelLayout& layout, int width, int height, Status* status);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    //! Draws the frame showing at sample n (counted from the stream's start) into the
    //! picture, decoding on from the last frame drawn, or from the start again for an
    //! earlier sample. Ok while the picture holds that frame; EndOfStream when the stream
    //! has no frame for it (before its first or after a cut end).
    Status Draw(int64_t sample);

    const uint8_t* Pixels() const { return pixels.data(); }
    int Width() const { return width; }
    int Height() const { return height; }
    //! Bytes from one row to the next.
    int Stride() const { return stride; }

private:
    VideoDecoder() = default;
    bool Rewind();
    //! Converts the held frame into the picture.
    bool Convert();

    struct Internals;
    std::unique_ptr<Internals> inner;
    std::string path;
    VideoStreamInfo stream;
    PixelLayout layout;
    int width = 0, height = 0, stride = 0;
    std::vector<uint8_t> pixels;
};

} // namespace movie
