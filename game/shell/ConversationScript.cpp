/*
 * Finds one entry in a script's text by a linear search over its lines. A line starting with ':'
 * is a header holding id, type and fields, and the lines below it, up to the next header, are its
 * body; body lines starting with '/' are skipped. The entry is built locally and moved to the
 * caller on success, so a false result leaves the caller's entry untouched.
 */
#include "game/shell/ConversationScript.h"

#include <cstdlib>
#include <cstring>

namespace
{
constexpr const char* kSeparators = " ,\t\n\r";

//! Splits the script into lines without their line ends; a line is cut to the kept length
//! and what follows on it is dropped, so the tail of an overlong line never reads as a
//! header or an option of its own.
std::vector<std::string> SplitLines(const std::string& script)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < script.size())
    {
        size_t end = script.find('\n', start);
        if (end == std::string::npos)
            end = script.size();
        std::string line = script.substr(start, end - start);
        // Dropped before the cut, so a Windows line end does not count towards the kept length.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > static_cast<size_t>(ConversationEntry::kLineLength))
            line.resize(ConversationEntry::kLineLength);
        lines.push_back(std::move(line));
        // Steps over the line end. Blank lines in between are kept but a final line end adds none:
        // "a\n\nb\n" gives "a", "" and "b".
        start = end + 1;
    }
    return lines;
}

//! The words of a line split at the script's separators.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    size_t at = line.find_first_not_of(kSeparators);
    while (at != std::string::npos)
    {
        const size_t end = line.find_first_of(kSeparators, at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        // Runs of separators count as one, so "3, text" gives "3" and "text".
        at = end == std::string::npos ? end : line.find_first_not_of(kSeparators, end);
    }
    return words;
}

int32_t Number(const std::vector<std::string>& words, size_t index, int32_t otherwise)
{
    // The fallback covers a missing word only; a word that is not a number reads as 0.
    return index < words.size() ? static_cast<int32_t>(std::strtol(words[index].c_str(), nullptr, 10)) : otherwise;
}

//! A menu line: the first word is the target, the rest of the line the label (one blank
//! when there is none).
void AddOption(const std::string& line, ConversationEntry* entry)
{
    const size_t first = line.find_first_not_of(kSeparators);
    int32_t target = 0;
    std::string label;
    if (first != std::string::npos)
    {
        target = static_cast<int32_t>(std::strtol(line.c_str() + first, nullptr, 10));
        const size_t wordEnd = line.find_first_of(kSeparators, first);
        // Skips just blanks and tabs after the target, and later separators stay in the label: "5
        // Yes, please" gives target 5 and "Yes, please".
        const size_t labelStart = wordEnd == std::string::npos ? wordEnd : line.find_first_not_of(" \t", wordEnd);
        if (labelStart != std::string::npos)
            label = line.substr(labelStart);
    }
    // Both lists grow on each call, even for a blank line (target 0, label " "), because the panel
    // reads them by one index.
    entry->targets.push_back(target);
    entry->lines.push_back(label.empty() ? " " : label);
}
} // namespace

bool FindConversationEntry(const std::string& script, int32_t id, ConversationEntry* out,
                           const std::function<void(const std::string&)>& warn)
{
    const std::vector<std::string> lines = SplitLines(script);
    for (size_t header = 0; header < lines.size(); ++header)
    {
        if (lines[header].empty() || lines[header][0] != ':')
            continue;
        const std::vector<std::string> words = Words(lines[header].substr(1));
        if (words.empty() || Number(words, 0, -1) != id)
            continue;
        const std::string type = words.size() > 1 ? words[1] : "";
        ConversationEntry entry;
        if (type == "text")
        {
            entry.type = ConversationEntry::kText;
            // ":3 text 5 4 hello" shows entry 3 for 5 seconds, then entry 4, with the voice file
            // "hello". Without the 4 the next entry is -1, which closes the talk.
            entry.seconds = Number(words, 2, 0);
            entry.next = Number(words, 3, -1);
            if (words.size() > 4)
                entry.voice = words[4];
        }
        else if (type == "menu")
        {
            entry.type = ConversationEntry::kMenu;
            entry.previous = Number(words, 2, -1);
        }
        else
        {
            if (warn)
                warn("Warning: conversation id " + std::to_string(id) + ", unknown type: [" + type + "]");
            // The search goes on, so a later header with the same id and a known type can still
            // win.
            continue;
        }
        // The limit counts kept lines, so skipped '/' lines do not use it up.
        for (size_t body = header + 1;
             body < lines.size() && static_cast<int>(entry.lines.size()) < ConversationEntry::kMaxLines; ++body)
        {
            const std::string& line = lines[body];
            // Tested for emptiness first: a blank line does not end the body, and on a text page
            // it stays as an empty row.
            if (!line.empty() && line[0] == ':')
                break;
            if (!line.empty() && line[0] == '/')
                continue;
            if (entry.type == ConversationEntry::kMenu)
                AddOption(line, &entry);
            else
                entry.lines.push_back(line);
        }
        *out = std::move(entry);
        return true;
    }
    return false;
}
