/*
 * Keeps the state that animated models share and links the animation library to the pack file
 * layer through four callbacks. Open sets those callbacks, so it must run before a model or clip
 * is read; Close follows the release of the last instance. Lookups hand out pointers into lists,
 * which stay valid until that entry is removed.
 */
#include "game/platform/GrannyKit.h"

#include "pack/PackFile.h"
#include "pack/PackPath.h"

#include <cstdio>

GrannyKit grannyKit;

namespace
{
PackFile* AsPack(void* file)
{
    return static_cast<PackFile*>(file);
}

anim::FileAccess FileLayerAccess()
{
    anim::FileAccess access;
    access.open = [](const std::string& name) -> void* { return PackOpen(name.c_str(), "rb"); };
    access.seek = [](void* file, uint32_t offset)
    { return PackSeek(AsPack(file), static_cast<long>(offset), SEEK_SET) == 0; };
    // Asks for one item of the full size, so a short read counts as failure.
    access.read = [](void* file, void* buffer, size_t size) { return PackRead(buffer, size, 1, AsPack(file)) == 1; };
    access.close = [](void* file) { PackClose(AsPack(file)); };
    return access;
}

template <class Record> Record* FindByName(std::list<Record>& records, const std::string& name)
{
    // The hash rules out most names cheaply; the name comparison settles collisions.
    const uint32_t key = PackNameHash(name.c_str());
    for (Record& record : records)
        if (record.key == key && PackSameName(record.name, name))
            return &record;
    return nullptr;
}
} // namespace

GrannyModel::ModelEntry::~ModelEntry()
{
    mesh.reset();
    for (qMaterial* material : materials)
    {
        if (material->texture != nullptr)
            material->texture->Release();
        if (material->texture2 != nullptr)
            material->texture2->Release();
        delete material;
    }
}

void GrannyKit::Open()
{
    open = true;
    // Time starts from 0 again once all models were gone.
    clock = anim::Clock{};
    files = FileLayerAccess();
    streams.Allocate(0, kTriangleList);
    lastAdvancedFrame.reset();
}

void GrannyKit::Close()
{
    open = false;
    renderer = nullptr;
    lastAdvancedFrame.reset();
    streams.Allocate(0, kTriangleList);
}

GrannyModel::ModelEntry* GrannyKit::FindModel(const std::string& name)
{
    return FindByName(models, name);
}

GrannyModel::AnimationFile* GrannyKit::FindAnimation(const std::string& name)
{
    return FindByName(animations, name);
}

void GrannyKit::RemoveModel(GrannyModel::ModelEntry* entry)
{
    models.remove_if([entry](const GrannyModel::ModelEntry& e) { return &e == entry; });
}

void GrannyKit::DropAnimation(GrannyModel::AnimationFile* file)
{
    // The test also takes one user off; above 0 the file stays cached.
    if (file == nullptr || --file->users > 0)
        return;
    animations.remove_if([file](const GrannyModel::AnimationFile& f) { return &f == file; });
}
