#pragma once

#include <QDialog>

class PictureWidget;
class QComboBox;
class QLabel;
class QPushButton;
class SpinArrows;

//! The transition group window: the groups of the map's tile folder, each cell showing a
//! slot's tile at its current entry.
class TTransEdit : public QDialog
{
public:
    static constexpr int kCells = 14;

    TTransEdit();

    void FormShow();
    void RefreshGroupList();
    void RefreshView();
    void New14ButtonClick();
    void DelButtonClick();
    void CopyButtonClick();
    void TGroupComboBoxChange();
    //! Cell n (0..13, Image1..Image14) clicked.
    void ImageClick(int n);
    //! The spin buttons of CSpinButtonN (n = N - 1).
    void CSpinButtonUpClick(int n);
    void CSpinButtonDownClick(int n);

    QComboBox* TGroupComboBox = nullptr;
    QPushButton *New14Button = nullptr, *DelButton = nullptr, *CopyButton = nullptr, *OkayButt = nullptr;
    //! Image1..Image14 with their number labels Label2..Label15, entry panels Panel1..Panel14
    //! and spin buttons CSpinButton1..CSpinButton14, by index 0..13.
    PictureWidget* Image[kCells] = {};
    QLabel* Label[kCells] = {};
    QLabel* Panel[kCells] = {};
    SpinArrows* CSpinButton[kCells] = {};
    //! Shown for empty entries.
    PictureWidget* NoImage = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TTransEdit* TransEdit;
