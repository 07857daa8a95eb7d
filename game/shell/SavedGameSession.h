#pragma once

#include "game/shell/SavedGame.h"

#include <cstdint>
#include <string>
#include <vector>

class HuntSession;

// Saved games as the hunt session holds them: the folder "Saves", taking a hunt into a
// SavedGame and putting one back.

//! The folder of the saved games.
extern const char* const kSavesFolder;
//! Listed at most.
constexpr int kMaxSavedGames = 64;

//! "Saves/<name>", with ".sav" appended when the name has no extension.
std::string SavedGamePath(const std::string& name);
//! The first 64 "Saves/*.sav" names, sorted, without folder and extension.
std::vector<std::string> ListSavedGames();

//! A "Warning:" line with the text, on the error output and in the renderer's log.
void LogSavedGameWarning(const std::string& text);

//! The sky type of a clock value: hours 5-6 and 18-19 give 2, 7-17 give 0, the night 1.
int32_t SkyTypeOfClock(int32_t clock);

//! The species ids of the session's list, in its order.
std::vector<int32_t> SessionSpeciesIds(const HuntSession& session);
//! The hunt as it stands: the career, the hunter, the slots, the animals, the per-species
//! values, the vehicles, the GPS marker, the unclaimed kills and the last shot.
SavedGame CaptureSavedGame(HuntSession& session);

//! Writes the file through ReplaceFile, making "Saves" when it is missing; an old file is
//! kept whole when the write fails. False, with the reason in error.
bool WriteSavedGameFile(const std::string& path, const SavedGame& game, std::string& error);
//! Reads and parses the whole file against the session's species table. False, with the
//! reason in error, when it does not open or does not parse.
bool ReadSavedGameFile(const std::string& path, SavedGame& game, std::string& error);

//! Loads the file into the hunt: a file that does not open or parse loads nothing, writes a
//! "Warning:" line with the reason and answers false, leaving the caller's screen as it is.
//! A career-only file goes to the hunt hub (fromPanel: the hunt's area is taken down first);
//! an in-hunt file reloads its area and puts the hunt back. An error while the area loads
//! ends the program after showing its text.
bool LoadSavedGame(const std::string& path, bool fromPanel);
//! Puts a parsed in-hunt game back into the session's freshly loaded area: the clock, the
//! hunter, the slots, the animals, the per-species values, the vehicles, the GPS marker, the
//! unclaimed kills, the last shot and the sky.
void RestoreHuntState(HuntSession& session, const SavedGame& game);
