// The loading screen of the hunt: the loading picture, the red progress bar and, while an
// area loads, trivia questions that turn into their answers.
#include "game/hunt/LoadProgress.h"

#include "core/Random.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "game/hunt/HuntSeed.h"
#include "game/hunt/HuntSession.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/GameApp.h"
#include "pack/PackFile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

LoadProgressState gLoadProgress;

namespace
{
constexpr const char* kTriviaFile = "GameData/trivia.dat";
constexpr int kLineSize = 1024;
constexpr uint32_t kBarColour = 0xFFFF0000;
constexpr int32_t kBarX = 302, kBarY = 374, kBarWidth = 206, kBarHeight = 6;
constexpr int32_t kTriviaY = 125;
//! Past these percentages of a load the answer shows.
constexpr int kHoldAnswerPercent = 90, kShowAnswerPercent = 98;
constexpr int32_t kHoldAnswerTime = 6000;

//! Appends text, cut to what the field holds.
void Append(char* field, size_t size, const std::string& text)
{
    // The field must already be terminated, since writing starts at its end; what does not fit is
    // cut.
    const size_t used = std::strlen(field);
    std::snprintf(field + used, size - used, "%s", text.c_str());
}

std::vector<std::string> ReadTriviaLines()
{
    std::vector<std::string> lines;
    PackFile* file = PackOpen(kTriviaFile, "rt");
    if (!file)
        return lines;
    char line[kLineSize];
    while (PackGets(line, sizeof line, file))
        lines.emplace_back(line);
    PackClose(file);
    return lines;
}

//! Reads the file and prepares the 20 questions, each from a line drawn at random.
void PrepareQuestions(qDevice* device)
{
    const uint32_t seed = HuntSeed(device);
    // The seed must be set before the draws below, which then depend only on it and on the file's
    // lines.
    SeedRand(seed);
    device->DebugLog("Trivia Seed: %u", seed);
    const std::vector<std::string> lines = ReadTriviaLines();
    gLoadProgress.triviaLines = static_cast<int32_t>(lines.size());
    if (lines.empty())
    {
        // No question to draw from: the screen shows the bar alone.
        device->DebugLog("Warning: No trivia file %s", kTriviaFile);
        for (TriviaQuestion& question : gLoadProgress.questions)
            question = TriviaQuestion{};
        return;
    }
    // Lines are drawn with repetition, so a question can come up twice and a file with fewer lines
    // than questions still fills the table.
    for (TriviaQuestion& question : gLoadProgress.questions)
        question = PrepareTrivia(lines[static_cast<size_t>(Rand()) % lines.size()].c_str());
}

//! Advances the trivia clock and draws the question or the answer.
void DrawTrivia(qDevice* device, int percent, int32_t dx, int32_t dy)
{
    LoadProgressState& state = gLoadProgress;
    // A negative count means the file has not been tried. PrepareQuestions stores zero or more,
    // even when the file is missing, so it is not read again while that count stands.
    if (percent == 0 && state.triviaLines < 0)
        PrepareQuestions(device);
    const uint32_t now = device->GetTime();
    // The countdown runs on real time between draws. The unsigned difference stays right when the
    // clock wraps around.
    state.countdown -= static_cast<int32_t>(now - state.lastDrawTime);
    state.lastDrawTime = now;
    // An answer that has run out gives way to the next question, and a question to its own answer;
    // a held answer stays.
    if (state.countdown < 0 && !state.answerHeld)
    {
        if (state.showingAnswer)
        {
            state.showingAnswer = 0;
            state.questionIndex = (state.questionIndex + 1) % LoadProgressState::kQuestions;
            state.countdown = LoadProgressState::kQuestionTime;
        }
        else
        {
            state.showingAnswer = 1;
            state.countdown = LoadProgressState::kAnswerTime;
        }
    }
    // Near the end the answer must still get its turn. At 95 percent a question with 5000 left
    // turns into its answer at once, one with 7000 left waits, and above 98 the answer shows
    // regardless. Holding it stops the clock from moving on to another question.
    if ((percent > kHoldAnswerPercent && !state.showingAnswer && state.countdown < kHoldAnswerTime) ||
        percent > kShowAnswerPercent)
        state.showingAnswer = state.answerHeld = 1;
    if (state.triviaLines <= 0)
        return;
    const TriviaQuestion& shown = state.questions[state.questionIndex];
    const char* text = state.showingAnswer ? shown.answer : shown.question;
    // Centred on a 640-wide layout, then shifted: text 200 wide starts at 220, or at 412 on a
    // screen 1024 wide.
    if (BitmapFont* font = gGameApp->fonts[GameApp::kRegularFont])
        font->DrawText(device, (640 - font->GetTextWidth(text)) / 2 + dx, kTriviaY + dy, 1.0f, text);
}

void DrawProgress(int percent, bool trivia)
{
    LoadProgressState& state = gLoadProgress;
    // A repeated percentage draws nothing, so the trivia clock also advances only when the
    // percentage changes.
    if (percent == state.lastStep)
        return;
    qDevice* device = gGameApp->device;
    if (BitmapFont* small = gGameApp->fonts[GameApp::kSmallFont])
    {
        small->red = 0.96f;
        small->green = 1.0f;
        small->blue = 0.62f;
    }
    if (BitmapFont* regular = gGameApp->fonts[GameApp::kRegularFont])
        regular->red = regular->green = regular->blue = 1.0f;
    device->SetBackgroundColor(0xFF000000);
    device->BeginScene(1);
    const int32_t width = device->GetScreenWidth();
    // Half the room left around a 640 by 480 layout: (800 - 640) / 2 = 80 and (600 - 480) / 2 =
    // 60. Other widths get no shift.
    const int32_t dx = width == 800 ? 80 : width == 1024 ? 192 : 0;
    const int32_t dy = width == 800 ? 60 : width == 1024 ? 144 : 0;
    qBitmap* back = device->GetBackBuffer();
    if (state.picture)
        state.picture->Blit(0, 0, back);
    // The width is cut to whole pixels: 25 percent of 206 is 51.5, drawn as 51.
    back->FillRect(kBarX + dx, kBarY + dy, static_cast<int32_t>(percent * 0.01 * kBarWidth), kBarHeight, kBarColour);
    if (trivia)
        DrawTrivia(device, percent, dx, dy);
    device->EndScene();
    state.lastStep = percent;
}
} // namespace

