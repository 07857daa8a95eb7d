#pragma once

#include "game/equipment/ScreenQuad.h"
#include "game/equipment/Tool.h"

class qBitmap;
class qSprite;
struct qMaterial;

//! The 4X rifle scope: the scope picture over the whole screen and the reticle in its middle,
//! drawn while a rifle's scope view is open (the magnification is the weapon's field of
//! view). Hunter::Setup makes one for every hunt; it never goes into a slot.
class Scope4X : public Tool
{
public:
    //! "GameData/Menus/dialog.tga" in the back buffer's format, owned.
    qBitmap* dialog = nullptr;
    //! "Objects/Scope/scopehw.tga" over the screen.
    ScreenQuad view;
    //! "Objects/Scope/reticle.tga", owned.
    qSprite* reticle = nullptr;

    Scope4X();
    ~Scope4X() override;
    //! The icon and the pictures. Throws TeskError ("Can't load dialog.tga", the sprite's and
    //! the icon's errors).
    void Load(qDevice* device);
    //! The scope picture over the screen and the reticle, at the screen's scale; the hunt's
    //! range buttons are hidden for this frame.
    void DrawView(qDevice* device);
    void Release() override;

    //! Where the reticle's top-left corner goes and its scale, for a screen of that size.
    struct ReticlePlace
    {
        int32_t x, y;
        float scale;
    };
    static ReticlePlace PlaceReticle(int32_t screenWidth, int32_t screenHeight);

protected:
    //! The icon picture of the class.
    virtual const char* IconPath() const { return "GameData/Items/Scope4x/icon.tga"; }
};

//! The 6X rifle scope: the same view as the 4X one with its own icon.
class Scope6X : public Scope4X
{
protected:
    const char* IconPath() const override { return "GameData/Items/Scope6x/icon.tga"; }
};
