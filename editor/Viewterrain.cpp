// The view's calls into the terrain and the globals of the object properties.
#include "Viewunit.h"

#include "props/MotionProps.h"
#include "props/SoundProps.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "terrain/qTerrain.h"

void TViewForm::CreateTerrain()
{
    // The terrain places objects through what the property module hands it.
    qTerrainObject::InstallTerrainHooks();
    terrain = new qTerrain();
    qTerrain::EditorMode = 1;
}

void TViewForm::SetPropertyGlobals()
{
    PropSoundSystem = soundSystem;
    SoundProxProp::ViewerPosition = &camera->position.x;
    SwayProxProp::ViewerPosition = &camera->position.x;
}

void TViewForm::LoadTerrain()
{
    terrainLoaded = false;
    terrain->Load(&mapDocument, device, camera);
    terrainLoaded = true;
}

void TViewForm::AttachTerrain()
{
    terrain->SetParent(rootFrame);
}

void TViewForm::UnloadTerrain()
{
    // The objects and the library go with the map.
    grabbedObject = nullptr;
    previewVisual.mesh = nullptr;
    if (terrain)
        terrain->Unload();
    terrainLoaded = false;
}

void TViewForm::DeleteTerrain()
{
    delete terrain;
    terrain = nullptr;
    terrainLoaded = false;
    // Nothing may reach the view's objects once they are gone.
    PropSoundSystem = nullptr;
    SoundProxProp::ViewerPosition = nullptr;
    SwayProxProp::ViewerPosition = nullptr;
}
