#pragma once

class qTerrainObject;

//! The first of the loaded area's placed objects, from the head of the terrain's list, that
//! has a property line whose first word is key; null without one or without an area.
qTerrainObject* FindAreaObject(const char* key);

//! The object has a "VEHICLES" property line whose second word is the kind, compared
//! without regard to case.
bool IsVehicleOfKind(const qTerrainObject* object, const char* kind);
