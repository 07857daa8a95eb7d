// The hunt's loading screen on the recording device: the picture and the bar, one draw per
// percent, the trivia questions drawn from the file and their timing, and the unloading
// screen without them.
#include "../game_shell/ShellFixture.h"
#include "core/Random.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/LoadProgress.h"
#include "game/platform/BitmapFont.h"
#include "terrain/qTerrain.h"

#include <fstream>

namespace
{
class LoadProgressTest : public ShellTest
{
protected:
    void SetUp() override
    {
        // The progress state is a global, so it is reset here and again in TearDown to keep one
        // test's trivia, timing and last percent out of the next.
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        gLoadProgress = LoadProgressState{};
        host.device.CreateBitmap(&picture);
        picture->Create("loading", 640, 480, kFormatARGB32, 0);
        gLoadProgress.picture = picture;
        // Creating the picture also goes through the device, so the log is emptied to leave only
        // what a test itself causes.
        host.device.log.Clear();
    }
    void TearDown() override
    {
        // Resetting the state first drops its pointer to the picture before the picture is
        // released.
        gLoadProgress = LoadProgressState{};
        picture->Release();
        ShellTest::TearDown();
    }
    static void WriteTrivia(const std::vector<std::string>& lines)
    {
        // Opened as binary so that the carriage return and line feed written below reach the file
        // unchanged on every platform. An empty list still creates the file, with nothing in it.
        std::ofstream out("GameData/trivia.dat", std::ios::binary);
        for (const std::string& line : lines)
            out << line << "\r\n";
    }
    //! The vertices of the screen quads drawn since the log was cleared.
    std::vector<std::vector<uint8_t>> Quads() const
    {
        // Keeps only indexed draws, which is how text arrives. The picture and the bar are seen in
        // the device's log as Blit and FillRect calls instead.
        std::vector<std::vector<uint8_t>> quads;
        for (const DrawnArrays& drawn : host.device.draws)
            if (drawn.operation == "DrawIndexed")
                quads.push_back(drawn.vertices);
        return quads;
    }
    //! What the regular font leaves for the text centred on 640 + 2 dx at 125 + dy.
    std::vector<std::vector<uint8_t>> Line(const char* text, int dx = 0, int dy = 0)
    {
        // Draws the expected text on the same device and captures the result, so whatever was
        // recorded before is lost and the list is left empty afterwards.
        host.device.draws.clear();
        BitmapFont* font = app.fonts[GameApp::kRegularFont];
        font->DrawText(&host.device, (640 - font->GetTextWidth(text)) / 2 + dx, 125 + dy, 1.0f, text);
        auto quads = Quads();
        host.device.draws.clear();
        return quads;
    }

    //! Whether the quads drawn since the last clear are exactly those of the text's line.
    bool Shows(const char* text, int dx = 0, int dy = 0)
    {
        // Copies the recorded quads before Line wipes them, so a second call without a new draw in
        // between returns false. The test for emptiness keep a blank text from matching a screen
        // where nothing was drawn.
        const auto drawn = Quads();
        return !drawn.empty() && drawn == Line(text, dx, dy);
    }

