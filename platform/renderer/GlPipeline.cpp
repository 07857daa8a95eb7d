#include "GlPipeline.h"

#include "GlBitmap.h"

#include <epoxy/gl.h>

namespace
{
// Direct3D's blend codes 1..11 in order; 12 and 13 name a source and destination pair.
const GLenum kBlendFactors[] = {GL_ZERO,
                                GL_ONE,
                                GL_SRC_COLOR,
                                GL_ONE_MINUS_SRC_COLOR,
                                GL_SRC_ALPHA,
                                GL_ONE_MINUS_SRC_ALPHA,
                                GL_DST_ALPHA,
                                GL_ONE_MINUS_DST_ALPHA,
                                GL_DST_COLOR,
                                GL_ONE_MINUS_DST_COLOR,
                                GL_SRC_ALPHA_SATURATE};

// Codes a file may carry that mean nothing draw as if absent: source one, destination zero.
GLenum BlendFactor(int32_t code, GLenum fallback)
{
    if (code >= 1 && code <= 11)
        return kBlendFactors[code - 1];
    return fallback;
}

void BlendFactors(int32_t source, int32_t destination, GLenum* glSource, GLenum* glDestination)
{
    if (source == 12)
    {
        *glSource = GL_SRC_ALPHA;
        *glDestination = GL_ONE_MINUS_SRC_ALPHA;
        return;
    }
    if (source == 13)
    {
        *glSource = GL_ONE_MINUS_SRC_ALPHA;
        *glDestination = GL_SRC_ALPHA;
        return;
    }
    *glSource = BlendFactor(source, GL_ONE);
    *glDestination = BlendFactor(destination, GL_ZERO);
}

void Switch(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}
} // namespace

bool GlPipeline::Create()
{
    if (!shaders_.Build())
    {
        error_ = shaders_.GetError();
        return false;
    }
    // Stands in for absent textures: modulating by it leaves the colour alone.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Direct3D's defaults that differ from OpenGL's.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
    Invalidate();
    return true;
}

void GlPipeline::Destroy()
{
    shaders_.Destroy();
    if (whiteTexture_)
        glDeleteTextures(1, &whiteTexture_);
    whiteTexture_ = 0;
}

void GlPipeline::Invalidate()
{
    blend_ = depthTest_ = depthWrite_ = cull_ = fillMode_ = -1;
    blendSource_ = blendDestination_ = 0;
    for (int32_t& v : viewport_)
        v = -1;
    depthRange_[0] = depthRange_[1] = -1.0f;
}

void GlPipeline::Apply(const DrawState& state)
{
    FixedFunctionShaders::Inputs inputs;
    float worldViewProj[16];
    if (state.preTransformed)
    {
        // Window pixels address the whole surface, whatever the viewport.
        const int32_t whole[4] = {0, 0, state.screenWidth, state.screenHeight};
        SetViewport(whole, 0.0f, 1.0f, state.screenHeight);
    }
    else
    {
        state.WorldViewProjection(worldViewProj);
        inputs.worldViewProj = worldViewProj;
        SetViewport(state.viewport, state.depthMin, state.depthMax, state.screenHeight);
    }
    inputs.screenWidth = static_cast<float>(state.screenWidth);
    inputs.screenHeight = static_cast<float>(state.screenHeight);
    inputs.textureOp = state.textureOp;
    inputs.alphaTest = state.alphaTest;
    inputs.alphaRef = static_cast<float>(state.alphaRef) / 255.0f;
    shaders_.Use(state.preTransformed ? FixedFunctionShaders::kPreTransformed : FixedFunctionShaders::kTransformed,
                 inputs);

    const bool blend = state.IsBlended();
    if (blend_ != static_cast<int>(blend))
    {
        Switch(GL_BLEND, blend);
        blend_ = blend;
    }
    if (blend)
    {
        GLenum source, destination;
        BlendFactors(state.srcBlend, state.dstBlend, &source, &destination);
        if (source != blendSource_ || destination != blendDestination_)
        {
            glBlendFunc(source, destination);
            blendSource_ = source;
            blendDestination_ = destination;
        }
    }
    if (depthTest_ != static_cast<int>(state.depthTest))
    {
        Switch(GL_DEPTH_TEST, state.depthTest);
        depthTest_ = state.depthTest;
    }
    if (depthWrite_ != static_cast<int>(state.depthWrite))
    {
        glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
        depthWrite_ = state.depthWrite;
    }
    // Window-pixel quads are drawn whichever way they are wound.
    const bool cull = state.cull && !state.preTransformed;
    if (cull_ != static_cast<int>(cull))
    {
        Switch(GL_CULL_FACE, cull);
        cull_ = cull;
    }
    if (fillMode_ != state.fillMode)
    {
        glPolygonMode(GL_FRONT_AND_BACK, state.fillMode == 2 ? GL_LINE : GL_FILL);
        fillMode_ = state.fillMode;
    }
    BindTextures(state.textures);
}

void GlPipeline::BindTextures(qBitmap* const textures[2])
{
    for (int stage = 1; stage >= 0; --stage)
    {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
        // Stages without a texture (or with one that has no pixels) sample white.
        if (!textures[stage] || !static_cast<GlBitmap*>(textures[stage])->BindTexture())
            glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    }
}

void GlPipeline::SetViewport(const int32_t viewport[4], float depthMin, float depthMax, int32_t screenHeight)
{
    if (viewport[0] != viewport_[0] || viewport[1] != viewport_[1] || viewport[2] != viewport_[2] ||
        viewport[3] != viewport_[3])
    {
        // The interface counts rows from the top, OpenGL from the bottom.
        glViewport(viewport[0], screenHeight - viewport[1] - viewport[3], viewport[2], viewport[3]);
        for (int i = 0; i < 4; ++i)
            viewport_[i] = viewport[i];
    }
    if (depthMin != depthRange_[0] || depthMax != depthRange_[1])
    {
        glDepthRange(depthMin, depthMax);
        depthRange_[0] = depthMin;
        depthRange_[1] = depthMax;
    }
}
