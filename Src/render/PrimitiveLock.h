#pragma once

// What a mesh keeps per group of faces, and one way to reach its arrays in either build:
// the editor's interface has driver primitives that are locked around every access, the
// game's keeps the arrays in engine-side records.

#include "driver/qDevice.h"

#include <cstdint>

#if defined(TESK_DRIVER_1_31)
//! A mesh's primitive in this build: a driver primitive.
using RenderPrimitive = qPrimitive;
#else
//! A mesh's primitive in this build: the engine-side record.
using RenderPrimitive = MeshPrimitive;
#endif

//! Lock modes of qPrimitive::LockVertices and LockIndices.
constexpr int32_t kLockRead = 0;
constexpr int32_t kLockFill = 1;
constexpr int32_t kLockEdit = 2;

//! The vertices (as MeshVertex records) and, when asked for, the 16-bit indices of one
//! primitive, locked for the life of this object. In the game's build, a lock for writing
//! on a record the driver may keep a copy of gives it a new revision when it ends. A null
//! primitive, or one whose vertices are not 44-byte records, shows no vertices, so nothing
//! reads past its buffer.
class PrimitiveLock
{
public:
    PrimitiveLock(RenderPrimitive* primitive, int32_t mode, bool withIndices);
    ~PrimitiveLock();
    PrimitiveLock(const PrimitiveLock&) = delete;
    PrimitiveLock& operator=(const PrimitiveLock&) = delete;
    PrimitiveLock(PrimitiveLock&& other) noexcept;
    PrimitiveLock& operator=(PrimitiveLock&&) = delete;

    MeshVertex* vertices = nullptr;
    int32_t vertexCount = 0;
    //! Null and 0 when the primitive has no indices or they were not asked for.
    uint16_t* indices = nullptr;
    int32_t indexCount = 0;

private:
    RenderPrimitive* primitive_ = nullptr;
    [[maybe_unused]] bool writes_ = false; // the game build's locks for writing
    bool verticesLocked_ = false;
    bool indicesLocked_ = false;
};
