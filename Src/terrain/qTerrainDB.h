#pragma once

#include "core/TextUtils.h"
#include "terrain/AreaEntry.h"

#include <cstdint>

class qMesh;
class qVisual;

//! One object-library entry of the terrain: the loaded model and the document's entry.
struct qTerrainDB
{
    uint8_t shared = 0;        //!< the visual belongs to an earlier entry with the same model file
    qVisual* visual = nullptr; //!< the loaded model
    AreaEntry* entry = nullptr;

    qTerrainDB() = default;
    qTerrainDB(const qTerrainDB&) = delete;
    qTerrainDB& operator=(const qTerrainDB&) = delete;
    //! Unless shared, deletes every visual part of the visual and then the visual.
    ~qTerrainDB();

    //! The visual part the entry names (its visual index among the model's parts), or null.
    qVisual* GetPart() const;
    //! The mesh of that part, or null.
    qMesh* GetMesh() const;
};

//! The first of the entry's property lines whose first word equals key exactly, or null.
inline const char* FindObjectProperty(const qTerrainDB* record, const char* key)
{
    if (record == nullptr || record->entry == nullptr)
        return nullptr;
    return FindObjectProperty(record->entry->props, key);
}
