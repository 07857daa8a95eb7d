#pragma once

#include "ObjectPictures.h"

#include <vector>

//! The pictures of the front screens, paths relative to the data root: the lodge (its
//! background, the six portraits, four stat bars, slider and buttons), the new-hunter screen,
//! the main menu, the new-game screen and the statistics. Each button stem has its normal
//! ("B"), pressed ("D") and hover ("O") face with its caption drawn.
std::vector<NamedPicture> FrontMenuPictures();
