#pragma once

#include "driver/DriverApi.h"
#include "driver/VertexFormat.h"

#if defined(TESK_DRIVER_1_31)

#include <cstdint>

//! A driver vertex buffer with an optional 16-bit index buffer, a primitive type and a
//! material, made by qDevice::CreatePrimitive and owned by its creator until Release.
//! The engine reads type and reads and writes material directly; the material is not owned.
class TESK_DRIVER_API qPrimitive
{
public:
    uint8_t type = 0;              //!< kLineList, kTriangleList or kTriangleFan (set by Create)
    qMaterial* material = nullptr; //!< drawn with it; null draws with the current states

    //! Allocates vertexCount vertices of the format and indexCount 16-bit indices (0 means
    //! no indices); replaces anything held. Status >= 0 on success.
    virtual int32_t Create(int32_t primitiveType, int32_t vertexCount, int32_t indexCount, const VertexFormat* format,
                           int32_t flags) = 0;
    //! Frees the primitive; the pointer is dead afterwards.
    virtual void Release() = 0;
    //! The vertex memory (mode 0 reading, 1 or 2 writing) until UnlockVertices; null when none.
    virtual void* LockVertices(int32_t mode) = 0;
    //! Ends a LockVertices.
    virtual void UnlockVertices() = 0;
    //! The index memory until UnlockIndices; null when not indexed.
    virtual uint16_t* LockIndices(int32_t mode) = 0;
    //! Ends a LockIndices.
    virtual void UnlockIndices() = 0;
    //! The vertex count given at creation.
    virtual int32_t GetVertexCount() = 0;
    //! 0 when not indexed.
    virtual int32_t GetIndexCount() = 0;
    //! Writes the format given at creation.
    virtual void GetFormat(VertexFormat* out) = 0;

protected:
    //! Destroyed only by Release.
    virtual ~qPrimitive() = default;
};

#endif
