#pragma once

#include <QDialog>

class QLabel;

//! The wait window shown on top while a long command runs; callers set its text.
class TWaitForm : public QDialog
{
public:
    TWaitForm();

    QLabel* Text = nullptr;
};

extern TWaitForm* WaitForm;
