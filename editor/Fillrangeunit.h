/*
 * Declares the dialog in which two edits, each with its arrows, hold the limits of a height range.
 */
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class SpinArrows;

//! The range of heights Fill Height Range paints.
class TFillRangeForm : public QDialog
{
public:
    TFillRangeForm();

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    SpinArrows* UpDown1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit2 = nullptr;
    SpinArrows* UpDown2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

// Null at start; the form's constructor does not set it.
extern TFillRangeForm* FillRangeForm;
