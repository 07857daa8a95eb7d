#pragma once

#include <QDialog>

//! The transition group window of the tile tools.
class TTransEdit : public QDialog
{
public:
    TTransEdit();
};

extern TTransEdit* TransEdit;
