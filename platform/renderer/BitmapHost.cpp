/*
 * Numbers the OpenGL contexts and keeps a copy of the last frame, so that the back buffer has
 * defined pixels between frames. EndFrame blits the window's framebuffer into one of its own, made
 * when first needed and again after a resize. ContextLost deletes that copy and so needs the
 * context still current.
 */
#include "BitmapHost.h"

#include "GlBitmap.h"

#include <epoxy/gl.h>

BitmapHost::~BitmapHost()
{
    delete backBuffer_;
}

void BitmapHost::ContextMade(int width, int height)
{
    // The count is not reset when a context goes: the first is 1, the one after a loss 2, and 0
    // stays free for "none".
    context_ = ++contextsMade_;
    width_ = width;
    height_ = height;
    inFrame_ = false;
    blockCompression_ = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
}

void BitmapHost::ContextLost()
{
    if (!context_)
        return;
    // Before context_ is cleared, since DeleteKeptFrame makes its OpenGL calls only while that is
    // non-zero.
    DeleteKeptFrame();
    textures_.Forget();
    context_ = 0;
    inFrame_ = false;
}

void BitmapHost::SetSurfaceSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

void BitmapHost::BeginFrame()
{
    inFrame_ = true;
}

void BitmapHost::EndFrame()
{
    inFrame_ = false;
    // Kept from the first frame on: the back buffer may be asked for first between frames,
    // when what the window system leaves in the real one is no longer the frame drawn.
    if (!context_ || width_ <= 0 || height_ <= 0)
        return;
    // Renderbuffer storage has a fixed size. Going from 800x600 to 1024x768 zeroes keptFrame_
    // here, so the block below makes a new one.
    if (keptWidth_ != width_ || keptHeight_ != height_)
        DeleteKeptFrame();
    GLint readFramebuffer = 0, drawFramebuffer = 0, renderbuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    if (!keptFrame_)
    {
        glGenRenderbuffers(1, &keptColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, keptColour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
        glGenFramebuffers(1, &keptFrame_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, keptFrame_);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, keptColour_);
        keptWidth_ = width_;
        keptHeight_ = height_;
    }
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLboolean colourMask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    // The scissor test clips blits too: left on, it would let only part of the frame into the
    // copy.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, keptFrame_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer));
    glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
}

GlBitmap* BitmapHost::BackBuffer()
{
    // The pointer made from an empty shared_ptr refers to the host without owning it. The host
    // deletes this bitmap itself, so a counted reference back would be a cycle.
    if (!backBuffer_)
        backBuffer_ =
            new GlBitmap(GlBitmap::Kind::BackBuffer, std::shared_ptr<BitmapHost>(std::shared_ptr<BitmapHost>(), this));
    return backBuffer_;
}

void BitmapHost::DeleteKeptFrame()
{
    // With no context there is nothing to delete from, and only the fields are reset.
    if (context_)
    {
        if (keptFrame_)
            glDeleteFramebuffers(1, &keptFrame_);
        if (keptColour_)
            glDeleteRenderbuffers(1, &keptColour_);
    }
    keptFrame_ = keptColour_ = 0;
    keptWidth_ = keptHeight_ = 0;
}
