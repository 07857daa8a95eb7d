#pragma once

#include "TransitionEditing.h"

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

    //! The slot cell n (Image1..Image14) shows, -1 when hidden, in the form of the current
    //! group (the full form without one).
    int32_t ImageSlot(int n) const;
    //! The slot spin button n (CSpinButton1..CSpinButton14) steps, -1 when hidden.
    int32_t SpinSlot(int n) const;
    TransitionEditing& Editing() { return editing; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FullFormShown() const;
    //! Lays the cells out for the form shown: 772 pixels wide with fourteen cells, or 315
    //! with five.
    void LayOutCells();

    TransitionEditing editing;
    //! Each cell's box: its picture, number, entry panel and spin buttons.
    QWidget* cellBox[kCells] = {};
    QWidget* cellArea = nullptr;
};

extern TTransEdit* TransEdit;
