#include "Aboutunit.h"

#include "Mapunit.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox() : QDialog(MainForm)
{
    setWindowTitle("About");
}
