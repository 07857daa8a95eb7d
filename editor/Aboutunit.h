#pragma once

#include <QDialog>

//! The about box.
class TAboutBox : public QDialog
{
public:
    TAboutBox();
};

extern TAboutBox* AboutBox;
