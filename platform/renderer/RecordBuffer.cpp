/*
 * Gathers one record per draw in memory and sends them to a buffer texture together. Append packs
 * a draw's matrices and lighting into staging_; Upload copies that into stream_, points the
 * texture at the stream's storage if it was replaced, and empties staging_. A record's texel in
 * the texture is what Append returned plus what the following Upload returned.
 */
#include "RecordBuffer.h"

#include "DrawState.h"
#include "GlPipeline.h"
#include "RowMatrix.h"

#include <epoxy/gl.h>

namespace
{
constexpr size_t kTexelFloats = 4;
} // namespace

void RecordBuffer::Create(size_t capacity, size_t largest)
{
    Destroy();
    stream_.Create(GL_TEXTURE_BUFFER, capacity, largest);
    glGenTextures(1, &texture_);
    // The stream counts its storages from 1, so 0 matches none and the first Upload attaches the
    // buffer.
    viewOf_ = 0;
}

void RecordBuffer::Destroy()
{
    stream_.Destroy();
    if (texture_)
        glDeleteTextures(1, &texture_);
    texture_ = 0;
    staging_.clear();
}

void RecordBuffer::Forget()
{
    texture_ = 0;
    staging_.clear();
    // The stream's names went with the context too; it must not delete them in another.
    stream_.Forget();
}

int32_t RecordBuffer::Append(const DrawState& state)
{
    // Records are whole texels, so the division is exact: after one unlit draw (32 floats) the
    // next record starts at texel 8, after one with two lights (76 floats) at texel 19.
    const int32_t first = static_cast<int32_t>(staging_.size() / kTexelFloats);
    float worldViewProj[16];
    state.WorldViewProjection(worldViewProj);
    // Rows of the interface's matrices are the columns of the shaders' ones.
    staging_.insert(staging_.end(), worldViewProj, worldViewProj + 16);
    staging_.insert(staging_.end(), state.world, state.world + 16);
    if (!state.lit)
        return first;
    float normals[9];
    RowMatrix::NormalMatrix(normals, state.world);
    for (int column = 0; column < 3; ++column)
    {
        staging_.insert(staging_.end(), normals + column * 3, normals + column * 3 + 3);
        staging_.push_back(0.0f);
    }
    // The clamped count is both stored in the record and used by the loop, so the number stored
    // matches the lights that follow.
    const int32_t count =
        state.lightCount < 0 ? 0 : (state.lightCount > kMaxDrawLights ? kMaxDrawLights : state.lightCount);
    staging_.insert(staging_.end(), state.ambient, state.ambient + 3);
    staging_.push_back(static_cast<float>(count));
    staging_.insert(staging_.end(), state.materialColor, state.materialColor + 4);
    for (int32_t i = 0; i < count; ++i)
    {
        const DrawLight& light = state.lights[i];
        const float texels[12] = {
            light.color[0],     light.color[1],     light.color[2],     static_cast<float>(light.type),
            light.position[0],  light.position[1],  light.position[2],  light.range,
            light.direction[0], light.direction[1], light.direction[2], 0.0f};
        staging_.insert(staging_.end(), texels, texels + 12);
    }
    return first;
}

int32_t RecordBuffer::Upload(GlPipeline& pipeline)
{
    // Aligned to a texel of 16 bytes, so the offset is a whole index: byte 256 is texel 16.
    const size_t offset = stream_.Put(staging_.data(), staging_.size() * sizeof(float), kTexelFloats * sizeof(float));
    staging_.clear();
    pipeline.BindBufferTexture(texture_);
    // Put may have moved to other storage, which the texture doesn't show yet. glTexBuffer changes
    // the bound texture, so the bind comes first.
    if (viewOf_ != stream_.Storage())
    {
        glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, stream_.GetName());
        viewOf_ = stream_.Storage();
    }
    return static_cast<int32_t>(offset / (kTexelFloats * sizeof(float)));
}