    qBitmap* picture = nullptr;
};

TEST_F(LoadProgressTest, EachNewPercentDrawsThePictureAndTheBarOnce)
{
    // The bar is 206 pixels wide when full, with fractions cut: 33 percent gives 67.98, drawn as
    // 67, and 50 gives 103. Its left edge moves by half the extra screen width, so 302 becomes 382
    // at 800 and 494 at 1024, while the picture stays at (0, 0).
    const struct
    {
        int32_t width;
        int percent;
        const char* bar;
    } cases[] = {
        {640, 0, "backbuffer.FillRect(302, 374, 0, 6, 0xFFFF0000)"},
        {640, 33, "backbuffer.FillRect(302, 374, 67, 6, 0xFFFF0000)"},
        {800, 50, "backbuffer.FillRect(382, 434, 103, 6, 0xFFFF0000)"},
        {1024, 100, "backbuffer.FillRect(494, 518, 206, 6, 0xFFFF0000)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bar);
        host.device.screenWidth = c.width;
        host.device.log.Clear();
        HuntSession::ShowUnloadProgress(c.percent, "Unloading terrain");
        EXPECT_EQ(host.device.log.Texts(),
                  (std::vector<std::string>{"SetBackgroundColor(0xFF000000)", "BeginScene(1)", "GetScreenWidth()",
                                            "GetBackBuffer()", "loading.Blit(0, 0, backbuffer)", c.bar, "EndScene()"}));
        EXPECT_EQ(gLoadProgress.lastStep, c.percent);
        host.device.log.Clear();
        // The percent equals lastStep, so the call returns without touching the device even though
        // the text has changed.
        HuntSession::ShowUnloadProgress(c.percent, "again");
        EXPECT_TRUE(host.device.log.Texts().empty());
    }
    // The count stays at -1 until a loading call reads the trivia file, after which it holds the
    // number of lines, or 0 if there were none.
    EXPECT_EQ(gLoadProgress.triviaLines, -1) << "unloading shows no trivia";
    EXPECT_FLOAT_EQ(app.fonts[GameApp::kSmallFont]->blue, 0.62f);
    // Without a picture only the bar is drawn.
    gLoadProgress.picture = nullptr;
    host.device.screenWidth = 640;
    host.device.log.Clear();
    // The percent has to differ from the 100 drawn last, or the call would be skipped and the bar
    // would not be counted.
    HuntSession::ShowUnloadProgress(1, "");
    EXPECT_EQ(host.device.log.Count("Blit"), 0);
    EXPECT_EQ(host.device.log.Count("FillRect"), 1);
}

TEST_F(LoadProgressTest, TriviaLinesBecomeLetteredQuestionsAndAnswers)
{
    // The leading letter picks the answer, with or without a comma after it: B selects the second
    // choice, "A female deer". When the letter points past the choices given, as C does with only
    // two, the question is kept and the answer is empty.
    const struct
    {
        const char* line;
        const char* question;
        const char* answer;
    } cases[] = {
        {"B,\tWhat is a doe?\tA buck\tA female deer\tA fawn\tAn elk\r\n",
         "What is a doe?\nA: A buck\nB: A female deer\nC: A fawn\nD: An elk\n", "B: A female deer"},
        {"D\tHow many?\t1\t2\t3\t4", "How many?\nA: 1\nB: 2\nC: 3\nD: 4\n", "D: 4"},
        {"C,\tShort?\tyes\tno\n", "Short?\nA: yes\nB: no\n", ""},
        {"", "", ""},
    };
    for (const auto& c : cases)
    {
        const TriviaQuestion prepared = PrepareTrivia(c.line);
        EXPECT_STREQ(prepared.question, c.question) << c.line;
        EXPECT_STREQ(prepared.answer, c.answer) << c.line;
    }
    // A line longer than the fields is cut, not overrun.
    const std::string longLine = "A\t" + std::string(2000, 'q') + "\t" + std::string(400, 'a');
    const TriviaQuestion cut = PrepareTrivia(longLine.c_str());
    // One character less than the field's size, because the last place holds the terminating zero.
    EXPECT_EQ(std::strlen(cut.question), TriviaQuestion::kQuestionSize - 1u);
    EXPECT_EQ(std::strlen(cut.answer), TriviaQuestion::kAnswerSize - 1u);
}

TEST_F(LoadProgressTest, TheQuestionsComeFromRandomLinesAndTurnIntoAnswersOnTime)
{
    WriteTrivia(
        {"A\tFirst?\tone\ttwo\tthree\tfour", "B\tSecond?\tone\ttwo\tthree\tfour", "C\tThird?\tone\ttwo\tthree\tfour"});
    host.device.time = 5000;
    // Set equal to the device's clock so that no time has passed at the first call and the
    // countdown starts from its full 10 seconds.
    gLoadProgress.lastDrawTime = 5000;
    // Replays the choice of questions: the screen seeds the generator with the device's time,
    // 5000, and takes one number per question, modulo the three lines. An extra Rand call in the
    // loading code would shift every later question and fail here.
    SeedRand(5000);
    std::vector<TriviaQuestion> expected;
    const char* lines[] = {"A\tFirst?\tone\ttwo\tthree\tfour", "B\tSecond?\tone\ttwo\tthree\tfour",
                           "C\tThird?\tone\ttwo\tthree\tfour"};
    for (int i = 0; i < LoadProgressState::kQuestions; ++i)
        expected.push_back(PrepareTrivia(lines[Rand() % 3]));

    HuntSession::ShowLoadProgress(0, "Creating Projectile and Particle Mgrs");
    EXPECT_EQ(host.device.debugLines.back(), "Trivia Seed: 5000");
    EXPECT_EQ(gLoadProgress.triviaLines, 3);
    for (int i = 0; i < LoadProgressState::kQuestions; ++i)
    {
        EXPECT_STREQ(gLoadProgress.questions[i].question, expected[static_cast<size_t>(i)].question) << i;
        EXPECT_STREQ(gLoadProgress.questions[i].answer, expected[static_cast<size_t>(i)].answer) << i;
    }
    EXPECT_TRUE(Shows(expected[0].question));

    // A question stays 10 seconds, its answer 7; then the next question. Past 90 percent a
    // question with less than 6 seconds left turns into its answer, which then stays.
    const struct
    {
        uint32_t time;
        int percent;
        uint8_t answer;
        int32_t index, countdown;
    } frames[] = {{15000, 10, 0, 0, 0},    {15001, 11, 1, 0, 7000}, {22001, 12, 1, 0, 0},     {22002, 13, 0, 1, 10000},
                  {26001, 91, 0, 1, 6001}, {26003, 92, 1, 1, 5999}, {60000, 93, 1, 1, -27998}};
    // A change needs the countdown to fall below zero: at 15000 it is exactly 0 and the question
    // stays, at 15001 the answer starts with 7000. At 26001 the question has 6001 left and stays,
    // at 26003 it has 5999 and gives way to its answer, which keeps that countdown. By 60000 that
    // is 5999 - 33997 = -27998, yet no new question comes. The percent rises each time because a
    // repeated one draws nothing.
    for (const auto& f : frames)
    {
        SCOPED_TRACE(f.time);
        host.device.time = f.time;
        host.device.draws.clear();
        HuntSession::ShowLoadProgress(f.percent, "");
        EXPECT_EQ(gLoadProgress.showingAnswer, f.answer);
        EXPECT_EQ(gLoadProgress.questionIndex, f.index);
        EXPECT_EQ(gLoadProgress.countdown, f.countdown);
        const TriviaQuestion& shown = expected[static_cast<size_t>(f.index)];
        EXPECT_TRUE(Shows(f.answer ? shown.answer : shown.question));
    }
    EXPECT_EQ(gLoadProgress.triviaLines, 3) << "read once per load";
}

TEST_F(LoadProgressTest, AfterTheTwentiethAnswerTheFirstQuestionComesAgain)
{
    WriteTrivia({"A\tFirst?\tone\ttwo\tthree\tfour", "B\tSecond?\tone\ttwo\tthree\tfour"});
    gLoadProgress.lastDrawTime = host.device.time;
    HuntSession::ShowLoadProgress(0, "");
    // Puts the state by hand at the last answer with no time left, so the single millisecond added
    // below takes the countdown under zero and the index wraps to 0.
    gLoadProgress.questionIndex = LoadProgressState::kQuestions - 1;
    gLoadProgress.showingAnswer = 1;
    gLoadProgress.countdown = 0;
    host.device.time += 1;
    host.device.draws.clear();
    HuntSession::ShowLoadProgress(5, "");
    EXPECT_EQ(gLoadProgress.questionIndex, 0);
    EXPECT_EQ(gLoadProgress.showingAnswer, 0);
    EXPECT_EQ(gLoadProgress.countdown, 10000);
    EXPECT_TRUE(Shows(gLoadProgress.questions[0].question));
}

TEST_F(LoadProgressTest, PastNinetyEightPercentTheAnswerShowsAndWideScreensMoveTheText)
{
    // With a single line, each random pick gives the same question, so this test needs no known
    // seed.
    WriteTrivia({"A\tOnly?\tyes\tno\tmaybe\tnever"});
    host.device.screenWidth = 1024;
    gLoadProgress.lastDrawTime = host.device.time;
    HuntSession::ShowLoadProgress(0, "");
    EXPECT_EQ(gLoadProgress.showingAnswer, 0);
    // Both offsets are half the growth over 640 by 480: (1024 - 640) / 2 = 192 across, and 144
    // down, the same shift as the bar's from 374 to 518.
    EXPECT_TRUE(Shows("Only?\nA: yes\nB: no\nC: maybe\nD: never\n", 192, 144));
    // The clock has not moved, so the countdown is still 10000 and the percent alone brings up the
    // answer.
    HuntSession::ShowLoadProgress(99, "");
    EXPECT_EQ(gLoadProgress.showingAnswer, 1);
    EXPECT_EQ(gLoadProgress.countdown, 10000);
    EXPECT_TRUE(Shows("A: yes", 192, 144));
}

TEST_F(LoadProgressTest, WithoutTheTriviaFileOnlyTheBarShows)
{
    // The pass without a file must come first, because the second one creates an empty file. Both
    // end with no lines and the same warning.
    for (bool empty : {false, true})
    {
        // Starting from a fresh state makes the second pass look for the file again, and it also
        // drops the picture.
        gLoadProgress = LoadProgressState{};
        if (empty)
            WriteTrivia({});
        host.device.debugLines.clear();
        host.device.draws.clear();
        HuntSession::ShowLoadProgress(0, "");
        HuntSession::ShowLoadProgress(50, "");
        EXPECT_EQ(gLoadProgress.triviaLines, 0) << empty;
        EXPECT_EQ(host.device.debugLines.back(), "Warning: No trivia file GameData/trivia.dat");
        EXPECT_TRUE(Quads().empty());
    }
}

TEST_F(LoadProgressTest, TheSessionsTerrainReportsItsLoadingOnThisScreen)
{
    ASSERT_NE(gHuntSession, nullptr);
    // Compares the address of the static function, so the terrain's own progress reports go
    // through the same drawing code that these tests call directly.
    EXPECT_EQ(gHuntSession->terrain->progressCallback, &HuntSession::ShowLoadProgress);
}
} // namespace
