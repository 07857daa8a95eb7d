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
    void FormShow();
    void FormHide();

    //! The animation beside the text.
    QWidget* Animate1 = nullptr;
    QLabel* Text = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

extern TWaitForm* WaitForm;
