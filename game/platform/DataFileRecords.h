#pragma once

// The record files of the game's data (species, guns, ammunition): one record a line, fields
// split on commas and line ends, each accepted line put at the front of its list.

#include "core/TeskError.h"
#include "core/qList.h"
#include "driver/qDevice.h"
#include "game/platform/DataFileLines.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

//! Copies a word into a fixed text field; false when it does not fit with its terminator.
template <size_t N> bool CopyDataText(char (&field)[N], const std::string& word)
{
    if (word.size() >= N)
        return false;
    std::memcpy(field, word.c_str(), word.size() + 1);
    return true;
}

//! Reads the record file at path: parse turns a line's words into a record, or gives null
//! with the reason, and the line is left out with a "Warning: " line in the log. Accepted
//! records go to the front of the list, so it runs in reverse file order. Throws TeskError
//! "Can't open <path>".
template <class Record, class Parse>
void ReadDataRecords(qList<Record>& records, const char* path, qDevice* log, Parse parse)
{
    DataFileLines lines(path, ",\n\r");
    if (!lines.IsOpen())
        throw TeskError("Can't open %s", path);
    std::vector<std::string> words;
    std::string why;
    while (lines.Next(words))
    {
        std::unique_ptr<Record> record = parse(words, why);
        if (!record)
        {
            log->DebugLog("Warning: Line %d of %s left out: %s", lines.LineNumber(), path, why.c_str());
            continue;
        }
        records.AddHead(record.release());
    }
    if (lines.overlongLines)
        log->DebugLog("Warning: %d lines over 1023 characters left out of %s", lines.overlongLines, path);
}

//! Deletes every record and empties the list.
template <class Record> void DeleteDataRecords(qList<Record>& records)
{
    while (records.head)
    {
        Record* record = records.head->item;
        records.Unlink(records.head);
        delete record;
    }
}
