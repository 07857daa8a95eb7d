// The application's click and menu music, heard through OpenAL Soft's wave-file writer:
// the game in its window on the GL driver, driven through XTest. The writer is chosen
// through the environment before the mixer first starts in the program, so the program's
// other tests start the game without sound.
#include "GameDisplay.h"

#include "core/TeskError.h"
#include "game/platform/SoundStream.h"
#include "game/shell/GameApp.h"
#include "game/shell/ImageButton.h"
#include "game/shell/OptionsScreen.h"
#include "game/shell/Screen.h"
#include "game/shell/SdlGameHost.h"
#include "game/shell/TextLabel.h"
#include "platform/audio/MusicStream.h"
#include "platform/audio/Voice.h"
#include "platform/audio/WavReader.h"
#include "platform/os/FolderGuard.h"
#include "sound/SoundSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
//! A screen that shows one button at (100, 100) while it is current, and counts presses.
class ButtonScreen : public Screen
{
public:
    int presses = 0, releases = 0;

    ButtonScreen() { click = 1; }
    void MouseDown(int32_t, int32_t, int32_t) override { ++presses; }
    void MouseUp(int32_t, int32_t, int32_t) override { ++releases; }
    void Load() override {}
    void Unload() override {}
    int32_t Enter() override
    {
        gGameApp->AddButton(100, 100, "GameData/Menus/yes.tga", "GameData/Menus/yesd.tga", "GameData/Menus/yesO.tga");
        return 0;
    }
    int32_t Leave() override
    {
        while (gGameApp->widgets.head != nullptr)
            gGameApp->RemoveWidget(gGameApp->widgets.head->item);
        return 0;
    }
};

//! The mix as the writer left it, folded to the louder channel of each frame, and its rate.
std::vector<int> Mix(const fs::path& file, int* rate)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    audio::PcmData pcm;
    std::string error;
    EXPECT_TRUE(audio::ReadWav(bytes.data(), bytes.size(), pcm, error)) << error;
    *rate = pcm.rate;
    std::vector<int> levels(pcm.Frames());
    for (size_t frame = 0; frame < levels.size(); ++frame)
        for (int channel = 0; channel < pcm.channels; ++channel)
            levels[frame] =
                std::max(levels[frame], std::abs(static_cast<int>(pcm.samples[frame * pcm.channels + channel])));
    return levels;
}

int Peak(const std::vector<int>& levels, size_t first = 0, size_t last = SIZE_MAX)
{
    int peak = 0;
    for (size_t i = first; i < std::min(last, levels.size()); ++i)
        peak = std::max(peak, levels[i]);
    return peak;
}

// What the writer adds on its own (dither) stays far below this.
constexpr int kHeard = 1000;

class GameSound : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.error.empty()) << data.error;
        ASSERT_TRUE(display.Open());
        const fs::path conf = fs::absolute("alsoft-game.conf");
        std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << mix.string() << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        ASSERT_EQ(chdir(data.path.c_str()), 0);
        gGameApp = &app;
    }

    void TearDown() override
    {
        app.Shutdown();
        gGameApp = nullptr;
    }

    //! Starts the game windowed with sound, on the test's screen.
    ::testing::AssertionResult Start()
    {
        try
        {
            app.Init(true, false);
        }
        catch (const TeskError& error)
        {
            return ::testing::AssertionFailure() << error.what();
        }
        app.SetScreen(&screen);
        return ::testing::AssertionSuccess();
    }

    //! A left press and release at the point, each handled by the screen, then time for
    //! whatever it sounds to play out.
    void Press(int x, int y)
    {
        display.MovePointer(x, y);
        Frames(0.1);
        const int presses = screen.presses, releases = screen.releases;
        display.Button(true);
        EXPECT_TRUE(::FramesUntil(
            app, host, [&]() { return screen.presses > presses; }, 20));
        display.Button(false);
        EXPECT_TRUE(::FramesUntil(
            app, host, [&]() { return screen.releases > releases; }, 20));
        Frames(0.3);
    }

    std::string ReadLog() const
    {
        std::ifstream in("sound.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    //! Runs frames for the seconds.
    void Frames(double seconds)
    {
        ::FramesUntil(
            app, host, []() { return false; }, seconds);
    }

    //! Ends the run, which closes the output and completes the file, and reads it.
    std::vector<int> Heard()
    {
        app.Shutdown();
        host.CloseWindow();
        return Mix(mix, &rate);
    }

    FolderGuard guard;
    DataCopy data{"sound-data"};
    fs::path mix = fs::absolute("game-mix.wav");
    //! Frames a second of the mix.
    int rate = 0;
    TestDisplay display;
    ButtonScreen screen;
    SdlGameHost host;
    GameApp app{host};
};

// A press on a widget of a screen that clicks sounds the click.
TEST_F(GameSound, APressOnAWidgetOfAClickingScreenSoundsTheClick)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app.soundSystem->enabled);
    ASSERT_NE(ReadLog().find("Wave File Writer"), std::string::npos)
        << "the wave-file writer was not chosen: sound started earlier in the program";
    Press(110, 110);
    EXPECT_GT(Peak(Heard()), kHeard);
}

