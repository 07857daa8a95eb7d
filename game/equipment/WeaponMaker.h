#pragma once

#include <cstdint>

class Tool;
class qDevice;

//! The weapon item ids, in the order of their records in the hunt's gun list: id 40 takes
//! list position 0, id 66 position 16.
inline constexpr int32_t kWeaponIds[] = {40, 20, 19, 18, 17, 13, 12, 3, 48, 49, 50, 51, 52, 59, 62, 65, 66};

//! The gun list position of a weapon item id; -1 for an id that is no weapon.
int32_t WeaponListPosition(int32_t id);

//! The item factory's maker for the weapon ids: a new Weapon loaded with the gun record at
//! the id's list position. With no record there, a "Warning:" line and nothing made. The
//! loader's TeskError passes through and nothing is left behind.
Tool* MakeWeapon(qDevice* device, int32_t id);
