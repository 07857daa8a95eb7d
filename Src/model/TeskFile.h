#pragma once

#include "core/TeskError.h"
#include "core/qList.h"
#include "driver/qDevice.h"
#include "qFrame/qFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>

//! Folder prefix where the editor's build looks for a model's textures after the caller's
//! folder and the model's own; empty until the host sets it.
extern std::string SharedTextureDir;

//! The version a model file must carry, exactly.
constexpr float kTeskVersion = 1.1f;

//! Reads model files (".tesk"): every visual of the file becomes a qVisual with a mesh of one
//! triangle per face, hung under a parent frame in file order (so the parent's child 0 is
//! the file's last visual). Textures are found through the file layer and loaded by the
//! device; materials of one file that name the same texture share it.
//!
//! A broken file throws TeskError. The load stops there: visuals already hung under the
//! parent stay (the caller deletes them, as it does after a successful load); the visual
//! being read and every material and texture made for it are freed.
class TeskFile
{
public:
    //! A material made by the load in progress and how many faces use it.
    struct qMatEntry
    {
        qMaterial* material = nullptr;
        int32_t useCount = 0;
    };

    //! Visuals in the file loaded last.
    int32_t visualCount = 0;
    //! Materials of the load in progress, newest first; empty between loads.
    qList<qMatEntry> materials;

    TeskFile() = default;
    TeskFile(const TeskFile&) = delete;
    TeskFile& operator=(const TeskFile&) = delete;
    virtual ~TeskFile();

    //! Reads a model image of size bytes; name stands for its path in messages and gives
    //! the model's folder for the texture search.
    virtual void LoadFromMemory(qDevice* device, const void* data, size_t size, const char* name, qFrame* parent,
                                const char* textureFolder);
    //! Reads the model file at path through the file layer (archives with the ".za" extension).
    virtual void Load(qDevice* device, const char* path, qFrame* parent, const char* textureFolder);

private:
    class Reading;
    void Read(qDevice* device, const uint8_t* data, size_t size, const char* name, qFrame* parent,
              const char* textureFolder);
    //! Deletes the materials no face took, with their textures, and empties the list.
    void DropUnusedMaterials();
};
