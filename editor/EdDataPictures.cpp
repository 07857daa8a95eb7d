#include "EdDataPictures.h"

#include "core/FileIO.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
struct Pixel
{
    uint8_t blue, green, red, alpha;
};

//! An uncompressed TGA of size × size pixels, top row first; with alpha 32 bits a pixel,
//! else 24.
template <class Paint> std::vector<uint8_t> Picture(int size, bool alpha, Paint paint)
{
    const uint8_t bits = alpha ? 32 : 24;
    const uint8_t descriptor = 0x20 | (alpha ? 8 : 0);
    std::vector<uint8_t> file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int value : {size, size})
        file.insert(file.end(), {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)});
    file.insert(file.end(), {bits, descriptor});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            Pixel p = paint(x, y);
            file.insert(file.end(), {p.blue, p.green, p.red});
            if (alpha)
                file.push_back(p.alpha);
        }
    return file;
}

//! A round mark of the colour whose alpha falls with the distance from the picture's
//! centre as coverage gives it (0..1).
template <class Coverage> std::vector<uint8_t> RoundMark(Pixel colour, Coverage coverage)
{
    constexpr int kSize = 32;
    return Picture(kSize, true,
                   [&](int x, int y)
                   {
                       float distance = std::hypot(x + 0.5f - kSize * 0.5f, y + 0.5f - kSize * 0.5f);
                       float alpha = std::fmin(std::fmax(coverage(distance), 0.0f), 1.0f);
                       return Pixel{colour.blue, colour.green, colour.red, static_cast<uint8_t>(alpha * 255.0f)};
                   });
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    TeskError failure;
    if (ReplaceFile(path.c_str(), bytes.data(), bytes.size(), failure))
        return true;
    error = failure.what();
    return false;
}
} // namespace

bool WriteEdDataPictures(const std::string& folder, std::string& error)
{
    // A ring two pixels wide just inside the edge, and a dot half the picture across.
    auto ring = [](float distance) { return 1.0f - std::fabs(distance - 13.0f) * 0.5f; };
    auto dot = [](float distance) { return 8.5f - distance; };
    // Grass with a faint diagonal grain, so the tiling shows.
    auto grass = [](int x, int y) { return Pixel{40, static_cast<uint8_t>(((x + y) & 7) == 0 ? 120 : 104), 56, 255}; };
    std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    return Write(base + "circle.tga", RoundMark({255, 255, 255, 255}, ring), error) &&
           Write(base + "circleb.tga", RoundMark({0, 64, 255, 255}, dot), error) &&
           Write(base + "0.tga", Picture(64, false, grass), error);
}
