#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

//! Chooses an object group, or names a new one.
class TLibraryForm : public QDialog
{
public:
    TLibraryForm();

    QLabel* Label1 = nullptr;
    //! Editable: a new group's name may be typed.
    QComboBox* ComboBox1 = nullptr;
    QPushButton* Button1 = nullptr;
};

extern TLibraryForm* LibraryForm;
