/*
 * Resolves a shot's pellet completely while the object is being constructed, then keeps it alive
 * only for the mark it left. TraceRay finds the nearest target and hands over to MarkCreature or
 * MarkSurface, so the result flags can be read as soon as the constructor returns. Afterwards
 * Update keeps the mark with what it struck, and Render ages it. Marks on placed objects are also
 * entered in a list shared by all bullets, through which the terrain's removal notice reaches
 * them.
 */
#include "game/equipment/Bullet.h"

#include "core/Matrix4.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "game/equipment/ShotDamage.h"
#include "game/hunt/AmbientAnimal.h"
#include "game/hunt/Creature.h"
#include "game/hunt/HuntSession.h"
#include "game/platform/Collision.h"
#include "game/platform/GrannyModel.h"
#include "game/platform/RotationHelpers.h"
#include "game/shell/GameApp.h"
#include "model/qVisual.h"
#include "props/qTerrainObject.h"
#include "render/qMesh.h"
#include "terrain/AreaInstance.h"
#include "terrain/qTerrain.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kMarkLife = 60000;
constexpr int32_t kCreatureMarkLife = 1000;
constexpr float kMarkScale = 0.2f;
//! How far the mark stands out from the struck surface.
constexpr float kMarkLift = 0.1f;
constexpr int32_t kAlphaBlendPreset = 13;

//! Bullets whose mark follows a placed object, told when the terrain removes one.
std::vector<Bullet*>& Followers()
{
    // Invariant: a bullet is in this list exactly while its struckObject is set. FollowObject and
    // StopFollowing change both together.
    static std::vector<Bullet*> followers;
    return followers;
}

//! The square's corners: x, y and texture u, v.
constexpr float kCorners[4][4] = {{-0.5f, 0.5f, 0.0f, 0.0f},
                                  {0.5f, 0.5f, 1.0f, 0.0f},
                                  {0.5f, -0.5f, 1.0f, 1.0f},
                                  {-0.5f, -0.5f, 0.0f, 1.0f}};
// Two triangles that share the diagonal from corner 0 to corner 2.
constexpr uint16_t kSquareIndices[6] = {0, 1, 2, 0, 2, 3};

Vector3 InstancePosition(const qTerrainObject* object)
{
    // A null object, or one without an instance, reads as the position (0, 0, 0).
    const AreaInstance* instance = object ? object->instance : nullptr;
    return instance ? Vector3{instance->x, instance->y, instance->z} : Vector3{};
}
} // namespace

Bullet::Bullet(const Vector3& origin, const Vector3& direction, int32_t gunNumber, const AmmoInfo* ammo,
               bool firstPellet)
{
    TraceRay(origin, direction, gunNumber, ammo, firstPellet);
}

Bullet::~Bullet()
{
    // Must come first: a bullet left in the shared list would be reached by ObjectRemoved after
    // its memory is gone.
    StopFollowing();
    if (mark)
    {
        qMesh* mesh = mark->mesh;
        if (mesh && mesh->primitiveCount > 0 && mesh->primitives[0].material &&
            mesh->primitives[0].material->texture)
        {
            // The bullet gives back its own texture reference and clears the pointer before the
            // mark is deleted, so nothing under the mark still points to the released texture.
            mesh->primitives[0].material->texture->Release();
            mesh->primitives[0].material->texture = nullptr;
        }
        delete mark;
        mark = nullptr;
    }
}

// Every failure returns before mark is assigned, so mark stays null. TraceRay ignores the result,
// and the later steps test mark instead.
bool Bullet::MakeMark()
{
    qDevice* device = gGameApp ? gGameApp->device : nullptr;
    if (!device)
        return false;
    qBitmap* texture = nullptr;
    device->CreateTexture(&texture);
    if (!texture)
        return false;
    if (texture->Load(kMarkPicture, 0, 0) < 0)
    {
        const char* why = texture->GetErrorString(0);
        // The error text may be null, and appending a null pointer to a std::string is undefined,
        // hence the empty text in its place.
        const std::string text = std::string("Can't load ") + kMarkPicture + ": " + (why ? why : "");
        texture->Release();
        // The shot still counts; it only leaves no hole.
        Warn(text.c_str());
        return false;
    }
    auto* material = new qMaterial;
    std::snprintf(material->name, sizeof(material->name), "%s", "BulletMark");
    material->SetBlendPreset(kAlphaBlendPreset);
    material->texture = texture;
    auto* mesh = new qMesh(1);
    MeshPrimitive& square = mesh->primitives[0];
    square.Allocate(4, 6, kTriangleList);
    for (int k = 0; k < 4; ++k)
    {
        square.vertices[k].position[0] = kCorners[k][0];
        square.vertices[k].position[1] = kCorners[k][1];
        square.vertices[k].normal[2] = -1.0f;
        square.vertices[k].diffuse = 0xFFFFFFFF;
        square.vertices[k].uv0[0] = kCorners[k][2];
        square.vertices[k].uv0[1] = kCorners[k][3];
    }
    std::copy(std::begin(kSquareIndices), std::end(kSquareIndices), square.indices);
    square.material = material;
    // The bounds are taken from the vertices, so this has to follow the loop that fills them.
    mesh->ComputeBounds();
    mark = new qVisual;
    mark->mesh = mesh;
    mark->SetParent(World());
    // Brings the unit square down to 0.2 across; MarkCreature replaces this with the creature's
    // scale.
    mark->scale = Vector3{kMarkScale, kMarkScale, kMarkScale};
    return true;
}

