#include "GlDevice.h"

#include <cstdarg>
#include <cstdio>

namespace
{
const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
// Lines of text the engine places 14 pixels apart.
constexpr float kFontPixels = 13.0f;
} // namespace

#if defined(TESK_DRIVER_1_31)
void GlDevice::DrawText(int32_t x, int32_t y, const char* format, ...)
{
    if (!format || !context_.IsValid())
        return;
    if (!fontTried_)
    {
        fontTried_ = true;
        if (!text_.LoadFont(kFontPath, kFontPixels))
            DebugLog("Warning: no text can be drawn: %s", text_.GetError().c_str());
    }
    if (!text_.HasFont())
        return;
    if (!text_.IsCreated() && !text_.Create())
        return;
    char text[2048];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    text_.Add(x, y, text);
}
#endif

void GlDevice::DrawQueuedText()
{
    if (text_.IsEmpty())
        return;
    // Text sets its own attributes, on an array object of its own, and samples its glyphs
    // as its texture says.
    pipeline_.BindVertexArray(vertexArray_);
    pipeline_.UnbindSamplers();
    text_.Flush(vertexStream_, screenWidth_, screenHeight_);
    // The text changed OpenGL state behind the pipeline's back.
    pipeline_.Invalidate();
}
