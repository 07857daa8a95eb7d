/*
 * Converts the player's details to and from a text of one value a line, and reads or writes it as
 * a file. A line's position alone tells which field it is, so ParseUserData and FormatUserData
 * must keep the same order.
 */
#include "game/shell/UserData.h"

#include "core/FileIO.h"

#include <sstream>

UserData ParseUserData(const std::string& text)
{
    UserData data;
    std::istringstream in(text);
    // A new field has to take the same place here as in FormatUserData.
    const std::pair<std::string*, size_t> fields[] = {{&data.name, UserData::kNameLength},
                                                      {&data.fullName, UserData::kFullNameLength},
                                                      {&data.state, UserData::kStateLength},
                                                      {&data.email, UserData::kEmailLength},
                                                      {&data.userId, UserData::kUserIdLength}};
    for (const auto& [field, length] : fields)
    {
        std::string line;
        if (!std::getline(in, line))
            break;
        // Dropped before the cut, so that the CR does not use up a character of the field's
        // length.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        *field = line.substr(0, length);
    }
    return data;
}

std::string FormatUserData(const UserData& data)
{
    return data.name + "\n" + data.fullName + "\n" + data.state + "\n" + data.email + "\n" + data.userId + "\n" +
           std::to_string(data.birthYear) + "\n";
}

bool ReadUserData(const char* path, UserData& data, uint32_t newId)
{
    std::vector<uint8_t> bytes;
    TeskError error;
    if (!ReadWholeFile(path, bytes, error))
    {
        // Clears whatever the caller's data held before, then gives it the new id; 7 becomes "7".
        data = UserData{};
        data.userId = std::to_string(newId);
        return false;
    }
    data = ParseUserData(std::string(bytes.begin(), bytes.end()));
    return true;
}

bool WriteUserData(const char* path, const UserData& data, std::string& error)
{
    const std::string text = FormatUserData(data);
    TeskError failure;
    // error is written only on failure and keeps its old text otherwise.
    if (ReplaceFile(path, text.data(), text.size(), failure))
        return true;
    error = failure.what();
    return false;
}
