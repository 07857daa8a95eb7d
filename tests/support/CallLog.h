#pragma once

#include "driver/qDevice.h"

#include <string>
#include <vector>

//! One call a recording object received: the object's label (empty for the device), the
//! operation's name and its arguments as text.
struct RecordedCall
{
    std::string object;
    std::string name;
    std::vector<std::string> args;

    //! "Name(a, b)" for the device, "label.Name(a, b)" for other objects.
    std::string Text() const;
};

//! The calls received, in order, with look-ups for tests.
class CallLog
{
public:
    std::vector<RecordedCall> calls;

    void Add(std::string object, std::string name, std::vector<std::string> args);
    //! Every call as text.
    std::vector<std::string> Texts() const;
    //! The calls of one operation (any object) as text.
    std::vector<std::string> Texts(const std::string& name) const;
    int Count(const std::string& name) const;
    //! The last call of the operation, or null.
    const RecordedCall* Last(const std::string& name) const;
    void Clear() { calls.clear(); }
};

// Arguments as the log writes them: integers in decimal, colour words and masks (uint32_t)
// as 0xAARRGGBB, floats with %g, bools as true/false, texts as they are ("null" for null),
// bitmaps by their name (or label), materials by their name, matrices as 16 numbers.
std::string ArgText(int32_t value);
std::string ArgText(uint32_t value);
std::string ArgText(float value);
std::string ArgText(bool value);
std::string ArgText(const char* value);
std::string ArgText(qBitmap* value);
std::string ArgText(const qMaterial* value);
std::string MatrixText(const float matrix[16]);

//! The arguments of one call.
template <class... Args> std::vector<std::string> ArgList(const Args&... args)
{
    return {ArgText(args)...};
}
