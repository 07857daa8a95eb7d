#pragma once

#include "driver/DriverApi.h"

class qTerrain;
class qTerrainLight;
class qTerrainObject;
struct qMaterial;
struct AreaInstance;

//! What the terrain needs done to its placed objects that only the module defining them
//! can do: that module is built on the terrain, so it hands these over at start-up
//! (qTerrain::objectHooks) instead of the terrain linking it. While a hook is missing the
//! terrain places no objects.
struct TerrainObjectHooks
{
    //! A new object for the instance, attached to the terrain (its properties made); null
    //! when a property refused it, with nothing left behind.
    qTerrainObject* (*create)(qTerrain* terrain, AreaInstance* instance) = nullptr;
    //! Destroys the object (its properties with it) and returns its record.
    void (*destroy)(qTerrainObject* object) = nullptr;
    //! Releases the object and property pools once no object is left.
    void (*freePools)() = nullptr;

    // What the terrain asks of an object's properties each frame. While one is missing the
    // terrain acts as if no object had such a property.

    //! Runs the object's property hooks of one kind: kPropUpdate, kPropNearUpdate,
    //! kPropPreRender or kPropPostRender.
    void (*runProps)(qTerrainObject* object, int kind, float frameTime) = nullptr;
    //! The registration of the object's LIGHT light, or null.
    qTerrainLight* (*light)(const qTerrainObject* object) = nullptr;
    //! The colour the object's INDOORSHADE property sampled; false without that property.
    bool (*indoorShade)(const qTerrainObject* object, ARGB* colour) = nullptr;
    //! Whether the object carries IGNORESHADOW.
    bool (*ignoresShadow)(const qTerrainObject* object) = nullptr;
    //! Whether the object has a shadow volume to draw this frame (built, within range).
    bool (*hasShadowVolume)(const qTerrainObject* object) = nullptr;
    //! Draws the object's shadow volume with the material, under the world matrix and
    //! stencil states the terrain has set.
    void (*drawShadowVolume)(qTerrainObject* object, qMaterial* material) = nullptr;
};
