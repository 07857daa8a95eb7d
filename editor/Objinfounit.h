#pragma once

#include <QDialog>

//! Facts about the selected object type.
class TObjInfoForm : public QDialog
{
public:
    TObjInfoForm();
};

extern TObjInfoForm* ObjInfoForm;
