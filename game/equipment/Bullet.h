#pragma once

#include "core/Vector3.h"
#include "game/equipment/Projectile.h"

#include <cstdint>

class Creature;
class qTerrainObject;
class qVisual;
struct AmmoInfo;

//! One pellet of a shot, resolved along its ray when it is made; afterwards only the hole mark
//! it left lives on, following whatever it struck, until it has faded.
class Bullet : public Projectile
{
public:
    //! Hits this far away or farther leave no mark and do no damage.
    static constexpr float kMarkRange = 2000.0f;
    static constexpr const char* kMarkPicture = "GameData/bulletm.tga";

    //! Traces the ray at once (TraceRay).
    Bullet(const Vector3& origin, const Vector3& direction, int32_t gunNumber, const AmmoInfo* ammo,
           bool firstPellet);
    //! Deletes the mark (and lets go of the object it followed).
    ~Bullet() override;
    Bullet(const Bullet&) = delete;
    Bullet& operator=(const Bullet&) = delete;

    //! The nearest of the ground and objects, living creatures inside the border and scenery
    //! animals along the ray: the mark, the damage, the effects. A miss, or a hit at kMarkRange
    //! or farther, lives no longer than the first Render.
    void TraceRay(const Vector3& origin, const Vector3& direction, int32_t gunNumber, const AmmoInfo* ammo,
                  bool firstPellet);
    //! Damage to the struck creature (see ApplyBulletDamage); sets the result flags.
    void ApplyDamage(float multiplier);
    //! The mark follows a struck object that moved; a mark whose creature was deleted ends.
    void Update() override;
    //! Ages the mark and draws it, fading in its last second; a mark riding a creature is not
    //! drawn. False when its time is up.
    bool Render(qDevice* device) override;

    int32_t gunNumber = 0;
    // Results of this pellet, read by the weapon's shot.
    uint8_t hit = 0, cleanKill = 0, unhurtBefore = 0, overpowered = 0, killed = 0;
    const AmmoInfo* ammo = nullptr;
    //! The hole mark, owned with its material and texture; null when none.
    qVisual* mark = nullptr;
    //! The placed object the mark follows (not owned); cleared when the terrain removes it.
    qTerrainObject* struckObject = nullptr;
    Vector3 objectPosition;
    //! Not owned; cleared when the creature is deleted under the mark.
    Creature* struckCreature = nullptr;
    int32_t hitBone = -1;
    //! Index of the creature model's vertex nearest the mark; -1 none.
    int32_t markVertex = -1;
    Vector3 vertexPosition, markPosition;

private:
    //! Builds the square mark; false (with a warning) when its picture does not load.
    bool MakeMark();
    void MarkCreature(Creature* creature, const Vector3& point, bool firstPellet);
    void MarkSurface(const Vector3& point, Vector3 normal, qTerrainObject* object);
    void FollowObject(qTerrainObject* object);
    void StopFollowing();
    static void ObjectRemoved(qTerrainObject* object);
};
