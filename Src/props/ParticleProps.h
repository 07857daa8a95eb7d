#pragma once

// The particle property: an emitter carried by a placed object.

#include "model/qParticleSystem.h"
#include "props/PropHook.h"
#include "props/qTerrainProp.h"

#include <memory>

//! PARTICLE file [x [y [z]]]: a particle system loaded from the file (relative to the area's
//! folder), standing at (x, y, z) in the object's model space. In each frame in which its
//! object is drawn it is placed at the object, advanced and drawn; otherwise its particles
//! stand still.
class ParticleProp : public qTerrainProp
{
public:
    std::unique_ptr<qParticleSystem> system;

    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
    void PROP_HOOK(PostRender)(qTerrainObject* object, float frameTime) override;
    void Detach(qTerrainObject* object) override;
    int Flags() override
    {
        return kPropPostRender;
    }
};