// One running distance, nearest, passes through three searches: terrain, creatures, then scenery
// animals. Each later search must beat it strictly, so a tie keeps the earlier find. With ground
// at 300, a creature at 120 and a scenery animal at 80, the animal wins and the other two are
// forgotten.
void Bullet::TraceRay(const Vector3& origin, const Vector3& direction, int32_t gun, const AmmoInfo* ammunition,
                      bool firstPellet)
{
    life = kMarkLife;
    hitBone = -1;
    gunNumber = gun;
    ammo = ammunition;
    // Drops any object followed from an earlier trace before the new result is worked out.
    StopFollowing();
    struckCreature = nullptr;
    markVertex = -1;

    RayHit ray;
    ray.origin = origin;
    const float length = Length(direction);
    // A unit direction makes the hit distances comparable with kMarkRange. A zero direction is
    // passed on as it is, which avoids a division by zero.
    ray.direction = length > 0.0f ? direction * (1.0f / length) : direction;

    float nearest = kNoHit;
    Vector3 point, normal;
    qTerrainObject* object = nullptr;
    if (qTerrain* terrain = Terrain())
    {
        TerrainRayHit pick;
        terrain->PickRay(ray, &pick, nullptr, &Collision::SolidSurface);
        if (pick.distance < kNoHit)
        {
            nearest = pick.distance;
            point = pick.point;
            normal = pick.normal;
            object = pick.object;
        }
    }
    Creature* creature = nullptr;
    AmbientAnimal* ambient = nullptr;
    if (gHuntSession)
    {
        for (qListNode<Creature>* node = gHuntSession->creatures.head; node; node = node->next)
        {
            Creature* candidate = node->item;
            // Each candidate tests its own copy, because the test writes the distance and hit
            // point into the ray it is given.
            RayHit test = ray;
            // A dead creature, or a hit beyond the border, is skipped without touching nearest, so
            // the ray goes on to whatever lies behind it.
            if (!candidate->RayHit(&test) || !(test.distance < nearest) || candidate->GetState() == Creature::kDead ||
                !InsideBorder(test.hitPoint))
                continue;
            creature = candidate;
            nearest = test.distance;
            point = test.hitPoint;
            // The winner clears the earlier find, so at most one of creature, ambient and object
            // remains set.
            object = nullptr;
        }
        for (qListNode<AmbientAnimal>* node = gHuntSession->ambientAnimals.head; node; node = node->next)
        {
            RayHit test = ray;
            if (!node->item->RayIntersect(&test) || !(test.distance < nearest))
                continue;
            ambient = node->item;
            creature = nullptr;
            object = nullptr;
            nearest = test.distance;
            point = test.hitPoint;
        }
    }

    // Cleared before the early returns below, so a miss or a scenery animal reports no hit.
    hit = cleanKill = unhurtBefore = overpowered = killed = 0;
    // Nothing struck, or too far for a mark: the bullet ends at its first Render.
    if (!(nearest < kMarkRange))
    {
        life = 0;
        return;
    }
    // A scenery animal dies outright: it gets no mark, and neither the damage calculation nor the
    // kill rules run for it.
    if (ambient)
    {
        ambient->Die();
        life = 0;
        StartEffect("fx/BloodSpurt.par", point);
        return;
    }
    MakeMark();
    // The normal is only written by the terrain search. That is enough, since MarkSurface runs
    // only when the terrain's hit was the nearest.
    if (creature)
        MarkCreature(creature, point, firstPellet);
    else
        MarkSurface(point, normal, object);
}

