#pragma once

#include <string>
#include <vector>

//! The game's two switches.
struct CommandLine
{
    bool windowed = false; //!< "-win"
    bool noSound = false;  //!< "-nosound"
};

//! Reads the switches from the command line's arguments, each split at blanks, without regard
//! to case; other words are ignored.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
