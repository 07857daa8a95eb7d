// The pool that every document's placed objects come from: blocks of 100 records,
// chained through a link in front of each, with free records threaded through their
// next link.
#include "terrain/AreaFile.h"

namespace
{
constexpr int kRecordsPerBlock = 100;

struct PoolBlock
{
    PoolBlock* next;
    AreaInstance records[kRecordsPerBlock];
};

PoolBlock* blocks = nullptr;
AreaInstance* freeList = nullptr;
size_t blockCount = 0;
size_t recordsInUse = 0;
} // namespace

AreaInstance* AreaFile::AllocInstance()
{
    if (!freeList)
    {
        PoolBlock* block = new PoolBlock;
        block->next = blocks;
        blocks = block;
        ++blockCount;
        // Thread the new records so that they are handed out in address order.
        for (int i = kRecordsPerBlock - 1; i >= 0; --i)
        {
            block->records[i].next = freeList;
            freeList = &block->records[i];
        }
    }
    AreaInstance* record = freeList;
    freeList = record->next;
    record->next = nullptr;
    ++recordsInUse;
    return record;
}

void AreaFile::ReleaseInstance(AreaInstance* instance)
{
    instance->next = freeList;
    freeList = instance;
    --recordsInUse;
}

void AreaFile::ReturnInstances()
{
    for (AreaInstance* instance = instances; instance;)
    {
        AreaInstance* next = instance->next;
        ReleaseInstance(instance);
        instance = next;
    }
    instances = nullptr;
    lastInstance = nullptr;
    instanceCount = 0;
}

void AreaFile::FreeInstancePool()
{
    // Freeing blocks under a live document would leave it pointing into freed
    // memory; the blocks then stay until a later call finds none in use.
    if (recordsInUse > 0)
        return;
    while (blocks)
    {
        PoolBlock* next = blocks->next;
        delete blocks;
        blocks = next;
    }
    freeList = nullptr;
    blockCount = 0;
}

size_t AreaFile::InstancePoolBlockCount()
{
    return blockCount;
}
