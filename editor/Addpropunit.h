#pragma once

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;

//! The one-line prompt for property lines, names and folders; callers change its caption
//! while they use it and set it back to "Property Edit".
class TAddPropForm : public QDialog
{
public:
    TAddPropForm();

    //! Shows the prompt modally under caption with text in its line; true when confirmed,
    //! with the line (cut to a document field's 254 characters) in text. Afterwards the
    //! line is empty and the caption "Property Edit" again, whatever the answer.
    bool Ask(const char* caption, std::string& text);

    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TAddPropForm* AddPropForm;
