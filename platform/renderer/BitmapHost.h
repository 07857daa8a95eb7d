#pragma once

#include "SharedTextures.h"

#include <functional>
#include <memory>

class GlBitmap;

// What a device shares with the bitmaps it made: which OpenGL context is current (bitmaps
// outlive contexts, and a texture goes with the context it was made on), the size of the
// drawing surface, whether a frame is being drawn, and the back buffer. Between frames the
// back buffer reads and writes a copy of the last frame, taken just before it was shown,
// because what the window system leaves in the real back buffer after a swap is undefined.
class BitmapHost
{
public:
    BitmapHost() = default;
    ~BitmapHost();
    BitmapHost(const BitmapHost&) = delete;
    BitmapHost& operator=(const BitmapHost&) = delete;

    // Called by the device.
    void ContextMade(int width, int height); //!< the new context is current
    void ContextLost();                      //!< the context is still current
    void SetSurfaceSize(int width, int height);
    void BeginFrame();
    void EndFrame(); //!< before the frame is shown

    //! Non-zero while a context is current; another number for every new context.
    unsigned Context() const { return context_; }
    int SurfaceWidth() const { return width_; }
    int SurfaceHeight() const { return height_; }
    bool InFrame() const { return inFrame_; }
    //! Counts the textures deleted: a name seen bound before may have gone to another texture since.
    void TextureDeleted() { ++texturesDeleted_; }
    unsigned TexturesDeleted() const { return texturesDeleted_; }
    //! What the device does before the frame's pixels are read or written: draws it holds
    //! back go out first.
    void SetBeforeFrameAccess(std::function<void()> before) { beforeFrameAccess_ = std::move(before); }
    void BeforeFrameAccess() const
    {
        if (inFrame_ && beforeFrameAccess_)
            beforeFrameAccess_();
    }
    //! The textures of the current context, shared by bitmaps with the same pixels.
    SharedTextures& Textures() { return textures_; }
    //! Whether textures of the 4x4 block formats can be uploaded as they are.
    bool HasBlockCompression() const { return blockCompression_; }

    //! The back buffer as a bitmap, made on first use and kept by the host.
    GlBitmap* BackBuffer();
    //! The framebuffer that back buffer pixels are read from and written to now: 0 (the
    //! window's) during a frame, else the copy of the last frame when there is one.
    unsigned FrameBuffer() const { return inFrame_ ? 0 : keptFrame_; }

private:
    void DeleteKeptFrame();

    unsigned context_ = 0;
    unsigned contextsMade_ = 0;
    unsigned texturesDeleted_ = 0;
    SharedTextures textures_;
    std::function<void()> beforeFrameAccess_;
    int width_ = 0;
    int height_ = 0;
    bool inFrame_ = false;
    bool blockCompression_ = false;
    GlBitmap* backBuffer_ = nullptr;
    unsigned keptFrame_ = 0;
    unsigned keptColour_ = 0;
    int keptWidth_ = 0;
    int keptHeight_ = 0;
};
