/*
 * Checks the text helpers at their limits: BoundedFormat with formats and arguments that are too
 * long, TeskError's text through copying and throwing, and FindObjectProperty on lines that fill
 * their whole field. Buffers get known text or canary bytes beforehand, so that a write where none
 * belongs shows up.
 */
#include "core/TeskError.h"
#include "core/TextUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(BoundedFormat, FormatsUpToTheLongestFormatAndNoFurther)
{
    char buffer[kBoundedTextSize];
    // The two characters of "%d" bring the format to exactly kBoundedFormatMax, the longest that
    // is still formatted.
    std::string format(kBoundedFormatMax - 2, 'a');
    format += "%d";
    std::strcpy(buffer, "untouched");
    BoundedFormat(buffer, format.c_str(), 7);
    EXPECT_EQ(std::string(buffer), std::string(kBoundedFormatMax - 2, 'a') + "7");

    format += "b"; // one character too many
    std::strcpy(buffer, "untouched");
    EXPECT_EQ(BoundedFormat(buffer, format.c_str(), 7), buffer);
    EXPECT_STREQ(buffer, "untouched");
}

TEST(BoundedFormat, LongArgumentsAreCutAtTheBufferEnd)
{
    // The canary after the text must survive however long the path is.
    struct
    {
        char text[kBoundedTextSize];
        char canary[16];
    } guarded;
    std::memset(guarded.canary, 'Z', sizeof(guarded.canary));
    std::string path(5000, 'p');
    BoundedFormat(guarded.text, "Can't load %s: %s", path.c_str(), "reason");
    // The cut text fills the buffer up to its last byte, which holds the terminator.
    EXPECT_EQ(std::strlen(guarded.text), static_cast<size_t>(kBoundedTextSize - 1));
    for (char c : guarded.canary)
        EXPECT_EQ(c, 'Z');
}

TEST(TeskError, CarriesTheFormattedTextThroughCopies)
{
    TeskError error("Error loading %s", "renderer.so");
    TeskError copy = error;
    EXPECT_STREQ(copy.text, "Error loading renderer.so");
    try
    {
        throw copy;
    }
    catch (const TeskError& caught)
    {
        EXPECT_STREQ(caught.what(), "Error loading renderer.so");
    }
}

namespace
{
struct Lines
{
    char line[kPropertyLineCount][kPropertyLineSize] = {};
    // strncpy pads a short text with zeros, but leaves no terminator when the text fills the
    // field.
    void Set(int i, const char* text) { std::strncpy(line[i], text, kPropertyLineSize); }
};
} // namespace

TEST(FindObjectProperty, MatchesTheFirstWordExactly)
{
    struct Case
    {
        const char* line;
        bool matches;
    } cases[] = {
        {"EDITLOCK", true},
        {"EDITLOCK 1 2", true},
        {"  EDITLOCK", true}, // leading blanks are delimiters
        {"editlock", false},
        {"EDITLOCK2", false},
        {"\tEDITLOCK", false}, // only blanks separate words
        {"   ", false},
        {"", false},
        {"NOSHADOW EDITLOCK", false},
    };
    for (const Case& c : cases)
    {
        Lines lines;
        lines.Set(1, c.line);
        const char* found = FindObjectProperty(lines.line, "EDITLOCK");
        EXPECT_EQ(found != nullptr, c.matches) << "line '" << c.line << "'";
        if (c.matches)
        {
            // The result is the start of the line, not of the word, even with leading blanks.
            EXPECT_EQ(found, lines.line[1]);
        }
    }
}

TEST(FindObjectProperty, ReturnsTheEarliestLine)
{
    Lines lines;
    lines.Set(0, "NOSHADOW");
    lines.Set(2, "DYNSHADOW 3");
    lines.Set(4, "DYNSHADOW 9");
    EXPECT_EQ(FindObjectProperty(lines.line, "DYNSHADOW"), lines.line[2]);
    EXPECT_EQ(FindObjectProperty(lines.line, "LIGHT"), nullptr);
}

TEST(FindObjectProperty, LinesWithoutTerminatorStayInsideTheirField)
{
    // A full 255-byte word runs into the next line's bytes when read as a C string.
    Lines lines;
    std::memset(lines.line[0], 'X', kPropertyLineSize);
    lines.Set(1, "Y");
    EXPECT_EQ(FindObjectProperty(lines.line, "XY"), nullptr);
    std::string full(kPropertyLineSize, 'X');
    EXPECT_EQ(FindObjectProperty(lines.line, full.c_str()), lines.line[0]);
}
