#pragma once

#include "core/Vector3.h"
#include "game/equipment/Tool.h"

class ImageButton;
class qBitmap;
class qTerrainObject;

//! The hunter's coordinates at the top right of the screen, a marker to drop and an arrow
//! with the distance in feet to the marker or to the area's truck. It stays active while the
//! hunter walks: keys and clicks that miss its buttons go on to the hunt.
class Gps : public Tool
{
public:
    static constexpr uint32_t kArrowColor = 0xFF00B200;
    static constexpr int32_t kMarkerMessageMs = 2000;

    //! World position of the marker; the origin means none.
    Vector3 marker{0.0f, 0.0f, 0.0f};
    //! "GameData/Items/GPS/gps.tga", owned.
    qBitmap* picture = nullptr;
    //! 0 no direction, 1 to the marker, 2 to the truck.
    int32_t pointMode = 0;
    // The widget list owns the buttons; they exist while the GPS is active.
    ImageButton* placeButton = nullptr;
    ImageButton* markerButton = nullptr;
    ImageButton* truckButton = nullptr;
    ImageButton* closeButton = nullptr;
    //! The area's first placed "TRUCK" object, once an activation found one (not owned).
    qTerrainObject* truck = nullptr;

    Gps();
    ~Gps() override;
    //! The icon and the picture. Throws TeskError with the picture's error text.
    void Load(qDevice* device);
    void Release() override;
    //! The picture, the coordinates and, when pointing, the arrow and the distance.
    bool Render(qDevice* device) override;
    //! The buttons; closes the backpack; looks for the truck.
    bool Activate() override;
    bool Deactivate() override;
    //! Goes on to the hunt.
    bool MouseDown(int32_t button, int32_t x, int32_t y) override;
    //! The buttons' actions; a click on none goes on to the hunt.
    bool MouseUp(int32_t button, int32_t x, int32_t y) override;
    //! Goes on to the hunt.
    bool KeyDown(int32_t key) override;

private:
    //! The picture's left edge: the screen width less the picture's.
    int32_t Right(qDevice* device) const;
};
