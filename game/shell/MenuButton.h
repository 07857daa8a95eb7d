#pragma once

#include <cstdint>

class ImageButton;

//! A menu button from its stem's three pictures in the folder (which ends in '/'):
//! "<stem>B.tga" normal, "<stem>D.tga" pressed, "<stem>O.tga" hover. Throws "Can't load %s".
ImageButton* AddMenuButton(int32_t x, int32_t y, const char* folder, const char* stem);
