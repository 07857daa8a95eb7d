#include "EdDataPictures.h"

#include "core/FileIO.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr int kSize = 32;

struct Colour
{
    uint8_t blue, green, red;
};

//! A kSize square picture, transparent where coverage gives nothing: coverage maps the
//! distance of a pixel centre from the picture's centre to an alpha of 0..1.
template <class Coverage> std::vector<uint8_t> RoundPicture(Colour colour, Coverage coverage)
{
    std::vector<uint8_t> file = {0, 0, 2, 0,     0, 0,     0, 0,  0,
                                 0, 0, 0, kSize, 0, kSize, 0, 32, 0x28}; // 8 alpha bits, top row first
    const float centre = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            float distance = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
            float alpha = std::fmin(std::fmax(coverage(distance), 0.0f), 1.0f);
            file.insert(file.end(), {colour.blue, colour.green, colour.red, static_cast<uint8_t>(alpha * 255.0f)});
        }
    return file;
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
    std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    return Write(base + "circle.tga", RoundPicture({255, 255, 255}, ring), error) &&
           Write(base + "circleb.tga", RoundPicture({0, 64, 255}, dot), error);
}
