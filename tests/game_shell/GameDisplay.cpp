/*
 * Gives window tests their fixtures: generated demo data, X11 input and pixel reading, and a child
 * process to run the game in. The data set is generated once into a cached root, and DataCopy
 * clones it so that a test can alter files freely. TestDisplay holds one X connection, which must
 * have opened before its other methods are used, and follows its input requests with XSync so the
 * server has handled them on return. ChildProgram forks the program into a folder and tracks it by
 * pid, where -1 means there is nothing left to signal or reap. WaitUntil is the polling loop
 * behind the timed waits.
 */
#include "GameDisplay.h"

#include "platform/renderer/pixels/PictureFile.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// The header keeps the connection as void* so that its includers don't pull in Xlib's names.
Display* AsDisplay(void* display)
{
    return static_cast<Display*>(display);
}
} // namespace

const fs::path& GameDataRoot(std::string& error)
{
    static fs::path root;
    static std::string failure;
    static bool written = false;
    if (!written)
    {
        // Set before the generator runs, so a failure is remembered too: later calls return the
        // same empty root and error without trying again.
        written = true;
        const fs::path folder = fs::absolute("game-data");
        const std::string command = std::string(TESK_BIN_DIR "/make-demo-data ") + folder.string();
        if (std::system(command.c_str()) == 0)
            root = folder;
        else
            failure = "make-demo-data failed";
    }
    error = failure;
    return root;
}

DataCopy::DataCopy(const std::string& name)
{
    const fs::path& root = GameDataRoot(error);
    if (root.empty())
        return;
    path = fs::absolute(name);
    std::error_code failed;
    // Clears what an earlier run left, because the copy below reports an error on files that
    // already exist. The copy then overwrites this error code, so its result alone decides.
    fs::remove_all(path, failed);
    fs::copy(root, path, fs::copy_options::recursive, failed);
    if (failed)
        error = "can't copy the data: " + failed.message();
}

DataCopy::~DataCopy()
{
    std::error_code ignored;
    // The path is still empty when the constructor gave up for want of a data root.
    if (!path.empty())
        fs::remove_all(path, ignored);
}

uint32_t PicturePixel(const fs::path& file, int x, int y)
{
    PixelImage image;
    std::string error;
    // The load comes first, as the bounds mean something only for a loaded image. In a picture 640
    // wide, x = 639 is the last column read and 640 gives 0.
    if (!LoadPicture(file.string(), image, error) || x < 0 || y < 0 || x >= image.Width() || y >= image.Height())
        return 0;
    uint32_t pixel = 0;
    image.ReadArgb(x, y, 1, 1, &pixel);
    return pixel;
}

void PictureSize(const fs::path& file, int* width, int* height)
{
    PixelImage image;
    std::string error;
    *width = *height = 0;
    if (LoadPicture(file.string(), image, error))
    {
        *width = image.Width();
        *height = image.Height();
    }
}

