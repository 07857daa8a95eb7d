// The object library: models imported from the document's entries, shared between entries
// that name the same model file.
#include "terrain/qTerrain.h"

#include "core/TeskError.h"
#include "model/TeskFile.h"
#include "model/qOctMesh.h"
#include "model/qVisual.h"
#include "platform/os/FolderGuard.h"
#include "platform/os/Path.h"
#include "render/qFastMesh.h"
#include "terrain/AreaFile.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrainDB.h"

#include <memory>
#include <optional>
#include <string>
#include <strings.h>

namespace
{
//! Model files are stored at a tenth of their size in world units.
constexpr float kModelScale = 0.1f;

bool SameModelFile(const AreaEntry* a, const AreaEntry* b)
{
    const std::string_view first = FixedText(a->modelFile), second = FixedText(b->modelFile);
    return first.size() == second.size() && strncasecmp(first.data(), second.data(), first.size()) == 0;
}

//! Scales a model part to world units and merges its faces, once: a part of a shared model
//! may be used first by a later entry.
void PreparePart(qVisual* part)
{
    if (part->mesh == nullptr || part->mesh->meshKind != qMesh::kPlainMesh)
        return;
    part->mesh->Scale(kModelScale);
    part->mesh->ComputeNormals();
    auto merged = std::make_unique<qFastMesh>(part->mesh);
    merged->ComputeBounds();
    delete part->mesh;
    part->mesh = merged.release();
}

qVisual* RequirePart(const qTerrainDB& record, const std::string& path)
{
    qVisual* part = record.GetPart();
    if (part == nullptr)
        throw TeskError("Can't load %s: it has no visual %d", path.c_str(), record.entry->visual);
    return part;
}

#if !defined(TESK_BUILD_GAME)
//! Removes exactly this entry from the document. The document's own removal takes the
//! first entry of the model file, which is another one when an earlier entry names it too.
void RemoveDocumentEntry(AreaFile* document, AreaEntry* entry)
{
    bool earlierTwin = false;
    AreaEntry* before = nullptr;
    for (AreaEntry* at = document->entries; at != entry; at = at->next)
    {
        if (at == nullptr)
            return;
        earlierTwin = earlierTwin || FixedText(at->modelFile) == FixedText(entry->modelFile);
        before = at;
    }
    if (!earlierTwin)
    {
        document->RemoveEntry(entry->modelFile);
        return;
    }
    before->next = entry->next;
    if (document->lastEntry == entry)
        document->lastEntry = before;
    if (document->readCursor == entry)
        document->readCursor = nullptr;
    delete entry;
}
#endif
} // namespace

int32_t qTerrain::ImportObject(AreaEntry* entry, bool inMapFolder)
{
    if (library == nullptr || libraryCount >= libraryCapacity)
        throw TeskError("Can't import any more objects this session");
    std::optional<FolderGuard> folderGuard;
    if (!inMapFolder)
    {
        folderGuard.emplace();
        if (!EnterDocumentFolder())
            throw TeskError("Can't open the map's folder %s", areaFile->folder);
    }

    auto record = std::make_unique<qTerrainDB>();
    record->entry = entry;
    const std::string path(FixedText(entry->modelFile));
    for (int32_t k = 0; k < libraryCount; ++k)
    {
        if (!SameModelFile(library[k]->entry, entry))
            continue;
        record->shared = 1;
        record->visual = library[k]->visual;
        PreparePart(RequirePart(*record, path));
        library[libraryCount] = record.release();
        return libraryCount++;
    }

    record->visual = new qVisual;
    const std::string textureDir(FixedText(areaFile->objTexDir));
    const char* textureFolder = textureDir == "." ? nullptr : textureDir.c_str();
#if defined(TESK_DRIVER_1_31)
    if (EditorMode)
        device->DebugLog("Loading %s...", path.c_str());
#endif
    const std::string extension = SplitPath(path).extension;
    if (strcasecmp(extension.c_str(), ".tesk") == 0)
    {
        TeskFile loader;
        loader.Load(device, path.c_str(), record->visual, textureFolder);
        PreparePart(RequirePart(*record, path));
    }
    else if (strcasecmp(extension.c_str(), ".oct") == 0)
    {
        auto* part = new qVisual;
        part->SetParent(record->visual);
        part->mesh = new qOctMesh(device, path.c_str(), textureFolder);
        static_cast<qOctMesh*>(part->mesh)->BuildOctree();
        RequirePart(*record, path);
    }
    else
    {
        throw TeskError("Unrecognized file type: %s", path.c_str());
    }
    library[libraryCount] = record.release();
    return libraryCount++;
}

#if !defined(TESK_BUILD_GAME)
void qTerrain::DeleteLibraryEntry(int32_t index)
{
    if (index < 0 || index >= libraryCount)
        return;
    qTerrainDB* doomed = library[index];
    if (!doomed->shared)
    {
        // The first later entry showing the same visual takes it over.
        for (int32_t k = index + 1; k < libraryCount; ++k)
        {
            if (library[k]->visual != doomed->visual)
                continue;
            library[k]->shared = 0;
            doomed->shared = 1;
            break;
        }
    }
    RemoveDocumentEntry(areaFile, doomed->entry);
    doomed->entry = nullptr;
    delete doomed;
    for (int32_t k = index; k + 1 < libraryCount; ++k)
        library[k] = library[k + 1];
    library[--libraryCount] = nullptr;
    // The detail table must not keep the entry.
    FillDetailObjects();
}
#endif

void qTerrain::FreeLibrary()
{
    if (library != nullptr)
    {
        for (int32_t k = 0; k < libraryCount; ++k)
        {
            ReportUnloadStep(40, k, libraryCount, "Ter: delete all the objects in the DB");
            delete library[k];
        }
        delete[] library;
    }
    library = nullptr;
    libraryCount = libraryCapacity = 0;
}
