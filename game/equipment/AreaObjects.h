#pragma once

class TruckStopProp;
class qTerrain;
class qTerrainObject;

//! The terrain that holds the loaded area, as the hunter walks on it; null without an area.
qTerrain* AreaTerrain();

//! The first of the loaded area's placed objects, from the head of the terrain's list, that
//! has a property line whose first word is key; null without one or without an area.
qTerrainObject* FindAreaObject(const char* key);

//! The object has a "VEHICLES" property line whose second word is the kind, compared
//! without regard to case.
bool IsVehicleOfKind(const qTerrainObject* object, const char* kind);

//! Moves the truck object onto the stop, turned as the stop's placed object.
void ParkAtTruckStop(qTerrainObject* truck, const TruckStopProp& stop);
