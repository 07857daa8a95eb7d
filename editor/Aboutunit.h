#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

//! The about box.
class TAboutBox : public QDialog
{
public:
    TAboutBox();

    //! The program's picture, 46 by 46.
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    //! The third label.
    QLabel* Copyright = nullptr;
    QPushButton* OKButton = nullptr;
};

extern TAboutBox* AboutBox;
