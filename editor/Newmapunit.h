#pragma once

#include <QDialog>

#include <string>

class AreaFile;
class QLabel;
class QLineEdit;
class QPushButton;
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

    void FormShow();
    void Edit1Change();
    void TrackBar1Change();
    //! OK: checks the size and the folders, each failure shown and the dialog left open.
    void Button1Click();

    QLabel* Label10 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Panel2 = nullptr;
    //! Tile folder, object texture folder and cloud picture.
    QLineEdit *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr;
    //! The sky pictures of Day, Night, Dawn/Dusk, Day Weather and Night Weather.
    QLineEdit *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr, *Edit10 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    //! The folder of the new map, relative to the start folder.
    std::string mapFolder;
};

extern TNewMapForm* NewMapForm;
