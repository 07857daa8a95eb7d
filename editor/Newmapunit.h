#pragma once

#include <QDialog>

#include <string>

class AreaFile;
class QLabel;
class QLineEdit;
class QSlider;

//! The New Map dialog: size, feet per pixel, folders and sky pictures of a new map.
class TNewMapForm : public QDialog
{
public:
    TNewMapForm();

    //! The new map's path: set by the caller before the dialog shows, made relative to the
    //! start folder when it shows.
    std::string newMapPath;
    //! The size asked for in Edit1.
    int MapSize() const;
    //! Stores the folders, cloud and sky names and feet per pixel in the document.
    void ApplyTo(AreaFile& document) const;

    //! OK: checks the size and the folders, each failure shown and the dialog left open.
    void Button1Click();
    void FormShow();
    void Edit1Change();

    QLabel* Label3 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Panel2 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    //! Tile folder, object texture folder, clouds, then the five skies.
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* skyEdits[5] = {};

protected:
    void showEvent(QShowEvent* event) override;

private:
    //! The folder of the new map, relative to the start folder.
    std::string mapFolder;
};

extern TNewMapForm* NewMapForm;
