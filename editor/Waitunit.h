#pragma once

#include <QDialog>

class QLabel;

//! The wait window shown on top while a long command runs; callers set its text.
class TWaitForm : public QDialog
{
public:
    TWaitForm();

    //! Shows the window with the text, painted at once.
    void ShowWaiting(const char* text);
    //! Hides the window and puts back its usual text.
    void HideWaiting();

    QLabel* Text = nullptr;
};

extern TWaitForm* WaitForm;
