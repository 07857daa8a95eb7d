#pragma once

#include <string>
#include <vector>

//! The folder of the running program, without a trailing separator; "." when unknown.
std::string ProgramFolder();

//! Starts the program at path with the arguments (after its own name) in the current folder
//! and waits, however long, for it to end. Its exit status, or -1 when it could not be
//! started or did not end normally.
int RunProgramAndWait(const std::string& path, const std::vector<std::string>& arguments);
