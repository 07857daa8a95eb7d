// The trivia file is data anyone can edit: each line of any bytes (as the loading screen
// reads them, up to 1023 characters) gives a question and an answer that end inside their
// fields, and an answer is empty or starts with its letter A to D.
#include "game/hunt/LoadProgress.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    while (at < text.size())
    {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, std::min<size_t>(end - at, 1023));
        at = end;
        const TriviaQuestion prepared = PrepareTrivia(line.c_str());
        if (std::memchr(prepared.question, 0, sizeof prepared.question) == nullptr ||
            std::memchr(prepared.answer, 0, sizeof prepared.answer) == nullptr)
            __builtin_trap();
        const char letter = prepared.answer[0];
        if (letter != '\0' && (letter < 'A' || letter > 'D' || std::strncmp(prepared.answer + 1, ": ", 2) != 0))
            __builtin_trap();
    }
    return 0;
}
