#pragma once

#include "DrawState.h"
#include "FixedFunctionShaders.h"

#include <string>

// Turns draw states into OpenGL state: the shader variant and its uniforms, the frame-buffer
// operations, the texture stages and the vertex array. Remembers what it set, so unchanged
// states cost no calls.
class GlPipeline
{
public:
    bool Create();
    void Destroy();
    const std::string& GetError() const { return error_; }

    // Sets everything a draw in this state needs; false when its shader can't be made (the
    // draw is skipped). With a record base (>= 0) the transforms and lighting come from the
    // records the vertices name, counted from that texel, and the state gives the rest.
    bool Apply(const DrawState& state, int32_t recordBase = -1);
    // Binds a buffer texture to the records' texture unit.
    void BindBufferTexture(unsigned texture);
    // Makes the vertex array object current.
    void BindVertexArray(unsigned vertexArray);
    // Forgets what is set (after calls that change OpenGL state behind the pipeline's back).
    void Invalidate();
    // Forgets which textures are bound (after textures were deleted, whose names OpenGL
    // may give to new ones).
    void ForgetTextures() { textures_[0] = textures_[1] = 0; }
    // Unbinds the samplers of both texture stages, for drawing that sets texture parameters
    // of its own.
    void UnbindSamplers();

private:
    void BindTextures(qBitmap* const textures[2]);
    void SetStencil(const DrawState& state);
    void SetViewport(const int32_t viewport[4], float depthMin, float depthMax, int32_t screenHeight);
    // World view projection and normal matrix of the state, worked out again only when its
    // matrices changed.
    void UpdateTransforms(const DrawState& state, bool normals);

    FixedFunctionShaders shaders_;
    unsigned whiteTexture_ = 0;
    std::string error_;

    // The matrices last worked out and what they came from.
    float world_[16] = {};
    float view_[16] = {};
    float projection_[16] = {};
    float worldViewProj_[16] = {};
    float normalMatrix_[9] = {};
    bool transformsKnown_ = false;
    bool normalsKnown_ = false;

    // What OpenGL holds now; -1 (or 0 for names) means unknown.
    int blend_ = -1;
    // Not 0: that is GL_ZERO, a factor a material may ask for.
    unsigned blendSource_ = ~0u, blendDestination_ = ~0u;
    int depthTest_ = -1;
    int depthWrite_ = -1;
    int cull_ = -1;
    int cullReversed_ = -1;
    int fillMode_ = -1;
    int stencil_ = -1;
    int stencilFunc_[3] = {-1, -1, -1}; // function, reference, mask
    int stencilOps_[3] = {-1, -1, -1};  // stencil fails, depth fails, both pass
    long long stencilWriteMask_ = -1;
    int32_t viewport_[4] = {-1, -1, -1, -1};
    float depthRange_[2] = {-1.0f, -1.0f};
    unsigned textures_[2] = {0, 0}; // bound to units 0 and 1
    // Sampler objects by GlBitmap::SamplerBits, and which is bound to units 0 and 1.
    static constexpr int kSamplerCount = 8;
    unsigned samplerObjects_[kSamplerCount] = {};
    int samplers_[2] = {-1, -1};
    int activeUnit_ = -1;
};
