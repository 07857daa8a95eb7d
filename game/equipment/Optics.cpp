/*
 * Drives the magnifying tools: while one is active the hunter's camera has a narrowed field of
 * view, and each frame a ray through the screen's centre decides what text is drawn. Activate
 * saves the hunter's and the camera's state in the tool and Deactivate writes it back, so the two
 * must run as a pair. Render gets a new reading from Read every time and passes it to the text
 * helpers; nothing of it is kept between frames. Load creates the pictures and begins with
 * Release, so it can be repeated.
 */
#include "game/equipment/Optics.h"

#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "game/hunt/Creature.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/GameApp.h"
#include "qFrame/qCamera.h"
#include "render/qSprite.h"
#include "terrain/qTerrain.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr int32_t kEscapeKey = 27;
constexpr int32_t kHardDifficulty = 2;
constexpr ARGB kMagenta = 0xFFFF00FF;
constexpr int32_t kSmallScreenWidth = 640;
constexpr const char* kBinocularPicture = "GameData/Items/Binoc2X/binoc.tga";
constexpr const char* kCrosshairPicture = "GameData/Items/Binoc2X/crossH.tga";
constexpr const char* kOverlayPicture = "GameData/Items/RFinder4X/rangesw.tga";

qDevice* Device()
{
    return gGameApp ? gGameApp->device : nullptr;
}

Hunter* TheHunter()
{
    return gHuntSession ? gHuntSession->hunter : nullptr;
}

BitmapFont* DigitalFont()
{
    return gGameApp ? gGameApp->fonts[GameApp::kDigitalFont] : nullptr;
}

void DrawLabel(qDevice* device, const char* label)
{
    if (BitmapFont* font = DigitalFont())
        font->PrintF(device, 4, 2, "%s", label);
}

void DrawName(qDevice* device, const OpticsReading& reading)
{
    BitmapFont* font = DigitalFont();
    // Both Read methods set named only together with an aimed animal; the second test keeps the
    // dereference below valid for a reading filled in any other way.
    if (font && reading.named && reading.aimed)
        font->PrintF(device, 4, 32, "%s", OpticsTool::NameText(*reading.aimed).c_str());
}

//! A texture's load error, as the device reports it.
void WarnPicture(qDevice* device, const char* path, qBitmap* picture)
{
    // The error text may be null, and a null must not reach %s, so an empty string takes its
    // place.
    const char* why = picture ? picture->GetErrorString(0) : nullptr;
    device->DebugLog("Warning: Can't load %s: %s", path, why ? why : "");
}
} // namespace

// ---- what all four share ----

OpticsTool::OpticsTool(float k) : magnification(k)
{
    allowsRunning = 0;
    movable = 1;
    wantsUpdate = 0;
}

float OpticsTool::NarrowedFieldOfView(float fieldOfView, float k)
{
    // Scaling the tangent, not the angle, gives the true enlargement at the centre. With 90
    // degrees and k = 0.5, tan 45 is 1, atan 0.5 is about 26.6, and the result is about 53.1
    // degrees, not 45.
    return 2.0f * std::atan(k * std::tan(fieldOfView * 0.5f));
}

bool OpticsTool::Activate()
{
    Hunter* hunter = TheHunter();
    qDevice* device = Device();
    if (!hunter || !device)
        return false;
    // The old values must be read before the lines below overwrite them. A missing hunter or
    // device returns above, before anything has changed.
    savedControlMode = hunter->controlMode;
    savedViewMode = hunter->viewMode;
    savedRunning = hunter->running;
    hunter->controlMode = Hunter::kMouseLook;
    hunter->backpackOpen = 0;
    hunter->hudVisible = 0;
    // gGameApp needs no test of its own here, because Device() gives a device only when the
    // application exists.
    gGameApp->SetMousePos(device->GetScreenWidth() / 2, device->GetScreenHeight() / 2);
    hunter->SetViewMode(0, true);
    if (qCamera* camera = device->GetCamera())
    {
        // Read after the switch to first person, so the value saved is the one the camera has at
        // the moment it is narrowed.
        savedFieldOfView = camera->GetFieldOfView();
        camera->SetFieldOfView(NarrowedFieldOfView(savedFieldOfView, magnification));
    }
    return true;
}

bool OpticsTool::Deactivate()
{
    Hunter* hunter = TheHunter();
    qDevice* device = Device();
    // The field of view is restored before the hunter is tested, so the camera gets it back even
    // when the hunter is gone.
    if (device)
        if (qCamera* camera = device->GetCamera())
            camera->SetFieldOfView(savedFieldOfView);
    if (!hunter)
        return false;
    hunter->controlMode = savedControlMode;
    hunter->SetViewMode(savedViewMode, false);
    hunter->hudVisible = 1;
    // Running resumes only if it was on at activation and the hunter is neither crouched nor
    // locked. The lock test needs the control mode restored above; before that line it would see
    // the mouse look mode set by Activate.
    if (savedRunning && !hunter->running && !hunter->crouched && hunter->controlMode != Hunter::kLocked)
        hunter->running = 1;
    return false;
}

