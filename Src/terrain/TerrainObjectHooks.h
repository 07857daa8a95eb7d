#pragma once

class qTerrain;
class qTerrainObject;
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
};
