#pragma once

#include "ShaderProgram.h"

#include <cstdint>
#include <string>
#include <vector>

class StreamBuffer;

// Text in one font: the printable ASCII glyphs are baked once into a coverage texture,
// text is queued during the frame as quads in window pixels, and the queue is drawn over
// everything else when the frame ends. Light text with a dark shadow one pixel down and
// to the right, so it reads on any background.
class TextRenderer
{
public:
    TextRenderer() = default;
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Reads a TrueType font and bakes its glyphs at the pixel height. No GL needed.
    // False with GetError() explaining.
    bool LoadFont(const char* path, float pixelHeight);
    bool HasFont() const { return !glyphs_.empty(); }
    const std::string& GetError() const { return error_; }

    // Makes the texture and the program on the current context (once a font is loaded).
    bool Create();
    // Frees them; the baked font stays for the next context.
    void Destroy();
    bool IsCreated() const { return texture_ != 0; }

    // Queues the text with the top-left corner of its first line at pixel (x, y); a line
    // end starts a new line. Characters the font was not baked with are left out.
    void Add(int32_t x, int32_t y, const char* text);
    bool IsEmpty() const { return vertices_.empty(); }
    // Draws what was queued onto the surface and empties the queue. Leaves the program,
    // blending, depth, stencil, culling, polygon mode, viewport, texture unit 0 and the
    // vertex attributes changed.
    void Flush(StreamBuffer& stream, int32_t screenWidth, int32_t screenHeight);
    // Forgets what was queued.
    void Clear() { vertices_.clear(); }

private:
    struct Glyph
    {
        float u0, v0, u1, v1; // in the texture, 0..1
        float x0, y0, x1, y1; // quad corners relative to the pen on the baseline
        float advance;
    };
    struct Vertex
    {
        float x, y;
        float u, v;
        float shade; // 0 shadow, 1 text
    };

    void AddLine(float x, float baseline, const char* begin, const char* end, float shade);

    std::string error_;
    std::vector<Glyph> glyphs_; // characters 32..126
    std::vector<unsigned char> atlas_;
    int atlasWidth_ = 0;
    int atlasHeight_ = 0;
    float ascent_ = 0.0f;
    float lineHeight_ = 0.0f;

    ShaderProgram program_;
    int screenSizeAt_ = -1;
    unsigned texture_ = 0;
    std::vector<Vertex> vertices_;
};
