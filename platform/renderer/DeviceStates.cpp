#include "GlDevice.h"

#include <cmath>
#include <cstring>

namespace
{
// Red, green and blue of an ARGB word as 0..1, and alpha after them when out has room for it.
template <size_t N> void ColorToFloats(ARGB color, float (&out)[N])
{
    static_assert(N == 3 || N == 4);
    out[0] = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(color & 0xFF) / 255.0f;
    if constexpr (N == 4)
        out[3] = static_cast<float>((color >> 24) & 0xFF) / 255.0f;
}
} // namespace

void GlDevice::MakeDrawState(DrawState* state, const qMaterial* material, bool preTransformed) const
{
    state->preTransformed = preTransformed;
    std::memcpy(state->world, world_, sizeof(world_));
    std::memcpy(state->view, view_, sizeof(view_));
    std::memcpy(state->projection, projection_, sizeof(projection_));
    std::memcpy(state->viewport, viewport_, sizeof(viewport_));
    state->depthMin = depthMin_;
    state->depthMax = depthMax_;
    state->screenWidth = screenWidth_ > 0 ? screenWidth_ : 1;
    state->screenHeight = screenHeight_ > 0 ? screenHeight_ : 1;
    // 2D overlays lie over the scene whatever depth they give.
    state->depthTest = depthTest_ && !DrawingOverlay();
    state->depthWrite = depthWrite_ && !DrawingOverlay();
    state->fillMode = fillMode_;
    state->alphaRef = alphaRef_ < 0 ? 0 : (alphaRef_ > 255 ? 255 : alphaRef_);

    // A draw without a material of its own uses the current one and the stage textures.
    const qMaterial& m = material ? *material : currentMaterial_;
    state->srcBlend = alphaBlend_ ? m.srcBlend : 2;
    state->dstBlend = alphaBlend_ ? m.dstBlend : 1;
    state->textureOp = m.texOp;
    state->cull = (m.flags & kMaterialTwoSided) == 0;
    state->cullReversed = (m.flags & kMaterialCullReversed) != 0;
    state->alphaTest = (m.flags & kMaterialAlphaTest) != 0;
    state->textures[0] = material ? material->texture : stageTextures_[0];
    state->textures[1] = material ? material->texture2 : stageTextures_[1];

    // Window-pixel vertices carry their final colour: neither lit nor fogged.
    state->lit = lighting_ && m.lighting != 0 && !preTransformed;
    if (state->lit)
    {
        ColorToFloats(ambient_, state->ambient);
        ColorToFloats(m.color, state->materialColor);
        state->lightCount = lights_->Collect(state->lights, kMaxDrawLights, view_);
    }
    state->fog = fog_ && !preTransformed;
    if (state->fog)
    {
        ColorToFloats(fogColor_, state->fogColor);
        state->fogStart = fogStart_;
        state->fogEnd = fogEnd_;
    }
    state->stencil = stencil_;
}

void GlDevice::SetMaterial(qMaterial* material, int32_t flag)
{
    (void)flag;
    // The settings are copied, so the caller may delete the material afterwards.
    currentMaterial_ = material ? *material : qMaterial();
    stageTextures_[0] = material ? material->texture : nullptr;
    stageTextures_[1] = material ? material->texture2 : nullptr;
}

void GlDevice::SetTexture(qBitmap* texture, int32_t stage)
{
    if (stage >= 0 && stage < 2)
        stageTextures_[stage] = texture;
}

void GlDevice::SetDepthTest(bool on)
{
    depthTest_ = on;
}

void GlDevice::SetLighting(bool on)
{
    lighting_ = on;
}

void GlDevice::SetDepthWrite(bool on)
{
    depthWrite_ = on;
}

void GlDevice::SetBackgroundColor(ARGB color)
{
    background_ = color;
}

int32_t GlDevice::GetStencilBits()
{
    return context_.GetStencilBits();
}

void GlDevice::SetStencilEnable(bool on)
{
    stencil_.enabled = on;
}

void GlDevice::SetStencilFunc(int32_t compare)
{
    stencil_.compare = compare;
}

void GlDevice::SetStencilRef(int32_t value)
{
    stencil_.reference = value;
}

void GlDevice::SetStencilMask(uint32_t mask)
{
    stencil_.mask = mask;
}

void GlDevice::SetStencilWriteMask(uint32_t mask)
{
    stencil_.writeMask = mask;
}

void GlDevice::SetStencilFail(int32_t operation)
{
    stencil_.fail = operation;
}

void GlDevice::SetStencilZFail(int32_t operation)
{
    stencil_.depthFail = operation;
}

void GlDevice::SetStencilPass(int32_t operation)
{
    stencil_.pass = operation;
}

void GlDevice::SetAmbientColor(ARGB color)
{
    ambient_ = color;
}

void GlDevice::GetAmbientColor(ARGB* out)
{
    if (out)
        *out = ambient_;
}

void GlDevice::SetFogEnable(bool on)
{
    fog_ = on;
}

bool GlDevice::GetFogEnable()
{
    return fog_;
}

void GlDevice::SetFogColor(ARGB color)
{
    fogColor_ = color;
}

// A distance that is not a number would turn every fogged pixel into one; it is ignored.
void GlDevice::SetFogStart(float distance)
{
    if (std::isfinite(distance))
        fogStart_ = distance;
}

void GlDevice::SetFogEnd(float distance)
{
    if (std::isfinite(distance))
        fogEnd_ = distance;
}

void GlDevice::SetAlphaRef(int32_t value)
{
    alphaRef_ = value;
}

int32_t GlDevice::GetAlphaRef()
{
    return alphaRef_;
}

// OpenGL clips whatever the switch says; drawing wholly inside the view looks the same either way.
void GlDevice::SetClipping(bool on)
{
    clipping_ = on;
}

bool GlDevice::GetClipping()
{
    return clipping_;
}

#if defined(TESK_DRIVER_1_31)
void GlDevice::SetFillMode(int32_t mode)
{
    fillMode_ = mode;
}
#else
void GlDevice::SetAlphaBlend(bool on)
{
    alphaBlend_ = on;
}
#endif
