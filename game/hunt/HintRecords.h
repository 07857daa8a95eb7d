#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

//! One message of the hint file: who speaks and what is said.
struct HintRecord
{
    //! Title and body widths, terminator included.
    static constexpr int kTitleSize = 256;
    static constexpr int kBodySize = 1024;

    //! Portrait 0 (the warden) to 7; other values come straight from the file.
    int32_t portrait = 0;
    //! Not shown; kept for the file's reader.
    std::string title;
    std::string body;
};

//! The records of a hint file's text. Each is a line with the portrait index, a title line
//! and a body running to the first '-'; the '-' and the character before it (normally the
//! newline of the last body line) are dropped, and the rest of the '-' line is skipped. A
//! title keeps its first 255 characters, a body its first 1,022 (its field with the '-');
//! a record that reaches the end of the text before its '-' ends the list without it.
std::vector<HintRecord> ParseHintRecords(std::string_view text);

//! Reads the hint file through the file layer (archives ".za"); false when it does not open.
bool ReadHintFile(const char* path, std::vector<HintRecord>* records);
