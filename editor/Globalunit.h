#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabBar;
class ShapeWidget;
class SpinArrows;

//! The Global Settings window: the area-wide values of the map for each time of day, a
//! tool window on top that is not modal.
class TGlobalForm : public QDialog
{
public:
    TGlobalForm();

    //! Selects the tab of a time of day (0 Day .. 4 Night Weather) without running the
    //! tab change.
    void SelectTab(int section);
    //! The time-of-day tab changed: checks its View menu item alone, applies that time of
    //! day to the view and refills the controls from the map.
    void TabControl1Change();
    void FormShow();
    void FormClose();
    void FogSliderChange();
    void CloudSliderChange();
    void ClipSliderChange();
    void ScaleSliderChange();
    void DetailSliderChange();
    void FogColorShapeMouseUp();
    void AmbColorShapeMouseUp();
    void SunColorShapeMouseUp();
    void SkyBoxChange();
    void CloudBoxChange();
    void WaterBoxChange();
    //! Sound n (0..4) of the current time of day: its file, its least and its most pause.
    void SoundBoxChange(int n);
    void MinBoxChange(int n);
    void MaxBoxChange(int n);

    static constexpr int kSounds = 5;
    QTabBar* TabControl1 = nullptr;
    QSlider *FogSlider = nullptr, *CloudSlider = nullptr, *ClipSlider = nullptr, *ScaleSlider = nullptr,
            *DetailSlider = nullptr;
    QLabel *FogLabel = nullptr, *CloudLabel = nullptr, *ClipLabel = nullptr, *ScaleLabel = nullptr,
           *DetailLabel = nullptr;
    ShapeWidget *FogColorShape = nullptr, *AmbColorShape = nullptr, *SunColorShape = nullptr;
    QLineEdit *SkyBox = nullptr, *CloudBox = nullptr, *WaterBox = nullptr;
    //! Sound1Box..Sound5Box, Min1Box..Min5Box and Max1Box..Max5Box by sound.
    QLineEdit* SoundBox[kSounds] = {};
    QLineEdit* MinBox[kSounds] = {};
    QLineEdit* MaxBox[kSounds] = {};
    //! UpDown1..UpDown10: the odd ones beside the Min boxes, the even ones beside the Max.
    SpinArrows* UpDown[2 * kSounds] = {};
    QPushButton* Button1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    //! The time of day the tabs show, 0..4.
    int Section() const;
    //! Fills every control from the map for the time of day; none of their change handlers
    //! runs, so showing a map's values never changes them.
    void RefreshControls(int section);
    //! The colour chooser for one colour of the time of day, red, green and blue in 0..1.
    void ChooseColour(ShapeWidget* shape, float* rgb);
    //! The sky or cloud picture changed: the sky is built again on close.
    bool skyMark = false;
    //! The water picture changed: the water pictures are loaded again on every close.
    bool waterMark = false;
};

extern TGlobalForm* GlobalForm;
