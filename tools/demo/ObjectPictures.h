#pragma once

#include "Picture.h"

#include <string>
#include <vector>

//! Texture files of the demo's own models and effects, beside those of ModelTextures.
namespace DemoTextures
{
inline constexpr const char* kBirchBark = "birchbark.tga";
inline constexpr const char* kNeedles = "needles.tga"; //!< has alpha
inline constexpr const char* kBush = "bush.tga";       //!< has alpha
inline constexpr const char* kReeds = "reeds.tga";     //!< has alpha
inline constexpr const char* kDetail = "detail.tga";   //!< has alpha: grass on the left half, flowers on the right
inline constexpr const char* kPlanks = "planks.tga";
inline constexpr const char* kMetal = "metal.tga";
inline constexpr const char* kLamp = "lamp.tga";
inline constexpr const char* kMarker = "marker.tga";
inline constexpr const char* kSign = "sign.tga";
inline constexpr const char* kGlow = "glow.tga";             //!< has alpha
inline constexpr const char* kTreeShadow = "treeshadow.tga"; //!< has alpha
inline constexpr const char* kHoofprint = "hoofprint.tga";   //!< has alpha
inline constexpr const char* kFire = "fire.tga";             //!< has alpha
inline constexpr const char* kSmoke = "smoke.tga";           //!< has alpha
inline constexpr const char* kBlobShadow = "shadow.tga";     //!< has alpha
} // namespace DemoTextures

//! A picture file to write: its name and whether it keeps alpha.
struct NamedPicture
{
    std::string name;
    bool alpha;
    Picture picture;
};

//! The textures the models name (ModelTextures and DemoTextures for models).
std::vector<NamedPicture> ModelTexturePictures();
//! A soft round spot of the colour, its alpha falling from the middle to the edge.
Picture SoftSpot(uint32_t colour, float strength, int size = 64);
//! A hoof print: two dark half-ovals with alpha.
Picture HoofprintPicture();