// A line holds the right answer's letter, an optional comma and tab, then the question and its
// answers, parted by tabs. "B,", tab, "Q", tab, "x", tab, "y" gives the question "Q" with "A: x"
// and "B: y" below it, and the answer "B: y". An empty line gives an empty question.
TriviaQuestion PrepareTrivia(const char* line)
{
    TriviaQuestion prepared;
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (text.empty())
        return prepared;
    const char letter = text[0];
    size_t at = 1;
    if (at < text.size() && text[at] == ',')
        ++at;
    if (at < text.size() && text[at] == '\t')
        ++at;
    std::vector<std::string> fields;
    // The test includes the end of the text, so even a line with only a letter yields one empty
    // field and fields.front() below is valid.
    while (at <= text.size())
    {
        const size_t tab = text.find('\t', at);
        fields.push_back(text.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos)
            break;
        at = tab + 1;
    }
    Append(prepared.question, sizeof prepared.question, fields.front());
    // Field 0 is the question, so fields 1 to 4 become A to D; further fields are ignored.
    for (size_t i = 1; i < fields.size() && i <= 4; ++i)
    {
        const char answerLetter = static_cast<char>('A' + (i - 1));
        Append(prepared.question, sizeof prepared.question, std::string("\n") + answerLetter + ": " + fields[i]);
        if (answerLetter == letter)
            Append(prepared.answer, sizeof prepared.answer, std::string(1, answerLetter) + ": " + fields[i]);
    }
    Append(prepared.question, sizeof prepared.question, "\n");
    return prepared;
}

void HuntSession::ShowLoadProgress(int percent, const char*)
{
    DrawProgress(percent, true);
}

// Unloading shows the bar without trivia but shares lastStep with loading, so a percentage equal
// to the last one drawn by either is skipped.
void HuntSession::ShowUnloadProgress(int percent, const char*)
{
    DrawProgress(percent, false);
}
