#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

//! The one-line prompt for property lines, names and folders; callers change its caption
//! while they use it and set it back to "Property Edit".
class TAddPropForm : public QDialog
{
public:
    TAddPropForm();

    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TAddPropForm* AddPropForm;
