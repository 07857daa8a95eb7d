#pragma once

// The state every animated model shares: the clock, the caches of model and animation
// files, the vertex streams every posed group is drawn through, and the device whose frame
// counter decides when the clock advances. One set for the program; not re-entrant.

#include "game/platform/GrannyModel.h"
#include "game/platform/VertexStreamSet.h"
#include "platform/anim/Clip.h"
#include "platform/anim/Clock.h"
#include "platform/anim/FileAccess.h"
#include "platform/anim/Model.h"
#include "render/qMesh.h"

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct GrannyModel::ModelEntry
{
    //! PackNameHash of the file name; the name itself tells files of one hash apart.
    uint32_t key = 0;
    std::string name;
    std::shared_ptr<const anim::Model> model;
    //! The model in its bind pose, as a mesh: its bounds and vertices for the game.
    std::unique_ptr<qMesh> mesh;
    //! One per material of the file, in its order; owned with their textures.
    std::vector<qMaterial*> materials;
    int32_t users = 0;

    ModelEntry() = default;
    ModelEntry(const ModelEntry&) = delete;
    ModelEntry& operator=(const ModelEntry&) = delete;
    //! Frees the mesh, then releases each material's textures and deletes it.
    ~ModelEntry();
};

struct GrannyModel::AnimationFile
{
    uint32_t key = 0;
    std::string name;
    std::shared_ptr<const anim::Clip> clip;
    int32_t users = 0;
};

struct GrannyKit
{
    //! Set from the first LoadModel to the last Release.
    bool open = false;
    //! Loaded instances.
    int32_t openCount = 0;
    //! The device of the last LoadModel: its frame counter and its log.
    qDevice* renderer = nullptr;
    //! The renderer's frame at which the clock last advanced.
    std::optional<int32_t> lastAdvancedFrame;
    anim::Clock clock;
    //! Files come through the engine's file layer and its archives.
    anim::FileAccess files;
    std::list<GrannyModel::ModelEntry> models;
    std::list<GrannyModel::AnimationFile> animations;
    VertexStreamSet streams;

    //! A fresh clock from 0, the file callbacks, the streams empty.
    void Open();
    //! Forgets the device and the frame; the caches are empty by then.
    void Close();

    //! The cached file of that name (compared without regard to case), or null.
    GrannyModel::ModelEntry* FindModel(const std::string& name);
    GrannyModel::AnimationFile* FindAnimation(const std::string& name);
    //! Takes the entry out of the cache and frees it.
    void RemoveModel(GrannyModel::ModelEntry* entry);
    //! One user less; the last one takes the file out of the cache.
    void DropAnimation(GrannyModel::AnimationFile* file);
};

extern GrannyKit grannyKit;
