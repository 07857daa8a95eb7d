#pragma once

#include <QDialog>

class QProgressBar;

//! The saving window; no command shows it.
class TSavingForm : public QDialog
{
public:
    TSavingForm();

    QProgressBar* ProgressBar1 = nullptr;
};

extern TSavingForm* SavingForm;
