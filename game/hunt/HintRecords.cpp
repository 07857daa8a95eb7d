/*
 * One offset runs through the whole text: NextLine moves it over the portrait and title lines,
 * then ParseHintRecords moves it past the body and the '-' line itself. Lines are views into the
 * text and become strings only when stored in a record. ReadHintFile supplies the bytes and
 * replaces the caller's list.
 */
#include "game/hunt/HintRecords.h"

#include "pack/PackFile.h"

#include <charconv>

namespace
{
//! The line from at (newline excluded); at moves past its newline. False at the end of text.
bool NextLine(std::string_view text, size_t* at, std::string_view* line)
{
    // A final newline adds no empty line: after "A\n" the offset equals the size and the walk
    // ends.
    if (*at >= text.size())
        return false;
    const size_t end = text.find('\n', *at);
    const size_t stop = end == std::string_view::npos ? text.size() : end;
    *line = text.substr(*at, stop - *at);
    *at = end == std::string_view::npos ? text.size() : end + 1;
    return true;
}

// Blanks and a plus sign are skipped by hand because std::from_chars accepts neither. "  +3 x"
// gives 3; text without a number, or one too large, gives 0.
int32_t LeadingInteger(std::string_view line)
{
    size_t at = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    if (at < line.size() && line[at] == '+')
        ++at;
    int32_t value = 0;
    const char* first = line.data() + at;
    if (std::from_chars(first, line.data() + line.size(), value).ec != std::errc())
        return 0;
    return value;
}

// The limit counts the characters kept, not the carriage returns dropped.
std::string WithoutCarriageReturns(std::string_view text, size_t limit)
{
    std::string out;
    for (char c : text)
    {
        if (out.size() >= limit)
            break;
        if (c != '\r')
            out.push_back(c);
    }
    return out;
}
} // namespace

std::vector<HintRecord> ParseHintRecords(std::string_view text)
{
    std::vector<HintRecord> records;
    size_t at = 0;
    std::string_view line;
    while (NextLine(text, &at, &line))
    {
        HintRecord record;
        record.portrait = LeadingInteger(line);
        if (!NextLine(text, &at, &line))
            break;
        record.title = WithoutCarriageReturns(line, HintRecord::kTitleSize - 1);
        // The search starts after the title, so a '-' in the title does not end the record, but
        // the first one in the body does.
        const size_t dash = text.find('-', at);
        if (dash == std::string_view::npos)
            break;
        // Line ends of either kind read alike; the character before the '-' then goes.
        std::string body = WithoutCarriageReturns(text.substr(at, dash - at), std::string::npos);
        // Example: "Stay low.\r\n-" becomes "Stay low.".
        if (!body.empty())
            body.pop_back();
        if (body.size() > HintRecord::kBodySize - 2)
            body.resize(HintRecord::kBodySize - 2);
        record.body = std::move(body);
        const size_t lineEnd = text.find('\n', dash);
        at = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
        records.push_back(std::move(record));
    }
    return records;
}

bool ReadHintFile(const char* path, std::vector<HintRecord>* records)
{
    PackSetExtension(".za");
    PackFile* file = PackOpen(path, "rb");
    if (!file)
        return false;
    // The bytes must outlive the view given to the parser; the records hold copies, so they may go
    // afterwards. When the file does not open, the caller's list is left untouched.
    const std::vector<uint8_t> bytes = PackReadAll(file);
    PackClose(file);
    *records = ParseHintRecords(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return true;
}
