#pragma once

#include <cstdint>
#include <vector>

//! The words of a property line, split in place at blanks and line ends. Numbers are read
//! in the C locale from the front of a word, as atof and atoi read them; a word that holds
//! no (finite) number reads as 0, and a missing word as the caller's default.
class PropLineWords
{
public:
    explicit PropLineWords(char* line);

    int Count() const { return static_cast<int>(words.size()); }
    //! Word index (0 is the keyword), or null past the last.
    const char* Word(int index) const;
    float Float(int index, float missing) const;
    int32_t Int(int index, int32_t missing) const;

private:
    std::vector<const char*> words;
};
