#pragma once

// Light and shading properties: point lights on objects (registered with the terrain or
// not), halos, the baked light under indoor objects, exemption from the terrain's tint,
// ambient-only lighting, and the one-time changes of full brightness and alpha testing.

#include "core/Vector3.h"
#include "driver/qDevice.h"
#include "props/PropHook.h"
#include "props/qTerrainProp.h"

#include <cstdint>
#include <memory>

class PropLineWords;
class qMesh;
class qSprite3D;
class qTerrainLight;
struct AreaInstance;

//! An object's point light, optionally flickering: its brightness runs linearly from the
//! high to the low factor of its base colour over one period and back over the next, the
//! periods drawn at random between the shortest and the longest.
struct FlickerLight
{
    qLight* light = nullptr;
    bool flicker = false;
    int32_t minPeriod = 0;
    int32_t maxPeriod = 0;
    //! Device clock (ms) when the current period began.
    int32_t periodStart = 0;
    int32_t periodLength = 0;
    float lowFactor = 0.0f;
    float highFactor = 1.0f;
    //! Direction of the current period; false runs from high to low.
    bool rising = false;
    ARGB baseColour = 0;

    //! Reads "range red green blue [FLICKER [min [max [low [high]]]]]" from word 1 on and makes
    //! the light at the instance, committed. Colours are 0..1, or 0..255 with byteColours.
    //! False, with no light, when a value is missing, the range is 0 or the device makes
    //! no light.
    bool Make(qDevice* device, const PropLineWords& words, const AreaInstance& instance, bool byteColours);
    //! Puts the light at the instance; true when it stood elsewhere.
    bool Follow(const AreaInstance& instance);
    //! Moves the flicker on to the device clock; true when the colour changed.
    bool Advance(qDevice* device);
    void Release();

private:
    //! The next period's length, between the shortest and the longest.
    int32_t DrawPeriod(bool first) const;
};

//! LIGHT: a point light that the terrain switches on in frames where it is among the
//! nearest to the camera; it follows its object and flickers while the object is near.
class LightProp : public qTerrainProp
{
public:
    FlickerLight lamp;
    //! The light's entry in the terrain's registry; null while the property has no light.
    qTerrainLight* terrainLight = nullptr;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    void PROP_HOOK(NearUpdate)(qTerrainObject* object, float frameTime) override { Near(object); }
    void Detach(qTerrainObject* object) override;
    int Flags() override { return kPropNearUpdate; }

    //! The registry entry of the object's LIGHT, or null: what the terrain lists among the
    //! frame's candidate lights.
    static qTerrainLight* TerrainLightOf(const qTerrainObject* object);

private:
    //! Follows the object and flickers; the terrain switches the light on with its colour.
    void Near(qTerrainObject* object);
};

//! DYNLIGHT: a point light outside the terrain's registry, never switched by it.
class DynLightProp : public qTerrainProp
{
public:
    FlickerLight lamp;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    void PROP_HOOK(PostRender)(qTerrainObject* object, float frameTime) override { Follow(object); }
#if defined(TESK_BUILD_GAME)
    //! The game runs it in every frame's update pass.
    int Flags() override
    {
        return kPropUpdate;
    }
#else
    //! The object is listed for updates, yet the hook is the drawing one: it runs only where
    //! another property of the object asks for that hook.
    int Flags() override
    {
        return kPropPostRender;
    }
#endif
    void Detach(qTerrainObject* object) override;

private:
    void Follow(qTerrainObject* object);
};

//! FULLBRIGHT [material name]: the model's materials (or the one named) become unlit and
//! their vertices white, once, in the mesh every object of the model shares.
class FullbrightProp : public qTerrainProp
{
public:
    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
};

//! ZALPHA [material]: the model's materials (or the one named) are alpha-tested, once.
class ZAlphaProp : public qTerrainProp
{
public:
    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
};

//! INDOORSHADE: samples the baked light below an indoor object whenever it has moved; the
//! terrain tints the object with it.
class IndoorShadeProp : public qTerrainProp
{
public:
    //! White until a sample succeeded.
    ARGB shade = 0xFFFFFFFF;
    //! The instance position at the last sample.
    Vector3 samplePosition;
    //! The indoor test has been made.
    bool started = false;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    void PROP_HOOK(PostRender)(qTerrainObject* object, float frameTime) override { Sample(object); }
    int Flags() override { return kPropPostRender; }

    //! The shade of the object's INDOORSHADE; false when it has none.
    static bool ShadeOf(const qTerrainObject* object, ARGB* out);

private:
    //! Makes the indoor test once, then samples the light under the object when it moved.
    void Sample(qTerrainObject* object);
};

//! IGNORESHADOW: keeps the terrain from tinting the object with the lightmap.
class IgnoreShadowProp : public qTerrainProp
{
public:
    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override { return kPropMarker; }
    int Flags() override { return kPropMarker; }

    //! Whether the object carries one.
    static bool Carries(const qTerrainObject* object);
};

//! GLOW texture [x [y [z]]]: a halo drawn in screen space over a point of the object, on top
//! of the scene, fading out over 300 ms once something hides the point from the camera.
class GlowProp : public qTerrainProp
{
public:
    static constexpr int32_t kFadeMilliseconds = 300;

    std::unique_ptr<qSprite3D> halo;
    //! Milliseconds left of the fade-out.
    int32_t fadeTime = 0;
    //! The object was not hidden in the previous frame.
    bool wasVisible = false;

    GlowProp();
    ~GlowProp() override;
    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    void PROP_HOOK(PostRender)(qTerrainObject* object, float frameTime) override { Draw(object, frameTime); }
    void Detach(qTerrainObject* object) override;
    int Flags() override { return kPropPostRender; }

private:
    //! Places the halo at the object, judges whether it is seen, and draws it faded.
    void Draw(qTerrainObject* object, float frameTime);
    //! The halo is in view, neither too near nor too far, and nothing opaque covers it.
    bool SeenFromCamera(qTerrainObject* object) const;
};

//! AMBONLY: the model is unlit and takes the scene's ambient colour as its vertex colour.
class AmbOnlyProp : public qTerrainProp
{
public:
    //! The colour last written into the mesh.
    ARGB lastAmbient = 0;
    //! The mesh that colour belongs to.
    qMesh* lastMesh = nullptr;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    void PROP_HOOK(PreRender)(qTerrainObject* object, float frameTime) override { Paint(object); }
    int Flags() override { return kPropPreRender; }

private:
    //! Makes the model unlit once and gives its vertices the ambient colour when it changed.
    void Paint(qTerrainObject* object);
};
