#pragma once

#include <functional>
#include <string>

class QWidget;

// The filters of the main window's file dialogs, in Qt's form.
//! OpenDialog and SaveDialog: area files.
constexpr const char* kMapFilesFilter = "Map Files (*.mpb)";
//! SaveDialog1: screenshots and picture exports.
constexpr const char* kPictureFilesFilter = "TGA Image Files (*.tga);;BMP Image Files (*.bmp)";
//! OpenDialog1: picture imports.
constexpr const char* kTgaFilesFilter = "TGA Files (24 bit) (*.tga)";
//! OpenDialog2: models of the object library.
constexpr const char* kModelFilesFilter = "Tesk Objects (*.tesk);;Octree Objects (*.oct);;qMorph Objects (*.qmf)";
//! SaveDialog2 and OpenDialog3: text maps.
constexpr const char* kTextMapFilesFilter = "qTerrain .MAP (*.map)";

enum class FileDialogKind
{
    Open,
    Save,
};

//! Runs an open or save dialog with a filter in Qt's form ("Map Files (*.mpb)"); the chosen
//! path, or empty when cancelled. The dialog never changes the working folder and never
//! asks about replacing a file itself: the commands ask once the final name is known.
std::string RunFileDialog(QWidget* parent, FileDialogKind kind, const std::string& filter);

//! Where file dialogs go instead of the screen while set (tests answer them); an empty
//! function puts them back on the screen.
using FileDialogHook = std::function<std::string(FileDialogKind kind, const std::string& filter)>;
void SetFileDialogHook(FileDialogHook hook);

//! True when path names no existing file, or the user agrees to replace it.
bool ConfirmReplace(QWidget* parent, const std::string& path);
