/*
 * Keeps the calls that recording objects receive and turns them into text that tests can compare.
 * Arguments become strings through the ArgText overloads before Add stores them, so a later change
 * to an object does not alter the log. The look-ups match on the operation's name alone, whatever
 * object received the call.
 */
#include "support/CallLog.h"

#include "support/RecordingObjects.h"

#include <cstdio>
#include <cstring>

std::string RecordedCall::Text() const
{
    std::string text = object.empty() ? name : object + "." + name;
    text += "(";
    for (size_t i = 0; i < args.size(); ++i)
        text += (i ? ", " : "") + args[i];
    return text + ")";
}

void CallLog::Add(std::string object, std::string name, std::vector<std::string> args)
{
    calls.push_back({std::move(object), std::move(name), std::move(args)});
}

std::vector<std::string> CallLog::Texts() const
{
    std::vector<std::string> texts;
    for (const RecordedCall& call : calls)
        texts.push_back(call.Text());
    return texts;
}

std::vector<std::string> CallLog::Texts(const std::string& name) const
{
    std::vector<std::string> texts;
    for (const RecordedCall& call : calls)
    {
        if (call.name == name)
            texts.push_back(call.Text());
    }
    return texts;
}

int CallLog::Count(const std::string& name) const
{
    int count = 0;
    for (const RecordedCall& call : calls)
        count += call.name == name;
    return count;
}

// Searches from the back. The pointer refers into calls, so a later Add or Clear may leave it
// dangling.
const RecordedCall* CallLog::Last(const std::string& name) const
{
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
    {
        if (it->name == name)
            return &*it;
    }
    return nullptr;
}

std::string ArgText(int32_t value)
{
    return std::to_string(value);
}

std::string ArgText(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", value);
    return text;
}

// Six significant digits, so floats that differ only beyond those give the same text.
std::string ArgText(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

std::string ArgText(bool value)
{
    return value ? "true" : "false";
}

// Without this overload a string literal would convert to bool and be logged as "true".
std::string ArgText(const char* value)
{
    return value != nullptr ? value : "null";
}

std::string ArgText(qBitmap* value)
{
    if (value == nullptr)
        return "null";
    // The cast picks out the test's own bitmaps, which are logged by label; others fall back on
    // their name.
    if (auto* bitmap = dynamic_cast<RecordingBitmap*>(value))
        return bitmap->Label();
    return value->GetName();
}

std::string ArgText(const qMaterial* value)
{
    if (value == nullptr)
        return "null";
    // strnlen stops at the end of the array, so a name that fills it without a terminating zero is
    // still read within bounds.
    return std::string(value->name, strnlen(value->name, sizeof(value->name)));
}

std::string MatrixText(const float matrix[16])
{
    std::string text;
    for (int i = 0; i < 16; ++i)
        text += (i ? " " : "") + ArgText(matrix[i]);
    return text;
}
