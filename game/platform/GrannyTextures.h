#pragma once

#include "driver/qDevice.h"
#include "platform/anim/Model.h"

#include <vector>

//! Makes the materials of a model file, one per material of the file in its order, each with
//! the texture of its picture: pixels held in the file become a texture of the matching
//! format; a picture file is loaded from the texture folder, or without one from the model
//! file's folder. Pictures with alpha get the alpha blend. Materials are appended to
//! materials as they are made, so the caller frees them however the load ends. Throws
//! TeskError ("Can't load texture %s: %s" and the others) for a texture that cannot be made.
void MakeGrannyMaterials(qDevice* device, const anim::Model& model, const char* modelFile, const char* textureFolder,
                         std::vector<qMaterial*>& materials);
