/*
 * Plays the operating system for the shell: driver and window requests are noted in a list, while
 * input comes from a message queue and plain mouse fields that a test can set. Posted input and
 * the quit message share that queue, so they arrive in the order they were added. The rest
 * supplies picture files to the recording device, partly as fixed entries and partly through a
 * lookup that picks a size from the path.
 */
#include "TestHost.h"

#include "core/TeskError.h"
#include "support/FontStrip.h"

#include <map>

// The call is noted before the throw, so a failed bind still shows in the list, and the caller's
// pointer is then left as it was. The "%s" keeps percent signs in the test's text from being read
// as formatting.
void TestHost::BindDriver(qDevice** out)
{
    calls.push_back("BindDriver");
    if (!bindError.empty())
        throw TeskError("%s", bindError.c_str());
    *out = &device;
}

// Clears only the caller's pointer. The device is a member of the host, so a test can still read
// its records after the program has let go of it.
void TestHost::UnbindDriver(qDevice** out)
{
    calls.push_back("UnbindDriver");
    *out = nullptr;
}

WindowHandle TestHost::OpenWindow(const char* title, int32_t width, int32_t height)
{
    calls.push_back("OpenWindow " + std::string(title) + " " + std::to_string(width) + "x" + std::to_string(height));
    return windowHandle;
}

void TestHost::AdoptWindow(WindowHandle window)
{
    calls.push_back("AdoptWindow " + std::to_string(window));
}

void TestHost::HideSystemCursor()
{
    calls.push_back("HideSystemCursor");
}

void TestHost::CloseWindow()
{
    calls.push_back("CloseWindow");
}

bool TestHost::PeekMessage(WindowMessage& message)
{
    // The hook runs before the queue is looked at, so a message it posts can be delivered by this
    // same call.
    if (onPeek)
        onPeek();
    // With nothing queued the caller's message is left untouched; front() on an empty deque would
    // be undefined.
    if (messages.empty())
        return false;
    message = messages.front();
    messages.pop_front();
    return true;
}

void TestHost::PostQuit(int32_t code)
{
    calls.push_back("PostQuit " + std::to_string(code));
    WindowMessage quit;
    quit.type = WindowMessage::Type::Quit;
    quit.code = code;
    // Goes to the back, so messages already waiting are handed out before the quit.
    messages.push_back(quit);
}

void TestHost::CursorPosition(WindowHandle, int32_t* x, int32_t* y)
{
    *x = mouseX;
    *y = mouseY;
}

// Writes the fields CursorPosition reads, so the program sees its own move at the next query.
// Neither call is noted in the list.
void TestHost::MoveCursor(WindowHandle, int32_t x, int32_t y)
{
    mouseX = x;
    mouseY = y;
}

void TestHost::DesktopSize(int32_t* width, int32_t* height)
{
    *width = 1920;
    *height = 1080;
}

void TestHost::ShowErrorBox(const char* text)
{
    calls.push_back("ShowErrorBox");
    // Stores a copy of the text, so it can be checked after the caller's buffer is gone.
    errorBoxes.emplace_back(text);
}

void TestHost::RunConfigurationTool()
{
    calls.push_back("RunConfigurationTool");
}

// Only queues the message; it reaches the program when PeekMessage takes it, whereas
// ShellTest::Send calls the window procedure directly.
void TestHost::Post(WindowMessage::Type type, int32_t key, int32_t x, int32_t y, int32_t button)
{
    WindowMessage message;
    message.type = type;
    message.key = key;
    message.x = x;
    message.y = y;
    message.button = button;
    messages.push_back(message);
}

