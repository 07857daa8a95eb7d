#pragma once

#include <string>

class XErrorTrap;

// An OpenGL 3.3 core context on a native X11 window, made through EGL.
// The context keeps its own X display connection, so it works whatever
// toolkit (SDL, Qt, plain Xlib) owns the window.
class GlContext
{
public:
    GlContext() = default;
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Makes the context on the window and makes it current. With software set,
    // Mesa's software rasteriser is forced for this context alone. False with GetError()
    // explaining, also when the window does not exist.
    bool Create(unsigned long window, bool software);
    void Destroy();
    bool IsValid() const { return context_ != nullptr; }

    // Presents the back buffer; the frame is on the window when this returns.
    void Present();

    // Size of the drawing surface in pixels, as the window has it now.
    void GetSurfaceSize(int* width, int* height) const;

    int GetStencilBits() const { return stencilBits_; }
    unsigned long GetWindow() const { return window_; }
    const std::string& GetError() const { return error_; }

private:
    // Sets the error text; false.
    bool Fail(const char* what);
    // Create's work once the display is open: false with the error set.
    bool MakeOn(unsigned long window, XErrorTrap& trap);
    bool ChooseConfig(unsigned long visualId);

    void* display_ = nullptr; // Display*
    void* eglDisplay_ = nullptr;
    void* config_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    unsigned long window_ = 0;
    int stencilBits_ = 0;
    std::string error_;
};
