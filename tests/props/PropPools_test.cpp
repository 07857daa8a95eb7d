// The property pool and the object pool: limits, alignment, block growth, reuse, and
// release only once nothing lives in them.
#include "patch/TerrainWorld.h"
#include "props/MarkerProps.h"
#include "props/TestProps.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
// The strictest alignment of the fundamental types, which is what a piece needs to hold an
// ordinary object of unknown type.
constexpr size_t kAlignment = alignof(std::max_align_t);

// The pool is shared by the whole process, so each test starts from an empty one and hands back
// what it took.
class PropPool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // FreePool keeps its blocks while something lives in them, so the check below also catches
        // a piece left over from an earlier test.
        qTerrainProp::FreePool();
        ASSERT_EQ(PropPoolBlockCount(), 0u);
    }
    void TearDown() override
    {
        // The pieces must go back first, or FreePool would keep the blocks for the next test.
        for (void* piece : pieces)
            PropPoolRelease(piece);
        qTerrainProp::FreePool();
    }
    // Notes each piece for TearDown to release; a null result is passed on but not noted.
    void* Take(size_t bytes)
    {
        void* piece = PropPoolAlloc(bytes);
        if (piece != nullptr)
            pieces.push_back(piece);
        return piece;
    }
    std::vector<void*> pieces;
};

TEST_F(PropPool, HandsOutAlignedPiecesUpToTheBlockLimit)
{
    // Sizes that are no multiple of the alignment come in between, so a pool that fails to round
    // up would misplace the piece after them.
    for (size_t bytes : {size_t(1), size_t(8), size_t(12), size_t(40), size_t(3), kPropPoolMaxRequest})
    {
        void* piece = Take(bytes);
        ASSERT_NE(piece, nullptr) << bytes;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(piece) % kAlignment, 0u) << bytes;
    }
    // The limit is inclusive: the loop got a piece of exactly that size, and one byte more gives
    // null.
    EXPECT_EQ(PropPoolAlloc(kPropPoolMaxRequest + 1), nullptr);
    EXPECT_EQ(PropPoolAlloc(size_t(1) << 40), nullptr);
}

TEST_F(PropPool, FillsABlockBeforeStartingTheNext)
{
    // Requests of exactly one alignment unit need no rounding, so this many fill a block to its
    // end.
    const size_t perBlock = kPropPoolMaxRequest / kAlignment;
    std::vector<char*> taken;
    for (size_t i = 0; i < perBlock; ++i)
        taken.push_back(static_cast<char*>(Take(kAlignment)));
    EXPECT_EQ(PropPoolBlockCount(), 1u);
    for (size_t i = 1; i < taken.size(); ++i)
        ASSERT_EQ(taken[i], taken[i - 1] + kAlignment) << "pieces follow each other within a block";
    Take(kAlignment);
    EXPECT_EQ(PropPoolBlockCount(), 2u);
    // A piece exactly as large as a block's room still fits in a new block.
    ASSERT_NE(Take(kPropPoolMaxRequest), nullptr);
    // The second block already holds one piece, so a request for a whole block's room has to open
    // a third.
    EXPECT_EQ(PropPoolBlockCount(), 3u);
}

TEST_F(PropPool, IsKeptWhileAPropertyLivesInIt)
{
    qTerrainProp* property = ProbeProp::Create();
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->creator, &ProbeProp::Create);
    // The property is still alive, so this call must leave its block; only the call after the
    // delete may release it.
    qTerrainProp::FreePool();
    EXPECT_EQ(PropPoolBlockCount(), 1u);
    delete property;
    qTerrainProp::FreePool();
    EXPECT_EQ(PropPoolBlockCount(), 0u);
}

TEST_F(PropPool, SpoorPropertiesLiveOnTheHeap)
{
    qTerrainProp* spoor = SpoorProp::Create();
    ASSERT_NE(spoor, nullptr);
    EXPECT_EQ(spoor->creator, &SpoorProp::Create);
    EXPECT_EQ(PropPoolBlockCount(), 0u);
    delete spoor;
}

TEST(ObjectPool, GrowsByBlocksOfAHundredAndReusesRecords)
{
    qTerrainObject::FreePool();
    ASSERT_EQ(qTerrainObject::PoolBlockCount(), 0u);
    std::vector<qTerrainObject*> objects;
    for (int i = 0; i < 100; ++i)
        objects.push_back(new qTerrainObject);
    EXPECT_EQ(qTerrainObject::PoolBlockCount(), 1u);
    // The first hundred fill one block, so object 101 opens the second.
    objects.push_back(new qTerrainObject);
    EXPECT_EQ(qTerrainObject::PoolBlockCount(), 2u);

    // Only the address is used after the delete, to recognise the record when it is handed out
    // again.
    qTerrainObject* freed = objects[37];
    delete freed;
    objects[37] = new qTerrainObject;
    EXPECT_EQ(objects[37], freed) << "a freed record is the next one handed out";
    EXPECT_EQ(qTerrainObject::PoolBlockCount(), 2u);

    qTerrainObject::FreePool();
    EXPECT_EQ(qTerrainObject::PoolBlockCount(), 2u) << "kept while objects live in it";
    for (qTerrainObject* object : objects)
        delete object;
    qTerrainObject::FreePool();
    EXPECT_EQ(qTerrainObject::PoolBlockCount(), 0u);
}
} // namespace
