#include "GlContext.h"

#include "XErrorTrap.h"

#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#endif

namespace
{
// Fetched by name: libepoxy's own entry points for these abort when no context is current yet.
using GetPlatformDisplayFn = EGLDisplay (*)(EGLenum, void*, const EGLAttrib*);
using CreatePlatformWindowSurfaceFn = EGLSurface (*)(EGLDisplay, EGLConfig, void*, const EGLAttrib*);

Display* AsX(void* display)
{
    return static_cast<Display*>(display);
}

constexpr const char* kSoftwareSwitch = "LIBGL_ALWAYS_SOFTWARE";
// Mesa's own thread for GL calls: the calls return once queued, and Mesa's work on them
// (a software rasteriser shades and bins every vertex there) runs beside the frame's.
constexpr const char* kGlThreadSwitch = "mesa_glthread";
// Mesa says on standard error that an option came from the environment unless its debug
// switch asks for silence; the program set this one itself.
constexpr const char* kMesaDebug = "MESA_DEBUG";

// Sets a switch Mesa reads while EGL starts, for the object's life, and then puts the
// environment back as it was. Unless told to override, a value already set is kept.
class ScopedMesaSwitch
{
public:
    ScopedMesaSwitch(const char* name, const char* value, bool on, bool override) : name_(name), on_(on)
    {
        if (!on_)
            return;
        if (const char* old = std::getenv(name_))
        {
            if (!override)
            {
                on_ = false;
                return;
            }
            hadValue_ = true;
            value_ = old;
        }
        setenv(name_, value, 1);
    }
    ~ScopedMesaSwitch()
    {
        if (!on_)
            return;
        if (hadValue_)
            setenv(name_, value_.c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedMesaSwitch(const ScopedMesaSwitch&) = delete;
    ScopedMesaSwitch& operator=(const ScopedMesaSwitch&) = delete;

private:
    const char* name_;
    bool on_;
    bool hadValue_ = false;
    std::string value_;
};

#if defined(__SANITIZE_ADDRESS__)
// eglTerminate unloads Mesa's driver; leaks it reported at exit would then name no
// library and could not be told apart from ours. Sanitizer builds keep it loaded.
int KeepMesaDriverLoaded(dl_phdr_info* info, size_t, void*)
{
    if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}
#endif
} // namespace

GlContext::~GlContext()
{
    Destroy();
}

bool GlContext::Fail(const char* what)
{
    char text[256];
    if (eglDisplay_)
        std::snprintf(text, sizeof(text), "%s (EGL error 0x%04x)", what, eglGetError());
    else
        std::snprintf(text, sizeof(text), "%s", what);
    error_ = text;
    return false;
}

bool GlContext::ChooseConfig(unsigned long visualId)
{
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             EGL_WINDOW_BIT,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_DEPTH_SIZE,
                             24,
                             EGL_STENCIL_SIZE,
                             8,
                             EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(eglDisplay_, wanted, nullptr, 0, &count) || count <= 0)
        return false;
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    if (!eglChooseConfig(eglDisplay_, wanted, configs.data(), count, &count))
        return false;
    // The surface must use the window's own visual: toolkits often pick one other than the default.
    for (int i = 0; i < count; ++i)
    {
        EGLint id = 0;
        eglGetConfigAttrib(eglDisplay_, configs[i], EGL_NATIVE_VISUAL_ID, &id);
        if (static_cast<unsigned long>(id) == visualId)
        {
            config_ = configs[i];
            return true;
        }
    }
    return false;
}

bool GlContext::Create(unsigned long window, bool software)
{
    Destroy();
    error_.clear();
    if (window == 0)
        return Fail("No window");
    // Mesa reads the switches while EGL starts; nothing made later (other devices, programs
    // this one starts) should see them.
    ScopedMesaSwitch forced(kSoftwareSwitch, "1", software, true);
    const bool glThreadChosen = std::getenv(kGlThreadSwitch) != nullptr;
    ScopedMesaSwitch glThread(kGlThreadSwitch, "true", !glThreadChosen, false);
    ScopedMesaSwitch quiet(kMesaDebug, "silent", !glThreadChosen, false);

    // A busy server may drop a new connection; it is worth a second try.
    for (int attempt = 0; attempt < 5 && !display_; ++attempt)
    {
        if (attempt > 0)
            usleep(20000);
        display_ = XOpenDisplay(nullptr);
    }
    if (!display_)
        return Fail("Can't open the X display");
    bool made = false;
    {
        XErrorTrap trap(display_);
        made = MakeOn(window, trap);
        if (made && trap.Caught())
            made = Fail("The window went away while the context was made");
    }
    if (!made)
        Destroy();
    return made;
}

bool GlContext::MakeOn(unsigned long window, XErrorTrap& trap)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(AsX(display_), window, &attributes) || trap.Caught())
        return Fail("The window does not exist");
    window_ = window;

    auto getPlatformDisplay = reinterpret_cast<GetPlatformDisplayFn>(eglGetProcAddress("eglGetPlatformDisplay"));
    auto createWindowSurface =
        reinterpret_cast<CreatePlatformWindowSurfaceFn>(eglGetProcAddress("eglCreatePlatformWindowSurface"));
    if (!getPlatformDisplay || !createWindowSurface)
        return Fail("EGL 1.5 platform functions are missing");
    eglDisplay_ = getPlatformDisplay(EGL_PLATFORM_X11_KHR, display_, nullptr);
    if (eglDisplay_ == EGL_NO_DISPLAY)
    {
        eglDisplay_ = nullptr;
        return Fail("Can't get the EGL display");
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(eglDisplay_, &major, &minor))
    {
        eglDisplay_ = nullptr;
        return Fail("Can't initialise EGL");
    }
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(KeepMesaDriverLoaded, nullptr);
#endif
    if (!eglBindAPI(EGL_OPENGL_API))
        return Fail("EGL has no OpenGL");
    if (!ChooseConfig(XVisualIDFromVisual(attributes.visual)))
        return Fail("No EGL configuration matches the window's visual");
    eglGetConfigAttrib(eglDisplay_, config_, EGL_STENCIL_SIZE, &stencilBits_);

    surface_ = createWindowSurface(eglDisplay_, config_, &window_, nullptr);
    if (surface_ == EGL_NO_SURFACE)
    {
        surface_ = nullptr;
        return Fail("Can't create the window surface");
    }
    const EGLint contextAttributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    context_ = eglCreateContext(eglDisplay_, config_, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT)
    {
        context_ = nullptr;
        return Fail("Can't create an OpenGL 3.3 core context");
    }
    if (!eglMakeCurrent(eglDisplay_, surface_, surface_, context_))
        return Fail("Can't make the OpenGL context current");
    eglSwapInterval(eglDisplay_, 0);
    return true;
}

void GlContext::Destroy()
{
    if (eglDisplay_)
    {
        // The window may be gone by now; what that costs the teardown is no error.
        XErrorTrap trap(display_);
        eglMakeCurrent(eglDisplay_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_)
            eglDestroyContext(eglDisplay_, context_);
        if (surface_)
            eglDestroySurface(eglDisplay_, surface_);
        eglTerminate(eglDisplay_);
    }
    context_ = nullptr;
    surface_ = nullptr;
    config_ = nullptr;
    eglDisplay_ = nullptr;
    if (display_)
        XCloseDisplay(AsX(display_));
    display_ = nullptr;
    window_ = 0;
    stencilBits_ = 0;
}

void GlContext::Present()
{
    if (!context_)
        return;
    eglSwapBuffers(eglDisplay_, surface_);
    // One round trip, so whoever reads the window next sees this frame.
    XSync(AsX(display_), False);
}

void GlContext::GetSurfaceSize(int* width, int* height) const
{
    EGLint w = 0, h = 0;
    if (context_)
    {
        eglQuerySurface(eglDisplay_, surface_, EGL_WIDTH, &w);
        eglQuerySurface(eglDisplay_, surface_, EGL_HEIGHT, &h);
    }
    *width = w;
    *height = h;
}
