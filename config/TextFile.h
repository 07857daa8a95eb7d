#pragma once

#include <cstdio>
#include <memory>
#include <string>

//! Closes a C stream when it goes out of scope.
struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

//! Opens a text file for reading; null when it cannot be opened.
FilePtr OpenTextFile(const std::string& path);

//! Reads one line of a text file into line, without its line end ("\n" or "\r\n") and
//! without any carriage return before it. The whole line is consumed, but only its first
//! max characters are kept, so an overlong line never spills into the next one. Returns
//! false at the end of the file or on a read error, with line left empty.
bool ReadTextLine(FILE* file, std::string& line, size_t max);

//! True when the value, written as a line, reads back as itself: it holds no newline and
//! does not end in a carriage return.
bool FitsOnOneLine(const std::string& value);

//! The decimal number a line begins with (after blanks, with an optional sign); 0 when the
//! line begins with none. Values outside int are clamped to its range.
int LeadingInt(const std::string& line);
