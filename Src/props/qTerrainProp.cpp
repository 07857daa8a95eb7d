// The property pool: blocks chained through a link in front of each, handed out piece by
// piece and released all at once when the area is unloaded.
#include "props/qTerrainProp.h"

#include <new>

namespace
{
// A block's link word, padded so that every piece after it keeps the alignment that
// operator new promises.
constexpr size_t kAlignment = alignof(std::max_align_t);
constexpr size_t kHeaderBytes = (sizeof(void*) + kAlignment - 1) / kAlignment * kAlignment;

struct Pool
{
    char* blocks = nullptr;            //!< newest block; its first word links to the one before
    size_t used = kPropPoolMaxRequest; //!< bytes taken from the newest block (full: none yet)
    size_t blockCount = 0;
    size_t piecesInUse = 0;
} pool;
} // namespace

void* PropPoolAlloc(size_t bytes) noexcept
{
    if (bytes > kPropPoolMaxRequest)
        return nullptr;
    if (bytes == 0)
        bytes = 1;
    if (pool.blocks == nullptr || pool.used + bytes > kPropPoolMaxRequest)
    {
        char* block = new (std::nothrow) char[kHeaderBytes + kPropPoolMaxRequest];
        if (block == nullptr)
            return nullptr;
        *reinterpret_cast<char**>(block) = pool.blocks;
        pool.blocks = block;
        pool.used = 0;
        ++pool.blockCount;
    }
    char* piece = pool.blocks + kHeaderBytes + pool.used;
    pool.used += (bytes + kAlignment - 1) / kAlignment * kAlignment;
    ++pool.piecesInUse;
    return piece;
}

void PropPoolRelease(void* piece) noexcept
{
    if (piece != nullptr && pool.piecesInUse > 0)
        --pool.piecesInUse;
}

size_t PropPoolBlockCount()
{
    return pool.blockCount;
}

void qTerrainProp::FreePool()
{
    // Properties still alive would be left in freed memory.
    if (pool.piecesInUse > 0)
        return;
    while (pool.blocks != nullptr)
    {
        char* next = *reinterpret_cast<char**>(pool.blocks);
        delete[] pool.blocks;
        pool.blocks = next;
    }
    pool.used = kPropPoolMaxRequest;
    pool.blockCount = 0;
}
