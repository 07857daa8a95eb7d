#pragma once

#include <QDialog>

//! A saving progress window that no command shows.
class TSavingForm : public QDialog
{
public:
    TSavingForm();
};

extern TSavingForm* SavingForm;
