/*
 * Draws lines of ASCII text, each with a shadow, from a texture of glyphs baked out of a TrueType
 * font. LoadFont works in memory only and fills atlas_ and glyphs_; Create then makes the program
 * and texture on the current context. Add queues triangles in vertices_ without calling GL, and
 * Flush draws them all in one call. Create empties the queue, so text is added after it.
 */
#include "TextRenderer.h"

#include "StreamBuffer.h"

#include <cmath>
#include <epoxy/gl.h>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace
{
constexpr int kFirstChar = 32;
// Codes 32 to 126; a glyph's index is its code less 32, so 'A' (65) is glyph 33.
constexpr int kCharCount = 95; // printable ASCII
constexpr int kAtlasWidth = 512;
constexpr int kAtlasHeight = 256;

// No version line, since ShaderProgram::Build puts one in front. Input names come from its
// attribute list, so the shade travels as aDiffuse. On a screen 800 wide, x = 400 maps to 0; y = 0
// maps to 1, the top edge.
const char* const kVertexSource = R"(
in vec2 aPosition; // window pixels, y down
in vec2 aTexCoord0;
in float aDiffuse; // shade
uniform vec2 uScreenSize;
out vec2 vTexCoord;
out float vShade;
void main()
{
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
    vTexCoord = aTexCoord0;
    vShade = aDiffuse;
}
)";

// The atlas has one channel, the glyph's coverage, which becomes alpha; the shade gives the grey.
const char* const kFragmentSource = R"(
in vec2 vTexCoord;
in float vShade;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main()
{
    fragColor = vec4(vec3(vShade), texture(uGlyphs, vTexCoord).r);
}
)";
} // namespace

TextRenderer::~TextRenderer()
{
    // GL objects belong to the context; the owner calls Destroy while it is current.
}

bool TextRenderer::LoadFont(const char* path, float pixelHeight)
{
    // Emptied first and refilled only after the last check, so a failed load leaves no glyphs of
    // an earlier font.
    glyphs_.clear();
    std::ifstream file(path ? path : "", std::ios::binary);
    if (!file.is_open())
    {
        error_ = std::string("can't open ") + (path ? path : "(no font)");
        return false;
    }
    // The extra parentheses keep this from being read as a function declaration.
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    // Finds the first font of a collection, or the only one of a plain file. An empty file has no
    // bytes to look at and is turned away here.
    const int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font, data.data(), offset))
    {
        error_ = std::string("no TrueType font in ") + (path ? path : "(no font)");
        return false;
    }
    atlas_.assign(static_cast<size_t>(kAtlasWidth) * kAtlasHeight, 0);
    stbtt_bakedchar baked[kCharCount];
    // The result is positive only when every glyph fitted; zero or a negative number means some
    // were left out.
    if (stbtt_BakeFontBitmap(data.data(), offset, pixelHeight, atlas_.data(), kAtlasWidth, kAtlasHeight, kFirstChar,
                             kCharCount, baked) <= 0)
    {
        error_ = "the glyphs do not fit the texture";
        return false;
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
    // Whole pixels, so baselines fall on pixel rows. The font's descent is normally negative, so
    // subtracting it adds to the line height: 1500, -500 and no gap at a scale of 0.01 give 20.
    ascent_ = std::round(static_cast<float>(ascent) * scale);
    lineHeight_ = std::round(static_cast<float>(ascent - descent + lineGap) * scale);
    atlasWidth_ = kAtlasWidth;
    atlasHeight_ = kAtlasHeight;
    for (const stbtt_bakedchar& c : baked)
    {
        Glyph g;
        // Texture coordinates are fractions of the atlas: a left edge at pixel 128 of 512 is 0.25.
        g.u0 = static_cast<float>(c.x0) / kAtlasWidth;
        g.v0 = static_cast<float>(c.y0) / kAtlasHeight;
        g.u1 = static_cast<float>(c.x1) / kAtlasWidth;
        g.v1 = static_cast<float>(c.y1) / kAtlasHeight;
        // Offsets from the pen and the baseline with y down, so the top of a letter is usually
        // negative.
        g.x0 = c.xoff;
        g.y0 = c.yoff;
        g.x1 = c.xoff + static_cast<float>(c.x1 - c.x0);
        g.y1 = c.yoff + static_cast<float>(c.y1 - c.y0);
        g.advance = c.xadvance;
        glyphs_.push_back(g);
    }
    error_.clear();
    return true;
}

