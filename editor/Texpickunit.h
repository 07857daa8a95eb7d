#pragma once

#include <QDialog>

class PictureWidget;
class QLabel;
class QScrollBar;

//! Chooses a tile for a transition group: the answer is -1 (closed without a choice), 0
//! (no texture) or the tile plus 1.
class TTexPickForm : public QDialog
{
public:
    static constexpr int kPictures = 21;

    TTexPickForm();

    void FormShow();
    void RefreshPicker();
    void TileImageClick(PictureWidget* sender);
    //! The no-texture choice.
    void Image1Click();
    void ScrollBar1Change();

    int result = -1;
    //! Seven rows of three tile pictures, each with its number.
    PictureWidget* tileImages[kPictures] = {};
    QLabel* tileLabels[kPictures] = {};
    QScrollBar* ScrollBar1 = nullptr;
    PictureWidget* Image1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TTexPickForm* TexPickForm;
