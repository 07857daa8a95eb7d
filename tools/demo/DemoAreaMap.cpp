#include "DemoAreaMap.h"

#include "GamePictures.h"
#include "TrueTypeFont.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace
{
constexpr const char* kFolder = "GameData/Items/Map1/";
constexpr uint32_t kPaper = 0xFFD8C8A0, kPaperDark = 0xFFB8A478;
constexpr uint32_t kWater = 0xFF3A6EA8, kInk = 0xFF402C18;
//! Height steps between contour lines.
constexpr int kContourStep = 16;
//! Where the buttons sit on the panel (the screen's 460 less the panel's 95).
constexpr int kButtonLeft = 365;
constexpr int kButtonTops[] = {60, 156, 254, 365};
constexpr const char* kCaptions[] = {"Place", "Delete", "Edit", "Done"};
constexpr const char* kPressed[] = {"PlaceD.tga", "DelD.tga", "EditD.tga", "DoneD.tga"};
constexpr uint32_t kButtonFill = 0xFF6A5030;

//! The picture copied onto another with its top-left corner at (x, y).
void Paste(Picture& onto, const Picture& piece, int x, int y)
{
    for (int row = 0; row < piece.Height(); ++row)
        for (int column = 0; column < piece.Width(); ++column)
            onto.Set(x + column, y + row, piece.Get(column, row));
}

//! The average colour of a picture.
uint32_t Average(const Picture& picture)
{
    uint64_t sum[3] = {};
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            for (int c = 0; c < 3; ++c)
                sum[c] += (picture.Get(x, y) >> (16 - 8 * c)) & 0xFF;
    const uint64_t count = static_cast<uint64_t>(picture.Width()) * static_cast<uint64_t>(picture.Height());
    uint32_t colour = 0xFF000000;
    for (int c = 0; c < 3; ++c)
        colour |= static_cast<uint32_t>(sum[c] / std::max<uint64_t>(count, 1)) << (16 - 8 * c);
    return colour;
}

//! A sprite picture drawn by inside(u, v) in the colour, clear elsewhere, with a dark rim.
template <class Inside> Picture Shape(int size, uint32_t colour, Inside inside)
{
    Picture picture(size, size, 0x00000000);
    const float step = 1.0f / static_cast<float>(size);
    picture.Fill(
        [&](float u, float v)
        {
            if (!inside(u, v))
                return 0x00000000u;
            const bool rim =
                !inside(u - step, v) || !inside(u + step, v) || !inside(u, v - step) || !inside(u, v + step);
            return rim ? 0xFF101010u : colour;
        });
    return picture;
}

//! A pennant on a pole along the left edge, its cloth at the top.
Picture Flag(uint32_t colour)
{
    return Shape(32, colour,
                 [colour](float u, float v)
                 {
                     const bool pole = u > 0.03f && u < 0.12f && v > 0.02f && v < 0.98f;
                     const bool cloth = u >= 0.12f && v > 0.04f && v < 0.5f &&
                                        u < 0.12f + 0.8f * (1.0f - std::fabs(v - 0.27f) / 0.23f);
                     return pole || cloth;
                 });
}

//! A small truck seen from the side.
Picture TruckMarker(uint32_t colour)
{
    return Shape(20, colour,
                 [](float u, float v)
                 {
                     const bool body = u > 0.05f && u < 0.95f && v > 0.45f && v < 0.75f;
                     const bool cab = u > 0.5f && u < 0.85f && v > 0.2f && v <= 0.45f;
                     const float dx1 = u - 0.27f, dx2 = u - 0.73f, dy = v - 0.8f;
                     const bool wheel = dx1 * dx1 + dy * dy < 0.012f || dx2 * dx2 + dy * dy < 0.012f;
                     return body || cab || wheel;
                 });
}

//! A red ring and dot on a dark square: the hunter. Pictures are blitted without alpha, so
//! it is opaque; it blinks, so the map under it shows every other moment.
Picture HunterMarker()
{
    Picture marker(32, 32, 0xFF181818);
    marker.Fill(
        [](float u, float v)
        {
            const float r = std::hypot(u - 0.5f, v - 0.5f);
            return r < 0.12f || (r > 0.3f && r < 0.42f) ? 0xFFE02020u : 0xFF181818u;
        });
    return marker;
}

//! A sheet of paper with a faint grid: the map of an area without a picture of its own.
Picture PlainSheet()
{
    Picture sheet(kDemoAreaMapSize, kDemoAreaMapSize, kPaper);
    sheet.Fill(
        [](float u, float v)
        {
            const float gu = u * 8.0f - std::floor(u * 8.0f), gv = v * 8.0f - std::floor(v * 8.0f);
            return gu < 0.03f || gv < 0.03f ? kPaperDark : kPaper;
        });
    return sheet;
}
} // namespace