namespace
{
// The question mark must stay last, because AddGamePictures cuts it off by length for two of the
// fonts.
const char kGlyphs[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#@$%&/()=+-'\",.;:<>_?";

struct Picture
{
    const char* path;
    int32_t width, height;
};
// Sizes as the demo data makes them, so that positions in the tests are the game's.
constexpr Picture kPictures[] = {
    {"GameData/IntFace/openpack.tga", 128, 128},
    {"GameData/Menus/slider.tga", 12, 20},
    {"GameData/Cursor.tga", 16, 16},
    {"GameData/ICursor.tga", 16, 16},
    {"GameData/Menus/JXHOF/HOF.tga", 640, 480},
    {"GameData/Menus/JXWin/jxwin.tga", 640, 480},
    {"GameData/Menus/Loading/LoadMenu.tga", 640, 480},
    {"GameData/Menus/startup.tga", 640, 480},
    {"GameData/Menus/Lodge/lodge.tga", 640, 480},
    {"GameData/Menus/NewHunter/newhunter.tga", 640, 480},
    {"GameData/Menus/Main/main.tga", 640, 480},
    {"GameData/Menus/NewGame/NewGame.tga", 640, 480},
    {"GameData/Menus/dialog.tga", 320, 200},
    {"GameData/Menus/yes.tga", 48, 24},
    {"GameData/Menus/yesd.tga", 48, 24},
    {"GameData/Menus/yesO.tga", 48, 24},
    {"GameData/Menus/no.tga", 48, 24},
    {"GameData/Menus/nod.tga", 48, 24},
    {"GameData/Menus/noO.tga", 48, 24},
    {"GameData/Menus/ok.tga", 100, 24},
    {"GameData/Menus/okd.tga", 100, 24},
    {"GameData/Menus/oko.tga", 100, 24},
    {"GameData/Menus/Summary/SummaryBG.tga", 640, 480},
    {"GameData/Menus/Summary/ScrollBG.tga", 24, 140},
    {"GameData/Menus/hiscore.tga", 56, 90},
    {"GameData/Menus/hiscoreO.tga", 56, 90},
    {"GameData/Help/wave.tga", 32, 32},
    {"GameData/People/window.tga", 320, 200},
    {"GameData/People/okb.tga", 64, 32},
    {"GameData/People/okd.tga", 64, 32},
    {"GameData/People/oko.tga", 64, 32},
    {"GameData/People/warden.tga", 64, 64},
    {"GameData/People/OrrinDalby.tga", 64, 64},
    {"GameData/People/WadePellam.tga", 64, 64},
    {"GameData/People/ColeVarnum.tga", 64, 64},
    {"GameData/People/HaleBrisco.tga", 64, 64},
    {"GameData/People/NedColvane.tga", 64, 64},
    {"GameData/People/RoyTessing.tga", 64, 64},
    {"GameData/People/AmosTobrecht.tga", 64, 64},
};
//! Pictures of the summary and the high-score screens at the sizes their tests place by.
std::map<std::string, std::pair<int32_t, int32_t>> ScorePictureSizes()
{
    std::map<std::string, std::pair<int32_t, int32_t>> pictures = {
        {"GameData/Menus/Summary/ScrollSlider.tga", {28, 12}}, {"GameData/Menus/HiScore/HighScoreBG.tga", {640, 480}},
        {"GameData/Menus/HiScore/ScrollBG.tga", {20, 140}},    {"GameData/Menus/HiScore/ScrollSlider.tga", {28, 12}},
        {"GameData/Menus/userdat/userdat.tga", {300, 200}},    {"GameData/Menus/userdat/userdat2.tga", {300, 200}},
        {"GameData/Menus/HiScore/age.tga", {120, 30}}};
    // Adds nine map pictures, 0.tga to 8.tga.
    for (int area = 0; area <= 8; ++area)
        pictures["GameData/Menus/Summary/mappics/" + std::to_string(area) + ".tga"] = {200, 140};
    // Seven stems with three faces make 21 buttons, such as
    // "GameData/Menus/Summary/ScrollUpB.tga".
    for (const char* stem : {"Summary/ScrollUp", "Summary/ScrollDown", "Summary/Continue", "HiScore/Up", "HiScore/Down",
                             "HiScore/Back", "HiScore/Upload"})
        for (const char* face : {"B", "D", "O"})
            pictures[std::string("GameData/Menus/") + stem + face + ".tga"] = {40, 20};
    return pictures;
}

// The order counts: AddGamePictures gives the first two the full glyph set and the other two the
// set without the question mark.
const char* const kFonts[] = {"GameData/arial.tga", "GameData/arial2.tga", "GameData/gara.tga", "GameData/digital.tga"};

//! Every other menu picture the screens load when entered: the summary's and the high scores'
//! at their own sizes, the rest at a size of its kind: buttons
//! ("...B.tga", "...D.tga", "...O.tga") 64 by 24, stat bars 60 by 8, portraits 128 by 160,
//! sliders 12 by 20, scroll backgrounds 20 by 100, and backgrounds the whole screen.
bool MenuPicture(const std::string& path, PictureFile* out)
{
    // The rules run from the most specific to the most general, and the first match decides. A
    // false result means there is no such picture, and out is then left unset.
    if (!path.starts_with("GameData/Menus/") || !path.ends_with(".tga"))
        return false;
    // The pictures of the start are there only as the table has them (tests take them away).
    for (const Picture& listed : kPictures)
        if (path == listed.path)
            return false;
    // The lists' animal pictures are there only as a test adds them, so a missing one is seen.
    if (path.starts_with("GameData/Menus/HiScore/Animals/"))
        return false;
    // Built once, on the first call. Exact paths are tried before the rules by name, so
    // "HiScore/ScrollSlider.tga" is 28 by 12 and not the 12 by 20 its name would give below.
    static const std::map<std::string, std::pair<int32_t, int32_t>> scorePictures = ScorePictureSizes();
    if (const auto found = scorePictures.find(path); found != scorePictures.end())
    {
        *out = PictureFile{found->second.first, found->second.second, kFormatARGB32, true};
        return true;
    }
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // The character just before ".tga", as the B in "ContinueB.tga". The prefix and suffix checks
    // above guarantee the path is long enough for this index.
    const char last = path[path.size() - 5];
    auto size = [&](int32_t width, int32_t height)
    {
        *out = PictureFile{width, height, kFormatARGB32, true};
        return true;
    };
    if (name.starts_with("statbar"))
        return size(60, 8);
    if (name.starts_with("HunterLog-") || name.starts_with("HunterNew-"))
        return size(128, 160);
    if (name == "slider.tga" || name == "ScrollSlider.tga")
        return size(12, 20);
    if (name == "ScrollBG.tga")
        return size(20, 100);
    // Capitals only: a name ending in a small b, d or o falls through to the full-screen size.
    if (last == 'B' || last == 'D' || last == 'O')
        return size(64, 24);
    // Whatever is left counts as a background, so an unlisted menu path is found rather than
    // missing.
    return size(640, 480);
}
} // namespace

void AddGamePictures(RecordingDevice& device)
{
    // sizeof also counts the terminating null, so taking off 2 drops both the null and the
    // question mark.
    const std::string withoutQuestion(kGlyphs, sizeof kGlyphs - 2);
    // The bound must match the number of entries in kFonts.
    for (int index = 0; index < 4; ++index)
        AddPicture(device, kFonts[index], FontStripFor(index < 2 ? kGlyphs : withoutQuestion.c_str(), 3, 10));
    // These are real entries in the device's file table, so a test can erase one to make it
    // missing; MenuPicture refuses listed paths and does not bring it back.
    for (const Picture& picture : kPictures)
        device.files[picture.path] = PictureFile{picture.width, picture.height, kFormatARGB32, true};
    device.findPicture = MenuPicture;
}

// Lists the fonts and then the table in its own order. Pictures that MenuPicture answers for are
// not included, as they have no entry to remove.
std::vector<std::string> GamePicturePaths()
{
    std::vector<std::string> paths(std::begin(kFonts), std::end(kFonts));
    for (const Picture& picture : kPictures)
        paths.emplace_back(picture.path);
    return paths;
}
