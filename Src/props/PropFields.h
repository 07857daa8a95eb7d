#pragma once

// What the property lines' words become in the properties' fields.

#include "props/PropLineWords.h"

#include <cstddef>
#include <cstdint>
#include <string>

//! Whether the line's keyword (word 0) equals text without regard to case.
bool KeywordIs(const PropLineWords& words, const char* text);
//! Word index as a byte; values outside 0..255 are held at the nearer end.
uint8_t WordByte(const PropLineWords& words, int index, uint8_t missing);
//! The original line from the start of word index to its end, without the trailing blanks
//! and line ends; empty when the word is missing. original is the line as it was before
//! words split line, which must be the buffer they were split in.
std::string RestOfLine(const PropLineWords& words, int index, const char* line, const std::string& original);
//! Copies text into a field of size bytes, cut at the field's width, always terminated.
void CopyPropText(char* field, size_t size, const char* text);
