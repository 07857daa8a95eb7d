#pragma once

#include <functional>
#include <string>
#include <vector>

//! The 3D provider the editor opens: the first, in the order given, whose name contains
//! "Miles Fast" (letter case counts); when none does, what best gives (the ranking file's
//! choice, asked for only then).
int ChooseSoundProvider(const std::vector<std::string>& names, const std::function<int()>& best);
