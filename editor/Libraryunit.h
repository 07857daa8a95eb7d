#pragma once

#include <QDialog>

//! Chooses or names an object library group.
class TLibraryForm : public QDialog
{
public:
    TLibraryForm();
};

extern TLibraryForm* LibraryForm;
