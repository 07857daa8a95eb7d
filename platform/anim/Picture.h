#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace anim
{

//! How an embedded picture's pixels are handed: 16-bit little-endian words, rows top to
//! bottom, width words a row.
enum class PixelFormat
{
    None,     //!< no pixels: the picture is a file of its own
    Rgb565,   //!< red in bits 11..15, green 5..10, blue 0..4
    Argb4444, //!< alpha in bits 12..15, red 8..11, green 4..7, blue 0..3
};

//! A picture a model's materials use: either pixels held in the model file, or the name of
//! a picture file the caller loads.
struct Picture
{
    //! The picture's name; for a file, its file name (name and extension, no folders).
    std::string name;
    bool inFile = false;
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::None;
    std::vector<uint16_t> pixels;
};

//! The widest and highest picture the layer decodes.
constexpr int kMaxPictureSide = 4096;

//! Decodes an encoded PNG or JPEG picture into picture: 4:4:4:4 when it has an alpha
//! channel, else 5:6:5. Its size is checked before anything is decoded. False, with why in
//! error, for a broken picture or one past kMaxPictureSide.
bool DecodePicture(const uint8_t* bytes, size_t size, Picture& picture, std::string& error);

//! The file name part of a picture's address: what follows the last '/' or '\'.
std::string PictureFileName(const std::string& uri);

} // namespace anim
