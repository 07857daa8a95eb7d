#include "props/ParticleProps.h"

#include "core/TeskError.h"
#include "model/qVisual.h"
#include "platform/os/FolderGuard.h"
#include "platform/os/Path.h"
#include "props/PropLineWords.h"
#include "props/qTerrainObject.h"
#include "terrain/AreaFile.h"
#include "terrain/FixedText.h"

#include <string>
#include <unistd.h>

namespace
{
//! Makes the area document's folder the current one (a document without one changes
//! nothing). False when it cannot be entered: the file is then looked for where we are.
bool EnterAreaFolder()
{
    const qTerrain* terrain = qTerrainObject::terrain;
    if (terrain == nullptr || terrain->areaFile == nullptr)
        return true;
    const std::string folder(FixedText(terrain->areaFile->folder));
    return folder.empty() || chdir(NativePath(folder).c_str()) == 0;
}
} // namespace

qTerrainProp* ParticleProp::Create()
{
    return Make<ParticleProp>(&Create);
}

int ParticleProp::Init(qTerrainObject* object, char* line)
{
    const PropLineWords words(line);
    // A line without a file names no file: it fails to load like a missing one.
    const char* file = words.Word(1) != nullptr ? words.Word(1) : "";
    auto emitter = std::make_unique<qParticleSystem>();
    emitter->position = Vector3(words.Float(2, 0.0f), words.Float(3, 0.0f), words.Float(4, 0.0f));
    try
    {
        const FolderGuard restore;
        EnterAreaFolder();
        emitter->Load(qTerrain::device, file);
    }
    catch (const TeskError& error)
    {
        if (qTerrain::device != nullptr)
            qTerrain::device->DebugLog("%s", error.what());
        return kPropDiscard;
    }
    system = std::move(emitter);
    return kPropPostRender;
}

void ParticleProp::PROP_HOOK(PostRender)(qTerrainObject* object, float frameTime)
{
    if (system == nullptr)
        return;
    // Under the visual standing at the object for this one update, so that the emitter
    // follows the object's place, turn and scale.
    system->SetParent(qTerrainObject::terrain != nullptr ? qTerrainObject::terrain->hookVisual : nullptr);
    system->UpdateTree(frameTime);
    system->Detach();
    if (qTerrain::device != nullptr)
        system->Render(qTerrain::device);
}

void ParticleProp::Detach(qTerrainObject* object)
{
    system.reset();
}
