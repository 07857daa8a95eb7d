#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

//! The progress of the lightmap generator, on top; hiding it asks the run to stop.
class TProgressForm : public QDialog
{
public:
    TProgressForm();

    void FormShow();
    //! "Cancel".
    void Button1Click();

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TProgressForm* ProgressForm;
