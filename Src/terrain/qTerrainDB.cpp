/*
 * Frees a library entry's model, parts before their parent and only when the entry owns it, and
 * looks up the entry's part and mesh.
 */
#include "terrain/qTerrainDB.h"

#include "model/qVisual.h"

qTerrainDB::~qTerrainDB()
{
    if (shared || visual == nullptr)
        return;
    // Detaching moves the next child to index 0, which lets the loop end.
    while (qFrame* part = visual->GetChild(0))
    {
        part->Detach();
        delete part;
    }
    delete visual;
}

qVisual* qTerrainDB::GetPart() const
{
    if (visual == nullptr || entry == nullptr)
        return nullptr;
    return visual->GetVisual(entry->visual);
}

qMesh* qTerrainDB::GetMesh() const
{
    const qVisual* part = GetPart();
    return part != nullptr ? part->mesh : nullptr;
}
