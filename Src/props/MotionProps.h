#pragma once

// Motion properties: turning, bobbing, swaying and moving placed objects, and the physics
// registry. ROTATE and MOVE change the object's instance (what the area stores); YBOB,
// SWAY and SWAYPROX change only the matrix the object is drawn with.

#include "core/Matrix3.h"
#include "core/qList.h"
#include "props/PropHook.h"
#include "props/qTerrainProp.h"

#include <cstdint>

//! The rotation by angle about axis 0 (x), 1 (y) or 2 (z), for row vectors; the identity
//! for any other axis.
Matrix3 AxisRotation(int32_t axis, float angle);

//! Spins the object for ever about one of its own axes.
class RotateProp : public qTerrainProp
{
public:
    //! 0 x, 1 y, 2 z; anything else spins nothing.
    int32_t axis = -1;
    //! Radians per second.
    float speed = 0.0f;
    //! The spin so far, in [0, 2π).
    float angle = 0.0f;
    //! The object's rotation when the property was made.
    Matrix3 baseRotation;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    void PROP_HOOK(PreRender)(qTerrainObject* object, float frameTime) override;
    int Flags() override { return kPropPreRender; }
};

//! Bobs the drawn object up and down on a sine wave around its height at creation.
class YBobProp : public qTerrainProp
{
public:
    float amplitude = 0.0f;
    //! Radians of phase per second.
    float speed = 0.0f;
    float phase = 0.0f;
    float baseY = 0.0f;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    void PROP_HOOK(PreRender)(qTerrainObject* object, float frameTime) override;
    int Flags() override { return kPropPreRender; }
};

#if !defined(TESK_BUILD_GAME)
//! Drives the object along its own forward axis; it starts again where it was made when
//! it leaves the map. Still in the editor.
class MoveProp : public qTerrainProp
{
public:
    //! Units per second; DISTSCALE slows it with the object's drawn size.
    float speed = 0.0f;
    float startPosition[3] = {0.0f, 0.0f, 0.0f};

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    void Update(qTerrainObject* object, float frameTime) override;
    int Flags() override { return kPropUpdate; }
};
#endif

//! Rocks the drawn object about one of its own axes between two angles.
class SwayProp : public qTerrainProp
{
public:
    int32_t axis = -1;
    float speed = 0.0f;
    //! Radians.
    float fromAngle = 0.0f;
    float toAngle = 0.0f;
    float phase = 0.0f;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    void PROP_HOOK(PreRender)(qTerrainObject* object, float frameTime) override;
    int Flags() override { return kPropPreRender; }
};

#if !defined(TESK_BUILD_GAME)
//! Physical values of an object, listed for whoever wants them.
class PhysicsProp : public qTerrainProp
{
public:
    //! Every PHYSICS property of the loaded area, newest first.
    static qList<PhysicsProp> registry;

    float mass = 10.0f;
    float secondValue = 0.4f;
    float thirdValue = 1.0f;
    float vector[3] = {0.0f, -32.0f, 0.0f};
    qTerrainObject* object = nullptr;

    static qTerrainProp* Create();
    int Init(qTerrainObject* owner, char* line) override;
    void Detach(qTerrainObject* owner) override;
    int Flags() override { return kPropMarker; }
};
#endif

//! Sways the drawn object (a bush, a reed) briefly about its own z axis when the viewer
//! moves close to it; taller objects sway less.
class SwayProxProp : public qTerrainProp
{
public:
    //! The viewer's position (three floats), set by the host; null: nothing sways.
    static const float* ViewerPosition;
    // The viewer test runs once a frame, for whichever property is drawn first.
    static float lastViewerPosition[3];
    static bool viewerMoved;
    //! The device frame of the last test; -1 before the first.
    static int32_t lastFrame;

    qTerrainObject* object = nullptr;
    //! 1 when a sway starts, falling to 0 within two seconds.
    float strength = 0.0f;
    float phase = 0.0f;
    float fromAngle = 0.0f;
    float toAngle = 0.0f;
    //! Reach of the viewer before the object's scale.
    float radius = 0.0f;

    static qTerrainProp* Create();
    int Init(qTerrainObject* owner, char* line) override;
    void PROP_HOOK(PreRender)(qTerrainObject* owner, float frameTime) override;
    int Flags() override { return kPropPreRender; }
};
