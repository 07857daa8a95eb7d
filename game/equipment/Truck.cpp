#include "game/equipment/Truck.h"

#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "driver/qMaterial.h"
#include "game/hunt/HuntSession.h"
#include "render/qMesh.h"

#include <cstdio>
#include <cstring>

namespace
{
//! Scan code of M, which puts the wheels back at rest.
constexpr int32_t kM = 50;


//! The chassis' material of the name, or null.
qMaterial* MaterialNamed(qMesh* mesh, const char* name)
{
    qMaterial** materials = mesh ? mesh->GetMaterials() : nullptr;
    if (!materials)
        return nullptr;
    qMaterial* found = nullptr;
    for (qMaterial** m = materials; *m && !found; ++m)
        if (std::strcmp((*m)->name, name) == 0)
            found = *m;
    delete[] materials;
    return found;
}
} // namespace

Truck::AreaModel Truck::ModelOfArea(int32_t area)
{
    switch (area)
    {
    case 2:
    case 3:
        return {"../Objects/Truck/TruckDrv02.tesk", "Chrome Real", "Objects/Truck/truck02-on.tga"};
    case 4:
    case 5:
        return {"../Objects/Truck/Truck03Drv.tesk", "Roamline", "Objects/Truck/green-truck-on.tga"};
    case 6:
    case 7:
        return {"../Objects/Truck/Truck04Drv.tesk", "side", "Objects/Truck/pickup-on.tga"};
    default:
        return {"../Objects/Truck/TruckDrv.tesk", "side", "Objects/Truck/pickup-on.tga"};
    }
}

Truck::Truck()
{
    // The truck sits on its wheels: no lift above the ground.
    rideHeight = 0.0f;
}

Truck::~Truck()
{
    Truck::Release();
}

void Truck::Load(qDevice* device)
{
    const AreaModel chosen = ModelOfArea(gHuntSession ? gHuntSession->career.area : -1);
    LoadWheeled(device, chosen.model, "fx/Exhaust.par", "Sound/trckidle.wav", "Sound/trckloop.wav",
                "Sound/trckstrt.wav", "Sound/atv_stop.wav");
    LoadLights(device, chosen);
}

void Truck::DressRider(qDevice* device)
{
    DressDriver(device, chassis->mesh, "Truck");
}

void Truck::LoadLights(qDevice* device, const AreaModel& chosen)
{
    std::snprintf(lightMaterialName, sizeof lightMaterialName, "%s", chosen.lightMaterial);
    qMaterial* lights = MaterialNamed(chassis->mesh, lightMaterialName);
    if (!lights)
        return;
    unlitTexture = lights->texture;
    lightSlot = &lights->texture;
    litTexture = LoadModelTexture(device, chosen.litPicture, "Truck", unlitTexture ? unlitTexture->GetFormat() : 0,
                                  unlitTexture ? unlitTexture->GetFlags() : 0);
}

void Truck::KindControls(bool braking)
{
    // Without the lit picture the lights keep the unlit one rather than no texture at all.
    if (lightSlot)
        *lightSlot = braking && litTexture ? litTexture : unlitTexture;
    if (Held(kM, kM))
        RestWheels();
}

void Truck::Release()
{
    // The material owns what its slot holds when the mesh goes: its own texture.
    if (lightSlot)
        *lightSlot = unlitTexture;
    lightSlot = nullptr;
    unlitTexture = nullptr;
    if (litTexture)
        litTexture->Release();
    litTexture = nullptr;
    Atv::Release();
}
