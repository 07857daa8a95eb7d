#pragma once

#include "core/RayHit.h"
#include "game/equipment/ScreenQuad.h"
#include "game/equipment/Tool.h"

#include <cstdint>
#include <string>

class Creature;
class qDevice;

//! What the optics make of the view's centre: the animal under the crosshair, whether it is
//! named, and the range shown (0 or kNoHit: none).
struct OpticsReading
{
    Creature* aimed = nullptr;
    bool named = false;
    float range = 0.0f;
};

//! The part every binocular and range finder shares: looking through it narrows the view of
//! the hunter standing in the first-person view with the HUD hidden; ESC or any mouse release
//! puts it away, which gives back the view, the controls and the run.
class OpticsTool : public Tool
{
public:
    int32_t savedControlMode = 0;
    float savedFieldOfView = 0.0f;
    int32_t savedViewMode = 0;
    uint8_t savedRunning = 0;

    //! magnification: the factor k by which the tangent of the half view shrinks.
    explicit OpticsTool(float magnification);
    bool Activate() override;
    bool Deactivate() override;
    //! ESC closes and is consumed; every other key goes on to the hunt.
    bool KeyDown(int32_t key) override;
    //! Any button closes.
    bool MouseUp(int32_t button, int32_t x, int32_t y) override;

    //! 2 atan(k tan(fieldOfView / 2)).
    static float NarrowedFieldOfView(float fieldOfView, float k);
    //! The current camera's ray through the screen's centre; false without a camera.
    static bool CentreRay(qDevice* device, RayHit* ray);
    //! The hunt's creature nearest along the ray by its own ray test, in list order (ties keep
    //! the earlier); its distance in distance (kNoHit without one).
    static Creature* AimedCreature(const RayHit& ray, float* distance);
    //! "%s, %dlbs": the species' name and the animal's weight.
    static std::string NameText(const Creature& creature);
    //! The name is shown below the hard difficulty (2).
    static bool NamesAnimals();

protected:
    float magnification;
};

//! The 2X binoculars (item 0): the binocular picture over the screen with a crosshair, the
//! aimed animal named with its weight.
class Binoculars2X : public OpticsTool
{
public:
    //! "GameData/Items/Binoc2X/binoc.tga" over the screen.
    ScreenQuad view;
    //! "GameData/Items/Binoc2X/crossH.tga", owned.
    qSprite* crosshair = nullptr;

    Binoculars2X();
    ~Binoculars2X() override;
    //! The icon and the pictures. A binocular picture that does not load is a warning; a
    //! crosshair or icon that does not throws TeskError.
    void Load(qDevice* device);
    void Release() override;
    //! The picture, the crosshair, the label and the aimed animal's name.
    bool Render(qDevice* device) override;
    //! The animal under the crosshair, behind hills too (the ground is not tested).
    OpticsReading Read(qDevice* device);

protected:
    Binoculars2X(float magnification, const char* label, const char* icon);
    const char* label;
    const char* icon;
};

//! The 4X binoculars (item 1): the 2X ones' pictures with their own icon.
class Binoculars4X : public Binoculars2X
{
public:
    Binoculars4X();
};

//! The 4X range finder (item 15): the range finder picture (magenta is see-through) with a
//! reticle, the aimed animal named and the range to what lies under the reticle in yards.
class RangeFinder4X : public OpticsTool
{
public:
    static constexpr float kYardsPerUnit = 0.33333334f;

    //! "GameData/Items/RFinder4X/rangesw.tga" in the back buffer's format, magenta keyed; owned.
    qBitmap* overlay = nullptr;
    //! "rangerec.tga", or "rangerecsw.tga" on a screen narrower than 640; owned.
    qSprite* reticle = nullptr;

    RangeFinder4X();
    ~RangeFinder4X() override;
    void Load(qDevice* device);
    void Release() override;
    bool Render(qDevice* device) override;
    //! The aimed animal unless the ground lies before it; without one a placed object nearer
    //! than the ground; on hard difficulty the ground behind an aimed animal, unnamed.
    OpticsReading Read(qDevice* device);

    //! "%.1f yards" of the range in world units; empty for 0 or kNoHit.
    static std::string RangeText(float range);
    //! Where the reticle's top-left corner goes and its scale.
    struct ReticlePlace
    {
        int32_t x, y;
        float scale;
    };
    static ReticlePlace PlaceReticle(int32_t screenWidth, int32_t screenHeight);

protected:
    RangeFinder4X(float magnification, const char* label, const char* icon);
    const char* label;
    const char* icon;
};

//! The 6X range finder (item 16): the 4X one's pictures with its own icon.
class RangeFinder6X : public RangeFinder4X
{
public:
    RangeFinder6X();
};
