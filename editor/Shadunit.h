#pragma once

#include <QDialog>

//! The settings of the lightmap generator.
class TShadForm : public QDialog
{
public:
    TShadForm();
};

extern TShadForm* ShadForm;
