#pragma once

#include "core/Vector3.h"
#include "game/equipment/Tool.h"

#include <cstdint>

class qBitmap;
class qTerrainObject;
class TruckStopProp;
struct CareerRecord;

//! One of the hunter's labelled flags on the area map, as the career record keeps it: a
//! screen point (x -1: the record is free) and two lines of text.
struct MapFlag
{
    static constexpr int kTextSize = 256;

    int32_t x = -1;
    int32_t y = 0;
    char text1[kTextSize] = {};
    char text2[kTextSize] = {};

    bool Used() const { return x != -1; }
    //! Record n of the career's flags (texts cut at their first zero or their width).
    static MapFlag Read(const CareerRecord& career, int32_t n);
    //! Writes it as record n, texts at their full width.
    void Write(CareerRecord& career, int32_t n) const;
};

//! The folding map of the hunting area: a panel over the screen with the area's picture,
//! the hunter's blinking position (with a GPS), the hunter's labelled flags, the truck stops
//! and, in cheat mode, the animals. Flags are placed, edited and deleted on it; a click on
//! a truck stop has the truck moved there and the hunter put beside it.
class AreaMap : public Tool
{
public:
    //! The map modes.
    enum Mode
    {
        kBrowse,
        kPlaceFlag,
        kDeleteFlag,
        kEditFlag,
        kTyping
    };
    //! Where the panel and the map picture sit on the screen.
    static constexpr int32_t kPanelX = 95, kPanelY = 0;
    static constexpr int32_t kMapX = 114, kMapY = 13;
    //! The area a place click must hit (exclusive bounds).
    static constexpr int32_t kMapRight = 446, kMapBottom = 345;
    //! The panel's buttons: their left edge and the top of each.
    static constexpr int32_t kButtonX = 460;
    static constexpr int32_t kPlaceButtonY = 60, kDeleteButtonY = 156, kEditButtonY = 254, kDoneButtonY = 365;
    static constexpr int32_t kBlinkMs = 400;
    static constexpr int32_t kFlagSize = 32;
    //! Half-width of a typed line, at full font scale, at which the text goes on in line 2,
    //! and past which line 2 takes no more.
    static constexpr int32_t kLine1Limit = 289, kLine2Limit = 288;
    //! The truck must stand nearer than this to be called to a stop.
    static constexpr float kTruckReach = 200.0f;
    static constexpr float kBesideStop = 20.0f;
    static constexpr int32_t kTooFarMs = 3000;
    static constexpr uint32_t kTravelLineColor = 0xFF00B200;

    //! "GameData/Items/Map1/map%d.tga" of the career area + 1, owned.
    qBitmap* mapPicture = nullptr;
    qBitmap* panel = nullptr;
    //! The pressed looks of the place, delete, edit and done buttons.
    qBitmap* placeButton = nullptr;
    qBitmap* deleteButton = nullptr;
    qBitmap* editButton = nullptr;
    qBitmap* doneButton = nullptr;
    qBitmap* editBox = nullptr;
    qBitmap* hunterMarker = nullptr;
    qSprite* truckStopMarker = nullptr;
    //! The stop under the mouse.
    qSprite* truckStopHover = nullptr;
    //! Milliseconds until the hunter marker and the typing mark toggle.
    int32_t blinkTimer = kBlinkMs;
    uint8_t blinkOn = 1;
    //! Placed flags; the cursor while placing.
    qSprite* blueFlag = nullptr;
    qSprite* greenFlag = nullptr;
    //! The flag record being created or edited, -1 for none.
    int32_t newFlag = -1;
    int32_t editedFlag = -1;
    int32_t mode = kBrowse;
    //! The hunter's control mode before opening.
    int32_t savedControlMode = 0;
    char line1[MapFlag::kTextSize] = {};
    char line2[MapFlag::kTextSize] = {};
    //! 0 while typing line 1, 1 while typing line 2.
    int32_t typingLine = 0;
    //! The area's placed object with the "TRUCK" property, found at the first opening (not owned).
    qTerrainObject* truckObject = nullptr;

    AreaMap();
    ~AreaMap() override;
    //! The icon, the pictures (the map of the career's area) and the sprites. Throws
    //! TeskError with the error text of a picture that does not load.
    void Load(qDevice* device);
    void Release() override;
    //! Opens the map, except in a stand or blind or when it is open already.
    bool Activate() override;
    //! Closes the map (only while it is open).
    bool Deactivate() override;
    //! The panel, the map and its markers, the flags, the mode's button and the hint.
    bool Render(qDevice* device) override;
    bool MouseUp(int32_t button, int32_t x, int32_t y) override;
    //! ESC, Enter and Backspace, and the typed letters, digits and spaces; other keys go on
    //! to the hunt.
    bool KeyDown(int32_t key) override;

    //! The screen point of the world point (x, z) on the map picture of the loaded area.
    Vector3 MapPoint(const Vector3& world) const;

private:
    //! The stop whose marker holds the screen point strictly inside, or null.
    TruckStopProp* StopAt(int32_t x, int32_t y) const;
    //! The first used flag whose square holds the screen point strictly inside; -1 for none.
    int32_t FlagAt(int32_t x, int32_t y) const;
    //! The hunter beside the stop, the truck on it.
    void DriveToStop(const TruckStopProp& stop);
    //! Appends the character to the line typed now, within its buffer.
    void Type(char c);
    void DrawCreatures(qDevice* device);
};