bool OpticsTool::KeyDown(int32_t key)
{
    if (key != kEscapeKey)
        return true;
    if (gHuntSession)
        gHuntSession->SetActiveTool(nullptr);
    return false;
}

bool OpticsTool::MouseUp(int32_t, int32_t, int32_t)
{
    if (gHuntSession)
        gHuntSession->SetActiveTool(nullptr);
    return false;
}

bool OpticsTool::CentreRay(qDevice* device, RayHit* ray)
{
    qCamera* camera = device ? device->GetCamera() : nullptr;
    if (!camera)
        return false;
    *ray = RayHit{};
    // Integer halves: 800 x 600 picks through pixel (400, 300). The ray was reset just before, so
    // no field of the caller's earlier use remains.
    camera->PickRay(device->GetScreenWidth() / 2, device->GetScreenHeight() / 2, ray);
    return true;
}

// Walks the whole creature list and keeps the smallest hit distance. Without a session or a hit it
// returns null, and distance is still written, as kNoHit.
Creature* OpticsTool::AimedCreature(const RayHit& ray, float* distance)
{
    Creature* aimed = nullptr;
    float best = kNoHit;
    if (gHuntSession)
        for (qListNode<Creature>* node = gHuntSession->creatures.head; node; node = node->next)
        {
            RayHit test = ray;
            // Each creature tests its own copy of the ray with a fresh distance, so one animal's
            // result cannot carry over to the next.
            test.distance = kNoHit;
            if (node->item->RayHit(&test) && test.distance < best)
            {
                best = test.distance;
                aimed = node->item;
            }
        }
    *distance = best;
    return aimed;
}

std::string OpticsTool::NameText(const Creature& creature)
{
    const SpeciesInfo* species = creature.GetSpecies();
    // Room for the species text plus 32 characters for the comma, the weight and the unit;
    // snprintf cuts anything longer. Without a species the text starts with the comma.
    char text[SpeciesInfo::kTextWidth + 32];
    std::snprintf(text, sizeof(text), "%s, %dlbs", species ? species->name : "", creature.GetWeight());
    return text;
}

bool OpticsTool::NamesAnimals()
{
    return gHuntSession && gHuntSession->career.difficulty < kHardDifficulty;
}

// ---- binoculars ----

Binoculars2X::Binoculars2X() : Binoculars2X(0.5f, "2X", "GameData/Items/Binoc2X/icon.tga") {}

// Only the pointers are stored, so both strings must outlive the tool; the constructors here pass
// literals.
Binoculars2X::Binoculars2X(float k, const char* labelText, const char* iconPath)
    : OpticsTool(k), label(labelText), icon(iconPath)
{
}

Binoculars2X::~Binoculars2X()
{
    Binoculars2X::Release();
}

Binoculars4X::Binoculars4X() : Binoculars2X(0.25f, "4X", "GameData/Items/Binoc4X/icon.tga") {}

void Binoculars2X::Load(qDevice* device)
{
    Release();
    LoadIcon(device, icon);
    view.Load(device, kBinocularPicture);
    // Held by the member before it loads, so if the load throws, Release still finds the sprite
    // and deletes it.
    crosshair = new qSprite;
    crosshair->Load(device, kCrosshairPicture);
    crosshair->material.lighting = 0;
    // Placed once, at load: on 800 x 600 the corner goes to (368, 268). A new screen size needs
    // another Load, unlike the range finder's reticle, which is placed on every draw.
    crosshair->x = device->GetScreenWidth() / 2 - 32;
    crosshair->y = device->GetScreenHeight() / 2 - 32;
}

void Binoculars2X::Release()
{
    delete crosshair;
    crosshair = nullptr;
    view.Release();
    Tool::Release();
}

OpticsReading Binoculars2X::Read(qDevice* device)
{
    OpticsReading reading;
    RayHit ray;
    if (!CentreRay(device, &ray))
        return reading;
    float distance = kNoHit;
    reading.aimed = AimedCreature(ray, &distance);
    reading.named = reading.aimed && NamesAnimals();
    return reading;
}

bool Binoculars2X::Render(qDevice* device)
{
    view.Draw(device);
    if (crosshair)
        crosshair->Draw(device);
    device->FlushScene();
    DrawLabel(device, label);
    DrawName(device, Read(device));
    return true;
}

// ---- range finders ----

RangeFinder4X::RangeFinder4X() : RangeFinder4X(0.25f, "4X", "GameData/Items/RFinder4X/icon.tga") {}

RangeFinder4X::RangeFinder4X(float k, const char* labelText, const char* iconPath)
    : OpticsTool(k), label(labelText), icon(iconPath)
{
}

RangeFinder4X::~RangeFinder4X()
{
    RangeFinder4X::Release();
}

RangeFinder6X::RangeFinder6X() : RangeFinder4X(1.0f / 6.0f, "6X", "GameData/Items/RFinder6X/icon.tga") {}

