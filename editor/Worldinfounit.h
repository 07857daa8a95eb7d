#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

//! World Information: facts about the open map, with its name and tile folder to change.
class TWorldInfoForm : public QDialog
{
public:
    TWorldInfoForm();

    void FormShow();
    //! Both "Change" buttons, told apart by sender.
    void Button2Click(QPushButton* sender);

    //! Set when the tile folder was changed; cleared when the dialog shows.
    bool tilesChanged = false;
    //! Map name, file name, size in pixels, real-world size, tiles, objects, feet per
    //! pixel, tile folder, object texture folder.
    QLabel *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr, *Panel5 = nullptr,
           *Panel6 = nullptr, *Panel7 = nullptr, *Panel8 = nullptr, *Panel9 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TWorldInfoForm* WorldInfoForm;
