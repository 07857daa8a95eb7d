// The seven shared scenery animal models of an area: three animals at the graphics detail,
// then the scripted bugs, butterflies, birds and dragonflies.
#include "core/TeskError.h"
#include "driver/qDevice.h"
#include "game/hunt/HuntSession.h"
#include "game/platform/qMorph.h"
#include "game/shell/GameApp.h"

#include <string>

namespace
{
struct AmbientModelFile
{
    const char* path; //!< "%s" stands for the detail, "Low" or "Med"
    float scale;
    bool script;
};

constexpr AmbientModelFile kAmbientModelFiles[kAmbientKinds] = {
    {"Objects/Ambient/Hare/arHare%s.qmf", 0.1f, false},
    {"Objects/Ambient/Raccoon/Raccoon%s.qmf", 0.1f, false},
    {"Objects/Ambient/Squirrel/Squirrel%s.qmf", 0.1f, false},
    {"Objects/Ambient/bugs/bugs.mph", 0.5f, true},
    {"Objects/Ambient/BFlies/butterflies.mph", 0.1f, true},
    {"Objects/Ambient/Birds/eagle.mph", 0.1f, true},
    {"Objects/Ambient/Dfly/dfly.mph", 0.1f, true},
};
//! The kind whose mesh bounds follow its animation.
constexpr int kBoundsKind = 5;
} // namespace

void HuntSession::LoadAmbientModels()
{
    GameApp& app = *gGameApp;
    DeleteAmbientModels();
    const char* detail = app.settings.graphicsDetail == 0 ? "Low" : "Med";
    for (int kind = 0; kind < kAmbientKinds; ++kind)
    {
        const AmbientModelFile& file = kAmbientModelFiles[kind];
        char path[256];
        std::snprintf(path, sizeof path, file.path, detail);
        auto* model = new qMorph;
        if (kind == kBoundsKind)
            model->updateBounds = 1;
        try
        {
            if (file.script)
                model->LoadScript(app.device, path, file.scale);
            else
                model->Load(app.device, path, file.scale);
        }
        catch (const TeskError& error)
        {
            // A kind without its model is never spawned; the hunt goes on without it.
            app.device->DebugLog("Warning: Can't load ambient animal %s: %s", path, error.what());
            delete model;
            continue;
        }
        ambientModels[kind] = model;
    }
}

void HuntSession::DeleteAmbientModels()
{
    for (qMorph*& model : ambientModels)
    {
        delete model;
        model = nullptr;
    }
}
