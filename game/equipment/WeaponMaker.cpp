/*
 * Turns a weapon item id into a loaded gun. The id's index in kWeaponIds picks the record in the
 * hunt's gun list, so both must keep the same order.
 */
#include "game/equipment/WeaponMaker.h"

#include "driver/qDevice.h"
#include "game/equipment/Weapon.h"
#include "game/hunt/HuntSession.h"

#include <iterator>
#include <memory>

int32_t WeaponListPosition(int32_t id)
{
    for (size_t i = 0; i < std::size(kWeaponIds); ++i)
        if (kWeaponIds[i] == id)
            return static_cast<int32_t>(i);
    return -1;
}

Tool* MakeWeapon(qDevice* device, int32_t id)
{
    const int32_t position = WeaponListPosition(id);
    const GunInfo* info = nullptr;
    if (position >= 0 && gHuntSession)
    {
        // Id 19 has position 2, so the walk takes two steps; a shorter list ends it at null.
        const qListNode<GunInfo>* node = gHuntSession->guns.head;
        for (int32_t i = 0; node && i < position; ++i)
            node = node->next;
        info = node ? node->item : nullptr;
    }
    // A gun file with fewer records than weapons leaves the later ids without a gun.
    if (!info)
    {
        device->DebugLog("Warning: No gun record at position %d of the gun list for item %d", position, id);
        return nullptr;
    }
    // Owned here until Load returns, so a throw deletes it; release then passes ownership to the
    // caller.
    auto weapon = std::make_unique<Weapon>();
    weapon->Load(device, info);
    return weapon.release();
}
