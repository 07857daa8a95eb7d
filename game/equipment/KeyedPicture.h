#pragma once

#include <string>

class qBitmap;
class qDevice;

//! A picture for drawing onto the back buffer: loaded in the file's format, put into the
//! back buffer's and colour-keyed on magenta. Null when it does not load, with the
//! picture's error text in error.
qBitmap* LoadKeyedPicture(qDevice* device, const char* path, std::string* error);