// No click off a widget, none on a screen whose click byte is 0, and no menu music while
// music is turned off.
TEST_F(GameSound, NothingSoundsOffAWidgetWhereClicksAreOffOrWithMusicOff)
{
    ASSERT_TRUE(Start());
    Press(400, 400);
    screen.click = 0;
    Press(110, 110);
    app.settings.disableMusic = 1;
    app.PlayMusic(0);
    EXPECT_EQ(app.music, nullptr);
    Frames(0.3);
    EXPECT_LT(Peak(Heard()), kHeard / 10);
}

// Menu music repeats without end.
TEST_F(GameSound, MenuMusicRepeats)
{
    // The click as the tune, so that a second of frames hears it repeat many times.
    fs::copy_file(data.path / "Sound/click.wav", data.path / "Sound/menu1.mp3", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(Start());
    app.PlayMusic(0);
    ASSERT_NE(app.music, nullptr);
    ASSERT_NE(app.music->stream, nullptr);
    Frames(1.2);
    EXPECT_EQ(app.music->stream->Status(), audio::kVoicePlaying);
    const std::vector<int> levels = Heard();
    const auto onset = std::find_if(levels.begin(), levels.end(), [](int level) { return level > kHeard; });
    ASSERT_NE(onset, levels.end()) << "the music was heard";
    const size_t start = static_cast<size_t>(onset - levels.begin());
    // Heard again half a second on, long past the click's own length.
    const size_t later = start + static_cast<size_t>(rate / 2);
    EXPECT_GT(Peak(levels, later, later + static_cast<size_t>(rate / 5)), kHeard);
}
} // namespace

namespace
{
// The options' music row stops the menu music at once and starts it again.
TEST_F(GameSound, DisableMusicStopsTheMenuMusicAndNoStartsItAgain)
{
    fs::copy_file(data.path / "Sound/click.wav", data.path / "Sound/menu1.mp3", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(Start());
    app.PlayMusic(0);
    ASSERT_NE(app.music, nullptr);
    app.SetScreen(gOptionsScreen);
    gOptionsScreen->page = OptionsScreen::kSoundPage;
    Frames(0.1);
    const TextLabel* row = gOptionsScreen->labels[OptionsScreen::kMusicRow];
    ASSERT_TRUE(row->visible);
    auto click = [&](int32_t expected)
    {
        display.MovePointer(row->x + 4, row->y + 4);
        Frames(0.1);
        display.Button(true);
        display.Button(false);
        EXPECT_TRUE(::FramesUntil(
            app, host, [&]() { return app.settings.disableMusic == expected; }, 20));
        EXPECT_STREQ(gOptionsScreen->values[OptionsScreen::kMusicRow]->text, expected ? "Yes" : "No");
    };
    click(1);
    EXPECT_EQ(app.music, nullptr);
    Frames(0.5);
    click(0);
    ASSERT_NE(app.music, nullptr);
    ASSERT_NE(app.music->stream, nullptr);
    Frames(0.3);
    EXPECT_EQ(app.music->stream->Status(), audio::kVoicePlaying);
    // The tune was heard.
    const std::vector<int> levels = Heard();
    EXPECT_GT(Peak(levels), kHeard);
}
} // namespace
