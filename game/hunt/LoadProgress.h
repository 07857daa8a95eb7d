#pragma once

// What the loading screen keeps between its draws: the step last drawn, the picture behind
// it and the trivia questions shown while an area loads.

#include <cstdint>

class qBitmap;

//! One prepared trivia question: the question with its lettered answers, and the answer.
struct TriviaQuestion
{
    static constexpr int kQuestionSize = 1024;
    static constexpr int kAnswerSize = 256;
    char question[kQuestionSize] = {};
    char answer[kAnswerSize] = {};
};

struct LoadProgressState
{
    static constexpr int kQuestions = 20;
    //! Milliseconds a question and an answer stay up.
    static constexpr int32_t kQuestionTime = 10000;
    static constexpr int32_t kAnswerTime = 7000;

    //! The percent last drawn; -1 makes the next call draw.
    int32_t lastStep = -1;
    //! Drawn behind the bar; not owned (the area loader makes and releases it).
    qBitmap* picture = nullptr;
    //! Milliseconds the shown question or answer has left.
    int32_t countdown = kQuestionTime;
    //! Device time of the last draw.
    uint32_t lastDrawTime = 0;
    uint8_t showingAnswer = 0;
    //! The answer turned up near the end of the load and stays.
    uint8_t answerHeld = 0;
    //! The question shown, 0..19.
    int32_t questionIndex = 0;
    //! Lines of the trivia file; -1 until it is read.
    int32_t triviaLines = -1;
    TriviaQuestion questions[kQuestions];
};

extern LoadProgressState gLoadProgress;

//! The question of one trivia line: the correct letter ("A" to "D", ended by a comma or a
//! tab), then the question and four answers, separated by tabs. Answers the line lacks are
//! left out; without the correct one the answer text stays empty.
TriviaQuestion PrepareTrivia(const char* line);