bool WaitUntil(const std::function<bool()>& check, double seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The check runs before the clock is looked at, so it is called at least once even with 0
    // seconds, and a slow check can overrun the limit.
    while (!check())
    {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TestDisplay::TestDisplay()
{
    // Five tries with 20 ms between them, so at most 80 ms are spent sleeping before display stays
    // null and Open() reports false.
    for (int attempt = 0; attempt < 5 && display == nullptr; ++attempt)
    {
        if (attempt > 0)
            usleep(20000);
        display = XOpenDisplay(nullptr);
    }
}

TestDisplay::~TestDisplay()
{
    if (display != nullptr)
        XCloseDisplay(AsDisplay(display));
}

unsigned long TestDisplay::FindWindow(const std::string& title) const
{
    Display* d = AsDisplay(display);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return 0;
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    // Looks only at direct children of the root window, and the first match ends the loop.
    for (unsigned i = 0; i < count && found == 0; ++i)
    {
        // The title as WM_NAME or as the newer UTF-8 property.
        std::string name;
        char* text = nullptr;
        if (XFetchName(d, children[i], &text) && text != nullptr)
        {
            name = text;
            XFree(text);
        }
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        // Asked only when WM_NAME gave nothing. The length 256 counts 32-bit units, so up to 1024
        // bytes of title are read.
        if (name.empty() &&
            XGetWindowProperty(d, children[i], netName, 0, 256, False, utf8, &type, &format, &items, &after, &value) ==
                Success &&
            value != nullptr)
        {
            name.assign(reinterpret_cast<char*>(value), items);
            XFree(value);
        }
        XWindowAttributes attributes;
        // An unmapped window of the right title is passed over, so callers can poll this until the
        // window really shows.
        if (name == title && XGetWindowAttributes(d, children[i], &attributes) && attributes.map_state == IsViewable)
            found = children[i];
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

uint32_t TestDisplay::Pixel(unsigned long window, int x, int y) const
{
    return Pixels(window, x, y, 1, 1).front();
}

std::vector<uint32_t> TestDisplay::Pixels(unsigned long window, int left, int top, int width, int height) const
{
    // Pixels read below are masked to 24 bits, so this fill value can't be mistaken for a colour.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFFFFFFFF);
    XImage* image = XGetImage(AsDisplay(display), window, left, top, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;
    // Rows follow each other without padding: with width 4, the pixel at x = 1, y = 2 lands at
    // index 2 * 4 + 1 = 9.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

void TestDisplay::MovePointer(int x, int y) const
{
    // The coordinates are the root window's, not a game window's; -1 means the screen the pointer
    // is on.
    XTestFakeMotionEvent(AsDisplay(display), -1, x, y, 0);
    XSync(AsDisplay(display), False);
}

void TestDisplay::PointerIn(unsigned long window, int* x, int* y) const
{
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    unsigned int mask = 0;
    *x = *y = -1;
    XQueryPointer(AsDisplay(display), window, &root, &child, &rootX, &rootY, x, y, &mask);
}

void TestDisplay::Button(bool down) const
{
    XTestFakeButtonEvent(AsDisplay(display), 1, down ? True : False, 0);
    XSync(AsDisplay(display), False);
}

void TestDisplay::Click() const
{
    Button(true);
    Button(false);
}

void TestDisplay::Key(unsigned long window, unsigned long keysym) const
{
    Display* d = AsDisplay(display);
    if (window != 0)
    {
        // XTest keys go to whichever window has the focus, so it must be set before they are sent.
        XSetInputFocus(d, window, RevertToPointerRoot, CurrentTime);
        XSync(d, False);
    }
    const KeyCode key = XKeysymToKeycode(d, keysym);
    XTestFakeKeyEvent(d, key, True, 0);
    XTestFakeKeyEvent(d, key, False, 0);
    XSync(d, False);
}

// Leaves the key as set, so a modifier can be held down around a Key call; the caller must release
// it.
void TestDisplay::Press(unsigned long keysym, bool down) const
{
    Display* d = AsDisplay(display);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysym), down ? True : False, 0);
    XSync(d, False);
}

void TestDisplay::Focus(unsigned long window) const
{
    XSetInputFocus(AsDisplay(display), window, RevertToPointerRoot, CurrentTime);
    XSync(AsDisplay(display), False);
}

unsigned long TestDisplay::OpenWindow(const std::string& title) const
{
    Display* d = AsDisplay(display);
    const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 700, 0, 200, 100, 0, 0, 0);
    XStoreName(d, window, title.c_str());
    XMapWindow(d, window);
    XSync(d, False);
    // Mapping may finish after the request is handled, so this polls for up to 5 seconds until the
    // window is viewable.
    const bool shown = WaitUntil(
        [&]()
        {
            XWindowAttributes attributes;
            return XGetWindowAttributes(d, window, &attributes) && attributes.map_state == IsViewable;
        },
        5);
    return shown ? window : 0;
}

void TestDisplay::DestroyWindow(unsigned long window) const
{
    XDestroyWindow(AsDisplay(display), window);
    XSync(AsDisplay(display), False);
}

void TestDisplay::Close(unsigned long window) const
{
    Display* d = AsDisplay(display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    // Format 32 makes the data an array of longs: the protocol atom first, then the time. The
    // window stays until its owner acts on the message.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &event);
    XSync(d, False);
}

ChildProgram::ChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                           const fs::path& folder)
    : outputFile(folder / "program-output.txt")
{
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into words, which must not change or go away before the fork.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid = fork();
    if (pid == 0)
    {
        // The output file is opened after this change of folder, so the folder must be an absolute
        // path, as DataCopy's is. A relative program path is also resolved from here.
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (output >= 0)
        {
            // Both streams share one open file and its offset, so they append in turn rather than
            // overwrite each other.
            dup2(output, 1);
            dup2(output, 2);
        }
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffers copied from the
        // test process; Wait then reports 127, or 126 for the folder.
        _exit(127);
    }
}

ChildProgram::~ChildProgram()
{
    // The guard matters: kill with pid -1 would signal every process the user may signal.
    if (pid > 0)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

int ChildProgram::Wait(double seconds)
{
    int result = -1;
    WaitUntil(
        [&]()
        {
            int status = 0;
            // WNOHANG returns 0 while the program runs, which keeps the polling going. With no
            // child left, the wait runs its full time and gives -1.
            if (pid <= 0 || waitpid(pid, &status, WNOHANG) != pid)
                return false;
            // The child is reaped now and its number may be reused, so neither Signal nor the
            // destructor may use it again.
            pid = -1;
            result = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            return true;
        },
        seconds);
    return result;
}

void ChildProgram::Signal(int signal) const
{
    if (pid > 0)
        kill(pid, signal);
}

std::string ChildProgram::Output() const
{
    // Read afresh on each call, so a running program gives what it has written so far, and a
    // missing file gives an empty string.
    std::ifstream in(outputFile);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
