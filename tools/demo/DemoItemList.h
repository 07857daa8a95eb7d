#pragma once

#include <string>
#include <vector>

//! The item list "GameData/Items/iteminfo.txt": one line for each item id 0..76, with its
//! name, price, icon folder, category and a short description.
std::string DemoItemListText();

//! The icon folders the item list names that no tool folder has (outfits, ammunition).
std::vector<std::string> DemoItemListOwnFolders();