bool TextRenderer::Create()
{
    Destroy();
    if (!HasFont())
        return false;
    if (!program_.Build(kVertexSource, kFragmentSource, ""))
    {
        error_ = program_.GetError();
        return false;
    }
    screenSizeAt_ = program_.GetUniform("uScreenSize");
    // glUniform1i sets the program in use, hence the bind around it. Flush binds the atlas to the
    // same unit 0.
    glUseProgram(program_.GetName());
    glUniform1i(program_.GetUniform("uGlyphs"), 0);
    glUseProgram(0);

    GLint unpack = 4;
    // The rows of atlas_ have no padding, which an alignment of 1 states for any width. The
    // caller's setting is put back after the upload.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glActiveTexture(GL_TEXTURE0);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasWidth_, atlasHeight_, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.data());
    // The default minifying filter needs mipmaps, and only level 0 exists. Nearest also keeps
    // glyphs sharp, as they are drawn one texel to a pixel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
    return true;
}

// Leaves the glyphs and atlas_ alone, so Create can run again without loading the font.
void TextRenderer::Destroy()
{
    program_.Destroy();
    if (texture_)
        glDeleteTextures(1, &texture_);
    texture_ = 0;
    vertices_.clear();
}

void TextRenderer::Add(int32_t x, int32_t y, const char* text)
{
    if (!HasFont() || !text)
        return;
    // Shadows first, so every line's text lies over every shadow.
    for (float shade : {0.0f, 1.0f})
    {
        // The shadow is black and lies one pixel right and down. With y = 10 and an ascent of 12,
        // the text's baseline is 22 and the shadow's 23.
        const float offset = shade == 0.0f ? 1.0f : 0.0f;
        float baseline = static_cast<float>(y) + ascent_ + offset;
        const char* line = text;
        while (true)
        {
            const char* end = line;
            while (*end && *end != '\n')
                ++end;
            AddLine(static_cast<float>(x) + offset, baseline, line, end, shade);
            // The last line ends at the terminator. An empty line adds no glyphs but still moves
            // the baseline down.
            if (!*end)
                break;
            line = end + 1;
            baseline += lineHeight_;
        }
    }
}

void TextRenderer::AddLine(float x, float baseline, const char* begin, const char* end, float shade)
{
    float pen = x;
    for (const char* c = begin; c != end; ++c)
    {
        // Unsigned, so bytes above 127 don't turn negative. Characters outside the atlas are
        // skipped without moving the pen.
        const int code = static_cast<unsigned char>(*c);
        if (code < kFirstChar || code >= kFirstChar + kCharCount)
            continue;
        const Glyph& g = glyphs_[static_cast<size_t>(code - kFirstChar)];
        // Only the corner is rounded; the pen keeps its fraction, so rounding errors don't add up
        // along a line. The size is a whole number of pixels, so the quad maps texel to pixel.
        const float x0 = std::round(pen + g.x0), y0 = std::round(baseline + g.y0);
        const float x1 = x0 + (g.x1 - g.x0), y1 = y0 + (g.y1 - g.y0);
        // Advanced before the test for blanks, so a space still takes up its width.
        pen += g.advance;
        if (g.x1 <= g.x0 || g.y1 <= g.y0)
            continue; // a blank
        const Vertex corners[4] = {{x0, y0, g.u0, g.v0, shade},
                                   {x1, y0, g.u1, g.v0, shade},
                                   {x1, y1, g.u1, g.v1, shade},
                                   {x0, y1, g.u0, g.v1, shade}};
        // Two triangles share the diagonal from corner 0 to corner 2, which makes six vertices a
        // glyph.
        for (int k : {0, 1, 2, 0, 2, 3})
            vertices_.push_back(corners[k]);
    }
}

void TextRenderer::Flush(StreamBuffer& stream, int32_t screenWidth, int32_t screenHeight)
{
    if (vertices_.empty() || !texture_ || screenWidth <= 0 || screenHeight <= 0)
    {
        Clear();
        return;
    }
    // The state set from here on is not put back, so later draws must set their own program,
    // blending, depth, culling and viewport.
    glUseProgram(program_.GetName());
    glUniform2f(screenSizeAt_, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glViewport(0, 0, screenWidth, screenHeight);

    // The stream must have been created for GL_ARRAY_BUFFER: Put then leaves it bound, and the
    // attribute pointers below refer to the bound buffer.
    const size_t base = stream.Put(vertices_.data(), vertices_.size() * sizeof(Vertex));
    // Slots left enabled by an earlier draw would still be read from their old buffers, so all are
    // switched off before the three used here are enabled.
    for (GLuint slot = 0; slot < ShaderProgram::kAttributeCount; ++slot)
        glDisableVertexAttribArray(slot);
    // With a buffer bound, GL takes the pointer as a byte offset into it, so base moves each field
    // to where Put wrote the vertices.
    const auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    glEnableVertexAttribArray(ShaderProgram::kPosition);
    glVertexAttribPointer(ShaderProgram::kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
    glEnableVertexAttribArray(ShaderProgram::kTexCoord0);
    glVertexAttribPointer(ShaderProgram::kTexCoord0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u)));
    glEnableVertexAttribArray(ShaderProgram::kDiffuse);
    glVertexAttribPointer(ShaderProgram::kDiffuse, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, shade)));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    Clear();
}
