#pragma once

#include "DemoHuntAreas.h"
#include "ObjectPictures.h"

#include <string>
#include <vector>

// The area map's pictures under "GameData/Items/Map1/": a map of each hunting area drawn
// from its area document, and the panel with its buttons, the label box, the markers and
// the flags.

//! The map picture's size: the panel's map window.
inline constexpr int kDemoAreaMapSize = 332;
//! The panel, and the panel buttons' size (done is a short one).
inline constexpr int kDemoMapPanelWidth = 450, kDemoMapPanelHeight = 410;
inline constexpr int kDemoMapButtonWidth = 72, kDemoMapButtonHeight = 80, kDemoMapDoneHeight = 32;

//! "GameData/Items/Map1/map%d.tga" of the career area value (area + 1).
std::string DemoAreaMapPath(int area);

//! The area seen from above: its ground's colours shaded by the slopes, its water and
//! contour lines, north at the top.
Picture HuntAreaMap(const AreaFile& area, HuntLand land);

//! Every picture of the folder but the hunting areas' maps: the custom map's plain sheet
//! ("map0.tga"), "intface.tga", "PlaceD.tga", "DelD.tga", "EditD.tga", "DoneD.tga",
//! "editText.tga", "guyeth.tga", "truck.tga", "trucks.tga", "flagB.tga" and "flagG.tga".
std::vector<NamedPicture> DemoAreaMapPictures();
