#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

//! How many objects Trim Object keeps between those it removes.
class TTrimObjectsForm : public QDialog
{
public:
    TTrimObjectsForm();

    QLabel* Label1 = nullptr;
    QLineEdit* TrimObjAmountEdit = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

extern TTrimObjectsForm* TrimObjectsForm;
