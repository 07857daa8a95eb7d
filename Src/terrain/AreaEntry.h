#pragma once

#include "core/TextUtils.h"

#include <cstdint>

//! Width of every text field of the area document and of the area file.
constexpr int kAreaTextSize = 255;
static_assert(kAreaTextSize == kPropertyLineSize, "property lines are area text fields");

//! One object-library entry of an area: a model, its name and its property lines.
struct AreaEntry
{
    char modelFile[kAreaTextSize]; //!< the model file (.tesk or .oct)
    char name[kAreaTextSize];      //!< the object name shown in the library
    //! Up to five property lines; the first empty line ends the list.
    char props[kPropertyLineCount][kPropertyLineSize];
    int32_t library; //!< index into the document's libraryNames
    int32_t visual;  //!< which visual of the model file the entry uses (0 is the first)
    AreaEntry* next;
};