void RangeFinder4X::Load(qDevice* device)
{
    Release();
    LoadIcon(device, icon);
    device->CreateBitmap(&overlay);
    if (overlay)
    {
        if (overlay->Load(kOverlayPicture, 0, 0) < 0)
            WarnPicture(device, kOverlayPicture, overlay);
        else if (qBitmap* back = device->GetBackBuffer())
            overlay->Reformat(back->GetFormat());
        // Set after the conversion to the back buffer's format, so the key applies to the bitmap
        // as it will be blitted.
        overlay->SetColorKey(kMagenta);
    }
    reticle = new qSprite;
    // Uses the same width limit as PlaceReticle, which halves the scale below it; the choice of
    // picture and the scale must change together.
    reticle->Load(device, device->GetScreenWidth() < kSmallScreenWidth ? "GameData/Items/RFinder4X/rangerecsw.tga"
                                                                       : "GameData/Items/RFinder4X/rangerec.tga");
    reticle->material.lighting = 0;
}

void RangeFinder4X::Release()
{
    delete reticle;
    reticle = nullptr;
    // The bitmap came from the device and is given up through its own Release, while the reticle
    // was made with new and is deleted. Both pointers are cleared, so a repeated call frees
    // neither twice.
    if (overlay)
        overlay->Release();
    overlay = nullptr;
    Tool::Release();
}

RangeFinder4X::ReticlePlace RangeFinder4X::PlaceReticle(int32_t screenWidth, int32_t screenHeight)
{
    const float scale = screenWidth < kSmallScreenWidth ? 0.5f : 1.0f;
    // The offset shrinks with the scale to keep the reticle centred: 800 x 600 gives corner (272,
    // 172) at scale 1, and 512 x 384 gives offset 64 and corner (192, 128) at scale 0.5.
    const int32_t offset = static_cast<int32_t>(128.0f * scale);
    return {screenWidth / 2 - offset, screenHeight / 2 - offset, scale};
}

std::string RangeFinder4X::RangeText(float range)
{
    // Exact comparison works because both values are assigned as markers for no range. A real
    // range of 300 units prints as "100.0 yards".
    if (range == 0.0f || range == kNoHit)
        return {};
    char text[64];
    std::snprintf(text, sizeof(text), "%.1f yards", static_cast<double>(range * kYardsPerUnit));
    return text;
}

OpticsReading RangeFinder4X::Read(qDevice* device)
{
    OpticsReading reading;
    RayHit ray;
    if (!CentreRay(device, &ray))
        return reading;
    qTerrain* terrain = gHuntSession ? gHuntSession->terrain : nullptr;
    float ground = kNoHit;
    if (terrain)
    {
        TerrainRayHit pick;
        terrain->PickTerrainRay(ray, &pick);
        // The pick reports a miss as distance 0. Left at 0, it would count as ground nearer than
        // every animal and hide them all, so it becomes kNoHit.
        ground = pick.distance == 0.0f ? kNoHit : pick.distance;
    }
    float creatureDistance = kNoHit;
    reading.aimed = AimedCreature(ray, &creatureDistance);
    // The ground before the animal hides it.
    if (ground < creatureDistance)
        reading.aimed = nullptr;
    // Placed objects are picked only when no animal remains, and one counts only if it is nearer
    // than the ground: ground at 300 and an object at 120 leave 120.
    if (!reading.aimed && terrain)
    {
        TerrainRayHit pick;
        terrain->PickObjectRay(ray, &pick, nullptr, nullptr);
        if (pick.object && pick.distance != 0.0f && pick.distance < ground)
            ground = pick.distance;
    }
    reading.named = reading.aimed && NamesAnimals();
    // With an animal at 150 units and ground at 600 behind it, a named animal reads 50.0 yards and
    // an unnamed one 200.0. If nothing was hit the range stays kNoHit and no text appears.
    reading.range = reading.named ? creatureDistance : ground;
    return reading;
}

bool RangeFinder4X::Render(qDevice* device)
{
    const int32_t width = device->GetScreenWidth(), height = device->GetScreenHeight();
    if (overlay)
        if (qBitmap* back = device->GetBackBuffer())
        {
            const float source[4] = {0, 0, static_cast<float>(overlay->GetWidth()),
                                     static_cast<float>(overlay->GetHeight())};
            const float target[4] = {0, 0, static_cast<float>(width), static_cast<float>(height)};
            overlay->BlitRect(source, target, back);
        }
    if (reticle)
    {
        const ReticlePlace place = PlaceReticle(width, height);
        reticle->x = place.x;
        reticle->y = place.y;
        reticle->scale = place.scale;
        reticle->Draw(device);
    }
    const OpticsReading reading = Read(device);
    DrawLabel(device, label);
    DrawName(device, reading);
    const std::string range = RangeText(reading.range);
    BitmapFont* font = DigitalFont();
    // Centred by the measured width: a text 120 pixels wide on an 800-pixel screen starts at x =
    // 340.
    if (font && !range.empty())
        font->PrintF(device, width / 2 - font->GetTextWidth(range.c_str()) / 2, height - 32, "%s", range.c_str());
    return true;
}
