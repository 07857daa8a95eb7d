#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

//! The settings of the lightmap generator.
class TShadForm : public QDialog
{
public:
    TShadForm();

    //! Selects the second resolution, "128".
    void FormCreate();

    //! Shadow darkness and sun brightness.
    QLineEdit* BaseBox = nullptr;
    QLineEdit* SunBox = nullptr;
    //! Resolution: texels per patch side.
    QComboBox* ComboBox1 = nullptr;
    QCheckBox* CheckBox3 = nullptr; //!< "Include Placed Lights"
    QCheckBox* CheckBox2 = nullptr; //!< "Blur Final Image"
    QCheckBox* CheckBox1 = nullptr; //!< "Output TGA"
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

extern TShadForm* ShadForm;