void Bullet::MarkCreature(Creature* creature, const Vector3& point, bool firstPellet)
{
    struckCreature = creature;
    hitBone = creature->hitBone;
    // The hit point is taken into the creature's own space because the mark becomes its child, and
    // a child's position is relative to its parent.
    Matrix4 inverse = creature->world;
    InvertMatrix4(inverse);
    const Vector3 local = TransformPoint(point, inverse);
    if (mark)
    {
        mark->orientation = creature->orientation;
        mark->scale = creature->scale;
        mark->position = local;
    }
    // Outside the tests of mark, so damage is dealt even when the mark's picture could not be
    // loaded.
    ApplyDamage(HitWeightOf(*creature, hitBone));
    StartEffect("fx/BloodSpurt.par", point);
    if (mark)
    {
        mark->SetParent(creature);
        markPosition = local;
        // The model is a child of the creature: its vertices come to the creature's space
        // through the model's own matrix.
        const qMesh* mesh = creature->GetModelData();
        const Matrix4 modelMatrix = creature->model ? creature->model->local : Matrix4{};
        float best = kNoHit;
        // Counts on across all the groups instead of restarting in each: after a first group of
        // 100 vertices, vertex 7 of the second is number 107. A reader of markVertex has to count
        // in the same way.
        int32_t index = 0;
        for (int32_t k = 0; mesh && k < mesh->primitiveCount; ++k)
        {
            const MeshPrimitive& group = mesh->primitives[k];
            for (int32_t v = 0; v < group.vertexCount; ++v, ++index)
            {
                const MeshVertex& vertex = group.vertices[v];
                const Vector3 at =
                    TransformPoint({vertex.position[0], vertex.position[1], vertex.position[2]}, modelMatrix);
                const Vector3 offset = at - local;
                // Squared distances order the vertices just as true distances would, without a
                // square root for each.
                const float distance2 = Dot(offset, offset);
                if (distance2 < best)
                {
                    best = distance2;
                    markVertex = index;
                    vertexPosition = at;
                }
            }
        }
    }
    // Only the pellet flagged as first asks for the kill rules, and it does so after ApplyDamage,
    // so the creature's health is already up to date.
    if (firstPellet && gHuntSession)
        gHuntSession->CheckKillRules(creature, true);
    // Replaces the 60000 set at the start of TraceRay, so a mark on a creature ends far sooner
    // than one on a surface.
    life = kCreatureMarkLife;
}

void Bullet::MarkSurface(const Vector3& point, Vector3 normal, qTerrainObject* object)
{
    const float length = Length(normal);
    // Normalised on the by-value copy, so that the lift below is a true 0.1; a zero normal is left
    // alone and gives no lift.
    if (length > 0.0f)
        normal *= 1.0f / length;
    if (mark)
    {
        // The mark looks into the surface. Level ground is seen straight along y, where y cannot
        // serve as the up direction, so the ground uses z; objects use y.
        LookAtMatrix3(mark->orientation, point, point - normal, object ? Vector3{0, 1, 0} : Vector3{0, 0, 1});
        // On level ground at height 12 the mark sits at 12.1, clear of the surface it would
        // otherwise share a plane with.
        mark->position = point + normal * kMarkLift;
        markPosition = mark->position;
    }
    // Ground hits have no object, so their marks stay where they are put.
    if (object)
        FollowObject(object);
    StartEffect("fx/BulletHit.par", point);
}

void Bullet::FollowObject(qTerrainObject* object)
{
    // Leaves the list first, so this bullet never stands in it twice.
    StopFollowing();
    struckObject = object;
    // The reference from which Update measures the object's next move.
    objectPosition = InstancePosition(object);
    Followers().push_back(this);
    if (qTerrain* terrain = Terrain())
        terrain->AddRemovalNotice(&Bullet::ObjectRemoved);
}

void Bullet::StopFollowing()
{
    if (!struckObject)
        return;
    // Only the pointer is dropped; the object itself is not touched, as it may be in the middle of
    // its removal.
    struckObject = nullptr;
    std::vector<Bullet*>& followers = Followers();
    followers.erase(std::remove(followers.begin(), followers.end(), this), followers.end());
}

void Bullet::ObjectRemoved(qTerrainObject* object)
{
    // A copy: StopFollowing takes bullets off the list.
    const std::vector<Bullet*> followers = Followers();
    // The marks of a removed object stay at their last place and age as before; only the following
    // ends.
    for (Bullet* bullet : followers)
        if (bullet->struckObject == object)
            bullet->StopFollowing();
}

void Bullet::ApplyDamage(float multiplier)
{
    if (!struckCreature)
        return;
    const BulletOutcome outcome = ApplyBulletDamage(*struckCreature, ammo, hitBone, multiplier);
    hit = outcome.hit;
    cleanKill = outcome.cleanKill;
    unhurtBefore = outcome.unhurtBefore;
    overpowered = outcome.overpowered;
    killed = outcome.killed;
}

void Bullet::Update()
{
    // A creature deleted under the mark leaves it without a parent: the mark ends with it.
    if (struckCreature && mark && !mark->GetParent())
    {
        struckCreature = nullptr;
        markVertex = -1;
        life = 0;
        return;
    }
    if (!struckObject || !mark)
        return;
    const Vector3 now = InstancePosition(struckObject);
    // Exact comparison is enough: an object that has not moved gives back the very same numbers.
    if (now.x == objectPosition.x && now.y == objectPosition.y && now.z == objectPosition.z)
        return;
    // Carries over the shift alone: an object going from x = 10 to x = 12 moves the mark by 2. A
    // turn of the object is not followed.
    mark->position += now - objectPosition;
    objectPosition = now;
}

bool Bullet::Render(qDevice* device)
{
    // Ageing comes before the test for drawing, so a mark that is not drawn still runs out of
    // time.
    if (!Age(device))
        return false;
    if ((struckCreature && markVertex >= 0) || !mark)
        return true;
    FadeOut(mark, life);
    mark->Update(0.0f);
    mark->Render(device);
    return true;
}
