/*
 * Reads a square table, one byte per pair of patches, straight into rows the caller supplies.
 */
#include "terrain/PatchVisibilityFile.h"

#include "pack/PackFile.h"

bool ReadPatchVisibilityFile(PackFile* file, int32_t patchCount, const std::function<uint8_t*(int32_t)>& rowOf)
{
    if (file == nullptr || patchCount <= 0)
        return false;
    const uint64_t rowBytes = static_cast<uint64_t>(patchCount);
    // The 64-bit product holds the square of any positive int32 count.
    if (file->uncompressedSize != rowBytes * rowBytes)
        return false;
    for (int32_t index = 0; index < patchCount; ++index)
    {
        uint8_t* row = rowOf(index);
        if (row == nullptr || PackRead(row, 1, rowBytes, file) != rowBytes)
            return false;
    }
    return true;
}
