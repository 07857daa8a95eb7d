/*
 * Constructor and destructor are defined here because the unique_ptr members need GrannyModel and
 * Sound3D as complete types.
 */
#include "game/hunt/SpeciesInfo.h"

#include "game/platform/GrannyModel.h"
#include "sound/Sound3D.h"

SpeciesInfo::SpeciesInfo() = default;

SpeciesInfo::~SpeciesInfo() = default;
