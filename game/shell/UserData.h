#pragma once

#include <cstdint>
#include <string>

//! What the player gives the score web site, kept in the text file "user.dat", one value a
//! line: name, full name, state, e-mail, user id, birth year ("%d", -1 unknown, not read back).
struct UserData
{
    //! Longest text of each field.
    static constexpr size_t kNameLength = 255;
    static constexpr size_t kFullNameLength = 63;
    static constexpr size_t kStateLength = 15;
    static constexpr size_t kEmailLength = 63;
    static constexpr size_t kUserIdLength = 31;

    std::string name;
    std::string fullName;
    std::string state;
    std::string email;
    std::string userId;
    int32_t birthYear = -1;
};

//! The file in the working folder.
inline constexpr const char* kUserDataFile = "user.dat";

//! The fields of the file's text: each line taken whole (a CR before its end dropped), then cut
//! to its field's length, so an overlong line never runs into the next field. Missing lines
//! leave their fields empty; the birth year is not read.
UserData ParseUserData(const std::string& text);
//! The file's text: the five fields and the birth year, a line each.
std::string FormatUserData(const UserData& data);

//! The file's fields when it exists (true); otherwise empty fields with the user id made of
//! newId ("%u"; the game passes the low 32 bits of the processor's time-stamp counter).
bool ReadUserData(const char* path, UserData& data, uint32_t newId);
//! Writes the file, replacing it only once the new one is complete; false, with why in error,
//! when that fails.
bool WriteUserData(const char* path, const UserData& data, std::string& error);
