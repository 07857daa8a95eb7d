/*
 * Turns a document into a flat, square, waterless map, either after a full reset or by filling a
 * fresh one.
 */
#include "EmptyWorld.h"

#include "terrain/AreaFile.h"
#include "terrain/FixedText.h"

void MakeEmptyWorld(AreaFile& document, int size)
{
    document.Reset(true);
    AreaFile::FreeInstancePool();
    FillEmptyWorld(document, size);
}

void FillEmptyWorld(AreaFile& document, int size)
{
    if (size < 0)
        size = 0;
    document.width = size;
    document.height = size;
    // Widened before multiplying, so a large size does not overflow int; size 4 gives 16 samples
    // and 48 height values.
    size_t samples = static_cast<size_t>(size) * static_cast<size_t>(size);
    document.heightMap.assign(samples * 3, 128);
    document.colorMap.assign(samples, 0);
    document.waterMap.assign(AreaFile::WaterValueCount(size, size), 0);
    SetFixedText(document.folder, "EdData/");
    SetFixedText(document.tilesDir, "../EdData/");
    document.clip = 300.0f;
}
