#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PackFile;

//! Reads one of the game's text data files line by line through the file layer (so it may
//! sit in a ".za" archive): lines of at most 1023 characters, comment lines ('/' first) and
//! lines without a word skipped, words split at any of the separators, runs of separators
//! counting as one.
class DataFileLines
{
public:
    //! Opens the file; IsOpen tells whether it was found.
    DataFileLines(const char* path, const char* separators);
    ~DataFileLines();
    DataFileLines(const DataFileLines&) = delete;
    DataFileLines& operator=(const DataFileLines&) = delete;

    bool IsOpen() const { return file != nullptr; }
    //! The words of the next line that has any; false at the end of the file. A line longer
    //! than 1023 characters is passed over whole and counted in overlongLines.
    bool Next(std::vector<std::string>& words);
    //! Line number (from 1) of the line Next returned last.
    int LineNumber() const { return lineNumber; }

    int overlongLines = 0;

private:
    PackFile* file = nullptr;
    std::string separators;
    int lineNumber = 0;
};

//! The number at the front of a word as atoi reads it (blanks, a sign, digits; anything else
//! ends it; no digits read as 0), held to the int32 range.
int32_t DataInt(const std::string& word);
//! The number at the front of a word as atof reads it, in the C locale; 0 when there is
//! none or it is not finite.
float DataFloat(const std::string& word);
