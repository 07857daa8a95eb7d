/*
 * Checks how a mesh record takes, replaces and drops its vertex and index arrays, and what that
 * does to its revision number. AllocVertices, Allocate and Free can follow one another on the same
 * record, and each of them puts revision back to 0. A caller that wants its arrays recognised as
 * unchanged therefore sets a number from NextRevision after allocating.
 */
#include "driver/MeshPrimitive.h"
#include "driver/qMaterial.h"

#include <gtest/gtest.h>

TEST(MeshPrimitive, AllocationReplacesArraysAndFreeEmptiesTheRecord)
{
    qMaterial material;
    MeshPrimitive primitive;
    MeshVertex* vertices = primitive.AllocVertices(3, kTriangleFan);
    ASSERT_NE(vertices, nullptr);
    EXPECT_EQ(primitive.vertexCount, 3);
    EXPECT_EQ(primitive.type, kTriangleFan);
    EXPECT_EQ(vertices[2].diffuse, 0xFF000000u) << "the game's vertices start opaque black";
    EXPECT_EQ(primitive.indexCount, 0);
    EXPECT_EQ(primitive.indices, nullptr);

    primitive.material = &material;
    // Also clears the material, so a material has to be set after the allocation, not before.
    primitive.Allocate(4, 6, kTriangleList);
    EXPECT_EQ(primitive.vertexCount, 4);
    EXPECT_EQ(primitive.indexCount, 6);
    EXPECT_NE(primitive.indices, nullptr);
    EXPECT_EQ(primitive.material, nullptr);

    // Counts of 0 give null arrays, not empty allocations.
    primitive.Allocate(0, 0, kLineList);
    EXPECT_EQ(primitive.vertices, nullptr);
    EXPECT_EQ(primitive.indices, nullptr);

    primitive.AllocVertices(2, kLineList);
    primitive.material = &material;
    primitive.Free();
    EXPECT_EQ(primitive.vertexCount, 0);
    EXPECT_EQ(primitive.vertices, nullptr);
    EXPECT_EQ(primitive.material, nullptr);
}

TEST(MeshPrimitive, NewArraysHaveNoRevisionAndEachNewNumberIsUnused)
{
    MeshPrimitive primitive;
    EXPECT_EQ(primitive.revision, 0u) << "a record's arrays may change at any time unless it says otherwise";
    primitive.Allocate(3, 3, kTriangleList);
    primitive.revision = MeshPrimitive::NextRevision();
    const uint32_t first = primitive.revision;
    const uint32_t second = MeshPrimitive::NextRevision();
    // 0 means no revision, so NextRevision must not hand it out.
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    // Fresh arrays are not what any copy the driver kept shows.
    for (int step = 0; step < 3; ++step)
    {
        // Set anew in each round, so the 0 below must come from that round's call.
        primitive.revision = MeshPrimitive::NextRevision();
        if (step == 0)
            primitive.Allocate(4, 6, kTriangleList);
        else if (step == 1)
            primitive.AllocVertices(2, kLineList);
        else
            primitive.Free();
        EXPECT_EQ(primitive.revision, 0u) << "step " << step;
    }
}
