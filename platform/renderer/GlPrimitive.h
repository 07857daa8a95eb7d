#pragma once

#include "BitmapHost.h"
#include "InstanceQueue.h"
#include "driver/qPrimitive.h"

#if defined(TESK_DRIVER_1_31)

#include <memory>
#include <vector>

// A vertex buffer with optional 16-bit indices. The engine's copy in memory is the
// master (effects and ray tests lock it); buffer objects and a vertex array object follow
// it when it changed, made again from it on a new context.
class GlPrimitive final : public qPrimitive, public ResidentGeometry
{
public:
    // The host tells which context is current; buffer objects go with the context they
    // were made on.
    explicit GlPrimitive(std::shared_ptr<const BitmapHost> host) : host_(std::move(host)) {}

    int32_t Create(int32_t primitiveType, int32_t vertexCount, int32_t indexCount, const VertexFormat* format,
                   int32_t flags) override;
    void Release() override;
    void* LockVertices(int32_t mode) override;
    void UnlockVertices() override;
    uint16_t* LockIndices(int32_t mode) override;
    void UnlockIndices() override;
    int32_t GetVertexCount() override { return vertexCount_; }
    int32_t GetIndexCount() override { return indexCount_; }
    void GetFormat(VertexFormat* out) override;

    // For drawing: the memory copy, and buffer objects brought up to date with it.
    const VertexFormat& Format() const { return format_; }
    const uint8_t* Vertices() const { return vertices_.data(); }
    const uint16_t* Indices() const { return indexCount_ > 0 ? indices_.data() : nullptr; }
    // Whether every index names a vertex.
    bool IndicesValid() const { return indicesValid_; }
    // The vertex array object that draws the primitive on the current context, with the
    // buffers brought up to date; 0 without a context. May leave it bound.
    unsigned VertexArray() override;
    unsigned CurrentVertexArray() const override
    {
        return bufferContext_ && bufferContext_ == host_->Context() ? vertexArray_ : 0;
    }

private:
    ~GlPrimitive() override;
    void DeleteBuffers();
    void CheckIndices();

    std::shared_ptr<const BitmapHost> host_;
    VertexFormat format_;
    int32_t vertexCount_ = 0;
    int32_t indexCount_ = 0;
    std::vector<uint8_t> vertices_;
    std::vector<uint16_t> indices_;
    bool indicesValid_ = true;
    bool verticesChanged_ = true;
    bool indicesChanged_ = true;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned vertexArray_ = 0;
    unsigned bufferContext_ = 0; // the context the objects above were made on
};

#endif
