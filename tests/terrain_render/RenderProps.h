#pragma once

// Properties for the tests of the terrain's frame: each keyword counts the hook it asks for,
// and the terrain's object hooks are filled the way the property module fills them.
//   NEAR                   near update
//   TICK [REMOVE | KILL]   update; REMOVE removes its own object, KILL the newest other one
//   PRE, POST              pre-render, post-render (they note the terrain's hook visual)
//   LAMP                   a point light at the object, registered with the terrain
//   SHADE <colour>         an indoor shade of that colour word
//   NOTINT                 not tinted by the lightmap
//   VOLUME                 a shadow volume, a box of 2 around the object's origin

#include "props/PropKeywords.h"
#include "props/qTerrainProp.h"
#include "terrain/qTerrainLight.h"

#include <map>
#include <vector>

class qVisual;

//! What the properties saw, per object.
struct HookCounts
{
    std::map<const qTerrainObject*, int> nearUpdates, updates, preRenders, postRenders;
    //! The terrain's hook visual at each pre- and post-render, in order.
    std::vector<qVisual*> hookVisuals;
    //! Objects in the order of their updates.
    std::vector<const qTerrainObject*> updateOrder;
    //! The material flags of each shadow volume draw.
    std::vector<int32_t> volumeFlags;
    void Clear() { *this = HookCounts{}; }
};
extern HookCounts hookCounts;

//! The registry record of the object's LAMP light, or null.
qTerrainLight* LampOf(const qTerrainObject* object);

//! Puts the test keywords in force and fills the terrain's property hooks.
void InstallRenderProps();
//! The ordinary keywords again and empty property hooks.
void RemoveRenderProps();
