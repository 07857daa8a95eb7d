#pragma once

#include "ObjectPictures.h"

#include <vector>

//! The pictures of the hunt's summary and of the high-score lists under GameData: the
//! backgrounds, scroll bars, sliders and buttons, the badge, the area pictures, the rivals'
//! portraits, the user-data pictures and the campaign list's picture. Paths relative to the
//! data root.
std::vector<NamedPicture> ScorePictures();
