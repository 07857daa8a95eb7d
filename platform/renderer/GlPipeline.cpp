/*
 * Turns a DrawState into the shader program, uniforms and OpenGL state for one draw. Apply picks
 * the program variant, fills its uniforms, then sends the blend, depth, cull, fill, stencil and
 * texture states. The members remember what was last sent, so a value that has not changed costs
 * no call. That holds only while they match the context: code that changes these states directly
 * must call Invalidate afterwards. Create needs a current context and comes before Apply.
 */
#include "GlPipeline.h"

#include "GlBitmap.h"
#include "RecordBuffer.h"
#include "RowMatrix.h"
#include "VertexLayout.h"

#include <cstring>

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
    // Codes count from one and the table from zero: code 5 reads entry 4, GL_SRC_ALPHA.
    if (code >= 1 && code <= 11)
        return kBlendFactors[code - 1];
    return fallback;
}

// A source of 12 or 13 sets both factors and the destination code is ignored. Otherwise each code
// is looked up alone: 5 and 2 give GL_SRC_ALPHA and GL_ONE, an additive blend, while 12 as a
// destination is out of range and becomes GL_ZERO.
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

// Direct3D's compare codes 1..8: never, less, equal, less or equal, greater, not equal,
// greater or equal, always. Unknown codes always pass.
GLenum StencilCompare(int32_t code)
{
    // Both interfaces put the reference on the left of the comparison, so the codes map straight
    // across: 2 passes where the masked reference is less than the stored value.
    static const GLenum kCompare[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                      GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return code >= 1 && code <= 8 ? kCompare[code - 1] : GL_ALWAYS;
}

// Direct3D's stencil operations 1..8: keep, zero, replace, increment and saturate,
// decrement and saturate, invert, increment, decrement. Unknown codes keep.
GLenum StencilOperation(int32_t code)
{
    // The plain OpenGL names are the saturating ones. At a stored 255, code 4 (GL_INCR) stays at
    // 255, while code 7 (GL_INCR_WRAP) goes to 0.
    static const GLenum kOperation[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                        GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return code >= 1 && code <= 8 ? kOperation[code - 1] : GL_KEEP;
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
    // Built before any other object, so a failure here leaves no texture or samplers behind.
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
    // Wrapping and filtering belong to the samplers, so that bitmaps with the same pixels
    // can share one texture whatever their flags.
    glGenSamplers(kSamplerCount, samplerObjects_);
    // The index is itself the set of sampling flags, so each combination has its own sampler and
    // BindTextures can use a bitmap's bits as the index. Index 0 repeats both ways and reads no
    // mipmaps.
    for (int bits = 0; bits < kSamplerCount; ++bits)
    {
        const GLuint sampler = samplerObjects_[bits];
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S,
                            bits & GlBitmap::kSampleClampAcross ? GL_CLAMP_TO_EDGE : GL_REPEAT);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T,
                            bits & GlBitmap::kSampleClampAlong ? GL_CLAMP_TO_EDGE : GL_REPEAT);
        // A mipmapping filter needs every level to be present, and a texture lacking some would
        // count as incomplete, so it is chosen only for the flag.
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                            bits & GlBitmap::kSampleMipMaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // Direct3D's defaults that differ from OpenGL's.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // With less or equal, geometry drawn again at the same depth passes; OpenGL's default, less,
    // would reject it. Apply does not set the depth function or the front face, so code that
    // changes either must put it back.
    glDepthFunc(GL_LEQUAL);
    SetAbsentComponentDefaults();
    Invalidate();
    return true;
}

void GlPipeline::Destroy()
{
    shaders_.Destroy();
    // The samplers are generated together, so the first name speaks for all of them. Zeroing the
    // names afterwards means a second call deletes nothing.
    if (samplerObjects_[0])
        glDeleteSamplers(kSamplerCount, samplerObjects_);
    for (unsigned& sampler : samplerObjects_)
        sampler = 0;
    if (whiteTexture_)
        glDeleteTextures(1, &whiteTexture_);
    whiteTexture_ = 0;
    Invalidate();
}

// Gives each remembered state a value that no draw asks for, so the next Apply sends it afresh.
// The matrices kept by UpdateTransforms are left alone: they are arithmetic on the draw state,
// which no OpenGL call can put out of date.
void GlPipeline::Invalidate()
{
    blend_ = depthTest_ = depthWrite_ = cull_ = cullReversed_ = fillMode_ = stencil_ = -1;
    for (int i = 0; i < 3; ++i)
        stencilFunc_[i] = stencilOps_[i] = -1;
    stencilWriteMask_ = -1;
    shaders_.Invalidate();
    blendSource_ = blendDestination_ = ~0u;
    for (int32_t& v : viewport_)
        v = -1;
    depthRange_[0] = depthRange_[1] = -1.0f;
    textures_[0] = textures_[1] = 0;
    samplers_[0] = samplers_[1] = -1;
    activeUnit_ = -1;
}

void GlPipeline::BindVertexArray(unsigned vertexArray)
{
    // Always bound: array objects are made and deleted with binds of their own elsewhere, so
    // remembering the last one bound here skipped binds GL needed (a deleted name made again
    // drew with no array object at all).
    glBindVertexArray(vertexArray);
}

// The record texture has a unit of its own, so binding it leaves the two material stages as they
// are. Recording the unit in activeUnit_ makes BindTextures switch back before it binds.
void GlPipeline::BindBufferTexture(unsigned texture)
{
    if (activeUnit_ != RecordBuffer::kUnit)
    {
        glActiveTexture(GL_TEXTURE0 + RecordBuffer::kUnit);
        activeUnit_ = RecordBuffer::kUnit;
    }
    glBindTexture(GL_TEXTURE_BUFFER, texture);
}

// Recomputes the combined matrix only when one of the three inputs differs byte for byte. The
// normal matrix waits until a lit draw needs it: after an unlit draw, a lit one with the same
// matrices finds same true but normalsKnown_ false, and computes just that.
void GlPipeline::UpdateTransforms(const DrawState& state, bool normals)
{
    const bool same = transformsKnown_ && std::memcmp(world_, state.world, sizeof(world_)) == 0 &&
                      std::memcmp(view_, state.view, sizeof(view_)) == 0 &&
                      std::memcmp(projection_, state.projection, sizeof(projection_)) == 0;
    if (!same)
    {
        std::memcpy(world_, state.world, sizeof(world_));
        std::memcpy(view_, state.view, sizeof(view_));
        std::memcpy(projection_, state.projection, sizeof(projection_));
        state.WorldViewProjection(worldViewProj_);
        transformsKnown_ = true;
        normalsKnown_ = false;
    }
    if (normals && !normalsKnown_)
    {
        RowMatrix::NormalMatrix(normalMatrix_, world_);
        normalsKnown_ = true;
    }
}

// Prepares everything but the vertex array and buffers. On false no program was available and none
// of the states below were sent, so the caller must not draw. A negative recordBase means the draw
// takes its matrices and lighting from uniforms instead of records.
bool GlPipeline::Apply(const DrawState& state, int32_t recordBase)
{
    // Vertices already in window pixels need no matrices, so for them a record base is ignored.
    const bool records = recordBase >= 0 && !state.preTransformed;
    uint32_t switches = 0;
    if (state.preTransformed)
        switches |= FixedFunctionShaders::kPreTransformed;
    if (state.lit)
        switches |= FixedFunctionShaders::kLit;
    if (state.fog)
        switches |= FixedFunctionShaders::kFog;
    // Decided by the pointer alone. If that bitmap turns out to have no pixels, BindTextures puts
    // the white texture there, and the stage still has something to sample.
    if (state.textures[1] != nullptr)
        switches |= FixedFunctionShaders::kSecondStage;
    if (state.alphaTest)
        switches |= FixedFunctionShaders::kAlphaTest;
    if (records)
        switches |= FixedFunctionShaders::kRecords;
    // Comes before any uniform is set, because the setters below belong to the program chosen
    // here.
    FixedFunctionShaders::Program* program = shaders_.Use(FixedFunctionShaders::Variant(switches, state.textureOp));
    if (!program)
        return false;

    if (state.preTransformed)
    {
        // Window pixels address the whole surface, whatever the viewport.
        const int32_t whole[4] = {0, 0, state.screenWidth, state.screenHeight};
        SetViewport(whole, 0.0f, 1.0f, state.screenHeight);
        program->SetScreenSize(static_cast<float>(state.screenWidth), static_cast<float>(state.screenHeight));
    }
    else
    {
        SetViewport(state.viewport, state.depthMin, state.depthMax, state.screenHeight);
        // With records only the base is sent; the transform and lighting uniforms are skipped, and
        // UpdateTransforms with them.
        if (records)
            program->SetRecordBase(recordBase);
        else
        {
            UpdateTransforms(state, state.lit);
            program->SetWorldViewProj(worldViewProj_);
            if (state.lit || state.fog)
                program->SetWorld(state.world);
            if (state.lit)
            {
                program->SetNormalMatrix(normalMatrix_);
                program->SetLighting(state.ambient, state.materialColor, state.lights, state.lightCount);
            }
        }
        if (state.fog)
        {
            program->SetView(state.view);
            program->SetFog(state.fogColor, state.fogStart, state.fogEnd);
        }
    }
    // The reference is a byte, while colours in the shader run from 0 to 1: 128 becomes about
    // 0.502.
    if (state.alphaTest)
        program->SetAlphaRef(static_cast<float>(state.alphaRef) / 255.0f);

    const bool blend = state.IsBlended();
    // The remembered value is an int, so the -1 left by Invalidate differs from both false and
    // true and forces the call.
    if (blend_ != static_cast<int>(blend))
    {
        Switch(GL_BLEND, blend);
        blend_ = blend;
    }
    // The factors matter only while blending is on. An opaque draw leaves them alone, and the
    // remembered pair still matches the context when blending returns.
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
    // With the depth test off OpenGL writes no depth either, whatever the mask below says.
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
    // Create made clockwise triangles the front, so GL_BACK drops the counter-clockwise ones and
    // the reversed setting drops the clockwise ones.
    if (cullReversed_ != static_cast<int>(state.cullReversed))
    {
        glCullFace(state.cullReversed ? GL_FRONT : GL_BACK);
        cullReversed_ = state.cullReversed;
    }
    // Only mode 2 draws lines; 3, which the device starts with, and any other value fill.
    if (fillMode_ != state.fillMode)
    {
        glPolygonMode(GL_FRONT_AND_BACK, state.fillMode == 2 ? GL_LINE : GL_FILL);
        fillMode_ = state.fillMode;
    }
    SetStencil(state);
    BindTextures(state.textures);
    return true;
}

void GlPipeline::SetStencil(const DrawState& state)
{
    const StencilState& stencil = state.stencil;
    if (stencil_ != static_cast<int>(stencil.enabled))
    {
        Switch(GL_STENCIL_TEST, stencil.enabled);
        stencil_ = stencil.enabled;
    }
    // While the test is off the other settings are not sent, and their remembered values keep
    // describing the context, so switching it on again sends only what differs.
    if (!stencil.enabled)
        return;
    // Only the buffer's 8 bits take part, so the masks are cut to them.
    const int function[3] = {static_cast<int>(StencilCompare(stencil.compare)), stencil.reference,
                             static_cast<int>(stencil.mask & 0xFFu)};
    // One call carries all three values, so a change in any of them sends them together. Masks of
    // 0x1FF and 0xFF are both cut to 0xFF above and count as the same.
    if (function[0] != stencilFunc_[0] || function[1] != stencilFunc_[1] || function[2] != stencilFunc_[2])
    {
        glStencilFunc(static_cast<GLenum>(function[0]), function[1], static_cast<GLuint>(function[2]));
        for (int i = 0; i < 3; ++i)
            stencilFunc_[i] = function[i];
    }
    const int operations[3] = {static_cast<int>(StencilOperation(stencil.fail)),
                               static_cast<int>(StencilOperation(stencil.depthFail)),
                               static_cast<int>(StencilOperation(stencil.pass))};
    if (operations[0] != stencilOps_[0] || operations[1] != stencilOps_[1] || operations[2] != stencilOps_[2])
    {
        // The order is stencil failed, depth failed, both passed, and operations[] is filled to
        // match.
        glStencilOp(static_cast<GLenum>(operations[0]), static_cast<GLenum>(operations[1]),
                    static_cast<GLenum>(operations[2]));
        for (int i = 0; i < 3; ++i)
            stencilOps_[i] = operations[i];
    }
    // Kept in a signed type wider than the mask, so the -1 that stands for unknown can't equal a
    // real mask of 0 to 255.
    const long long writeMask = stencil.writeMask & 0xFFu;
    if (writeMask != stencilWriteMask_)
    {
        glStencilMask(static_cast<GLuint>(writeMask));
        stencilWriteMask_ = writeMask;
    }
}

void GlPipeline::BindTextures(qBitmap* const textures[2])
{
    // Counts down so that when both stages need a bind, unit 0 is the active one at the end.
    for (int stage = 1; stage >= 0; --stage)
    {
        GlBitmap* texture = static_cast<GlBitmap*>(textures[stage]);
        unsigned name = texture ? texture->ReadyTexture() : whiteTexture_;
        int sampler = texture ? texture->SamplerBits() : 0;
        // A name of 0 means the bitmap must bind itself first, so it enters this branch even when
        // the remembered name is also 0.
        if (!name || name != textures_[stage])
        {
            // The unit is selected before either kind of bind, because a texture is bound to
            // whichever unit is active, also when the bitmap does it itself.
            if (activeUnit_ != stage)
            {
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
                activeUnit_ = stage;
            }
            if (name)
                glBindTexture(GL_TEXTURE_2D, name);
            // A texture with something to upload binds itself; stages without a texture
            // (or with one that has no pixels) sample white.
            else if (!(name = texture->BindTexture()))
            {
                name = whiteTexture_;
                sampler = 0;
                glBindTexture(GL_TEXTURE_2D, name);
            }
            textures_[stage] = name;
        }
        // The white texture looks the same under any sampler, so it uses the plain one, also when
        // it was put in for a bitmap without pixels.
        if (name == whiteTexture_)
            sampler = 0;
        // Checked apart from the texture name: two bitmaps sharing one texture but differing in
        // clamping skip the bind above and still change the sampler here.
        if (sampler != samplers_[stage])
        {
            // The mask keeps the index inside the array, which relies on kSamplerCount being a
            // power of two. The unit is passed directly, so the active unit does not matter.
            glBindSampler(static_cast<GLuint>(stage), samplerObjects_[sampler & (kSamplerCount - 1)]);
            samplers_[stage] = sampler;
        }
    }
}

// A bound sampler overrides the texture's own wrapping and filtering. This lets a draw use the
// texture's settings, and the -1 makes the next BindTextures bind its samplers again.
void GlPipeline::UnbindSamplers()
{
    for (int stage = 0; stage < 2; ++stage)
        glBindSampler(static_cast<GLuint>(stage), 0);
    samplers_[0] = samplers_[1] = -1;
}

// Takes the rectangle with its origin at the top left. On a surface 600 high, a viewport at row
// 100 with height 200 starts 600 - 100 - 200 = 300 rows from the bottom. The depth range is
// remembered separately, so changing it alone does not send the rectangle again.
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
