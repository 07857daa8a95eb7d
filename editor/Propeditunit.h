#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

//! The property lines of the object type chosen on the Object page.
class TPropEditForm : public QDialog
{
public:
    TPropEditForm();

    void FormShow();
    void Button2Click(); //!< "Add"
    void Button3Click(); //!< "Remove"
    void Button4Click(); //!< "Edit"

    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;

protected:
    //! Lists the type's five lines, empty ones blank, with row selected.
    void Refresh(int row);
    void showEvent(QShowEvent* event) override;
};

extern TPropEditForm* PropEditForm;
