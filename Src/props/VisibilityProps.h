#pragma once

// Visibility, level-of-detail and collision properties: whether and how a placed object is
// drawn, whether it exists at the current detail setting, and what shape it collides with.

#include "props/PropHook.h"
#include "props/qTerrainProp.h"

#include <cstdint>

class qMesh;
class qVisual;

//! The host's object detail setting: DETAIL and DENSITY objects are made against it when an
//! area loads. 255 (everything) until the host sets it.
extern uint8_t ObjectDetailLevel;

//! Sets the object's hidden byte and goes: the object is not drawn and traces skip it.
class InvisibleProp : public qTerrainProp
{
public:
    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
};

//! Hides the object while the camera is farther away than its distance.
class DrawDistProp : public qTerrainProp
{
public:
    //! 0 hides every such object, 1 hides by distance, 2 shows every one.
    static int32_t Mode;

    //! Negative until a distance is read.
    float squaredDistance = -1.0f;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    void PROP_HOOK(PostRender)(qTerrainObject* object, float frameTime) override;
    int Flags() override { return kPropPostRender; }
};

//! Draws another library entry's mesh in place of the object's own between two distances.
//! The mesh is swapped in the library visual that every object of the entry shares, so the
//! visual remembers its own mesh (its saved mesh) while any LOD object uses it.
class LODProp : public qTerrainProp
{
public:
    //! Off: every LOD object shows its own mesh (the editor's view switch).
    static uint8_t Enabled;
    //! On: every LOD object shows its LOD mesh at any distance (the host's lowest detail).
    static uint8_t Forced;

    qMesh* baseMesh = nullptr;
    qMesh* lodMesh = nullptr;
    float nearDistance = 0.0f;
    float farDistance = 0.0f;

    static qTerrainProp* Create();
    //! The mesh the visual keeps for its LOD objects, or null.
    static qMesh* SavedMesh(const qVisual* visual);

    int Init(qTerrainObject* object, char* line) override;
    //! Puts the mesh for the camera's distance into the visual being drawn.
    void PROP_HOOK(PreRender)(qTerrainObject* object, float frameTime) override;
#if defined(TESK_BUILD_GAME)
    // The game leaves the chosen mesh in place after drawing.
    int Flags() override
    {
        return kPropPreRender;
    }
#else
    void PostRender(qTerrainObject* object, float frameTime) override;
    int Flags() override
    {
        return kPropPreRender | kPropPostRender;
    }
#endif
    void Detach(qTerrainObject* object) override;
};

//! Paints the object in its colour on the editor's maps.
class StructureProp : public qTerrainProp
{
public:
    uint8_t red = 255;
    uint8_t green = 0;
    uint8_t blue = 0;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    int Flags() override { return kPropMarker; }
};

//! The object does not collide.
class NoCollisionProp : public qTerrainProp
{
public:
    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override { return kPropMarker; }
    int Flags() override { return kPropMarker; }
};

//! The object collides with the mesh of another library entry.
class ColMeshProp : public qTerrainProp
{
public:
    qMesh* mesh = nullptr;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    int Flags() override { return kPropMarker; }
};

//! The alpha-blended parts of the object do not collide.
class NoCollisionAlphaProp : public qTerrainProp
{
public:
    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override { return kPropMarker; }
    int Flags() override { return kPropMarker; }
};

//! The object exists only from a detail setting on.
class DetailProp : public qTerrainProp
{
public:
    uint8_t level = 0;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    int Flags() override { return kPropReject; }
};

//! At low detail settings only some of these objects exist, at random.
class DensityProp : public qTerrainProp
{
public:
    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    int Flags() override { return kPropReject; }
};

//! The shape the game's collision gives the object: a sphere or a cylinder.
class CollisionProp : public qTerrainProp
{
public:
    uint8_t cylinder = 0;
    float radius = 0.0f;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    int Flags() override { return kPropNearUpdate; }
};

#if !defined(TESK_BUILD_GAME)
//! Draws the object smaller the farther it is from the camera, and slows its MOVE with it.
class DistScaleProp : public qTerrainProp
{
public:
    float minScale = 0.0f;
    //! The MOVE speed at the first draw; -1 until then.
    float baseMove = -1.0f;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    void PreRender(qTerrainObject* object, float frameTime) override;
    int Flags() override { return kPropPreRender; }
};
#endif

#if defined(TESK_BUILD_GAME)
//! A marker the collision code looks for: alpha-tested parts of the object collide.
class CollisionAlphaProp : public qTerrainProp
{
public:
    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override { return kPropMarker; }
    int Flags() override { return kPropMarker; }
};
#endif

// What several property families ask of a placed object and its terrain.

//! The mesh of the object's library visual, or null.
qMesh* ObjectModelMesh(const qTerrainObject* object);
//! The model mesh of the terrain's library entry whose name equals name without regard to
//! case, or null when no entry with a mesh has that name.
qMesh* FindEntryMesh(const char* name);
//! Squared distance from the device camera to the object; false without a camera.
bool SquaredCameraDistance(const qTerrainObject* object, float* out);
