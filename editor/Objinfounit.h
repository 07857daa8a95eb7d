#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

//! Facts about the object type chosen on the Object page.
class TObjInfoForm : public QDialog
{
public:
    TObjInfoForm();

    //! Name, model file, triangles, texture memory, number placed.
    QLabel *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr, *Panel5 = nullptr;
    QPushButton* Button1 = nullptr;
};

extern TObjInfoForm* ObjInfoForm;
