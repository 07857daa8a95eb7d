#pragma once

#include "DrawState.h"
#include "FixedFunctionShaders.h"

#include <string>

// Turns draw states into OpenGL state: the shaders, the frame-buffer operations and the
// texture stages. Remembers what it set, so unchanged states cost no calls.
class GlPipeline
{
public:
    bool Create();
    void Destroy();
    const std::string& GetError() const { return error_; }

    // Sets everything a draw in this state needs.
    void Apply(const DrawState& state);
    // Forgets what is set (after calls that change OpenGL state behind the pipeline's back).
    void Invalidate();

private:
    void BindTextures(qBitmap* const textures[2]);
    void SetStencil(const DrawState& state);
    void SetViewport(const int32_t viewport[4], float depthMin, float depthMax, int32_t screenHeight);

    FixedFunctionShaders shaders_;
    unsigned whiteTexture_ = 0;
    std::string error_;

    // What OpenGL holds now; -1 means unknown.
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
};
