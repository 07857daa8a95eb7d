#pragma once

#include <QDialog>

//! The progress window of the lightmap generator.
class TProgressForm : public QDialog
{
public:
    TProgressForm();
};

extern TProgressForm* ProgressForm;
