#pragma once

#include <string>
#include <vector>

//! The settings of the encoded score: the cipher key and the score web site's address. The
//! optional "scores.cfg" in the working folder overrides the defaults: line 1 the key of
//! exactly 10 characters, line 2 the address.
struct ScoreSettings
{
    static constexpr size_t kKeyLength = 10;

    std::string key = "ScoreKey01";
    std::string siteAddress = "www.huntplay-scores.example";
};

//! The file that overrides the defaults.
inline constexpr const char* kScoreSettingsFile = "scores.cfg";

//! The settings the text gives over the defaults; lines may end in CR LF. A key line that is
//! not 10 characters, or an empty address line, keeps that default and says why in warnings.
ScoreSettings ParseScoreSettings(const std::string& text, std::vector<std::string>& warnings);

//! The defaults, overridden by the file when it exists.
ScoreSettings ReadScoreSettings(const char* path, std::vector<std::string>& warnings);
