#pragma once

#include <QDialog>

//! The texture picker of the tile tools.
class TTexPickForm : public QDialog
{
public:
    TTexPickForm();
};

extern TTexPickForm* TexPickForm;
