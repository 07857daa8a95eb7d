#pragma once

#include "core/Vector3.h"
#include "driver/VertexFormat.h"

class qDevice;
class qLight;
class qTerrain;

//! Darkens the device's ambient colour and the terrain's sun by the light map's shade at a
//! point (the sun below half shade by its square), for a model drawn there, and puts both
//! back afterwards.
class LightMapTint
{
public:
    //! Saves both colours, then tints them when the terrain has a shade at the point; whether it did.
    bool Apply(qDevice* device, qTerrain* terrain, const Vector3& point);
    //! Puts the saved colours back when Apply tinted them.
    void Restore(qDevice* device);

private:
    ARGB ambient = 0;
    ARGB sunColour = 0;
    qLight* sun = nullptr;
    bool tinted = false;
};