std::string DemoAreaMapPath(int area)
{
    return std::string(kFolder) + "map" + std::to_string(area + 1) + ".tga";
}

Picture HuntAreaMap(const AreaFile& area, HuntLand land)
{
    std::map<uint16_t, uint32_t> tileColours;
    auto tileColour = [&](uint16_t tile)
    {
        auto found = tileColours.find(tile);
        if (found == tileColours.end())
            found = tileColours.emplace(tile, Average(HuntTilePicture(land, tile))).first;
        return found->second;
    };
    const int width = area.width, height = area.height;
    auto heightAt = [&](int column, int row)
    {
        column = std::clamp(column, 0, width - 1);
        row = std::clamp(row, 0, height - 1);
        return static_cast<float>(area.heightMap[(static_cast<size_t>(row) * width + column) * 3]);
    };
    const int patchesX = width / 16;
    Picture map(kDemoAreaMapSize, kDemoAreaMapSize, kPaper);
    if (width < 2 || height < 2)
        return map;
    for (int y = 0; y < kDemoAreaMapSize; ++y)
        for (int x = 0; x < kDemoAreaMapSize; ++x)
        {
            // Rows run from the north edge (z at its largest) down, as the map shows them.
            const int column = x * width / kDemoAreaMapSize, row = y * height / kDemoAreaMapSize;
            const float h = heightAt(column, row);
            const size_t patch = static_cast<size_t>(row / 16) * static_cast<size_t>(patchesX) + column / 16;
            const bool water = patch < area.waterMap.size() && h < static_cast<float>(area.waterMap[patch]);
            if (water)
            {
                map.Set(x, y, kWater);
                continue;
            }
            uint32_t colour = tileColour(area.colorMap[static_cast<size_t>(row) * width + column]);
            // Light from the north-west.
            const float slope = (heightAt(column - 1, row - 1) - heightAt(column + 1, row + 1)) * 0.04f;
            colour = ShadeColour(colour, std::clamp(1.0f + slope, 0.6f, 1.4f));
            const int band = static_cast<int>(h) / kContourStep;
            const int right = static_cast<int>(heightAt(column + 2, row)) / kContourStep;
            const int below = static_cast<int>(heightAt(column, row + 2)) / kContourStep;
            if (band != right || band != below)
                colour = MixColour(colour, kInk, 0.35f);
            map.Set(x, y, colour);
        }
    return map;
}

std::vector<NamedPicture> DemoAreaMapPictures()
{
    const std::string folder = kFolder;
    const TrueTypeFont font(DejaVu::kSansBold, 14.0f);
    std::vector<NamedPicture> pictures;
    pictures.push_back({DemoAreaMapPath(-1), false, PlainSheet()});

    Picture panel = Panel(kDemoMapPanelWidth, kDemoMapPanelHeight, 0xFF8C7450, 3);
    for (int n = 0; n < 4; ++n)
    {
        const int buttonHeight = n == 3 ? kDemoMapDoneHeight : kDemoMapButtonHeight;
        Paste(panel, Button(kDemoMapButtonWidth, buttonHeight, kButtonFill, kCaptions[n], font), kButtonLeft,
              kButtonTops[n]);
        pictures.push_back(
            {folder + kPressed[n], false,
             Button(kDemoMapButtonWidth, buttonHeight, ShadeColour(kButtonFill, 0.6f), kCaptions[n], font)});
    }
    pictures.push_back({folder + "intface.tga", false, std::move(panel)});
    pictures.push_back({folder + "editText.tga", false, Panel(300, 56, 0xFF302418)});
    pictures.push_back({folder + "guyeth.tga", false, HunterMarker()});
    pictures.push_back({folder + "truck.tga", true, TruckMarker(0xFFE0E0E0)});
    pictures.push_back({folder + "trucks.tga", true, TruckMarker(0xFFFFD040)});
    pictures.push_back({folder + "flagB.tga", true, Flag(0xFF2050E0)});
    pictures.push_back({folder + "flagG.tga", true, Flag(0xFF20C040)});
    return pictures;
}
