#pragma once

#include "game/hunt/HintRecords.h"
#include "game/shell/Widget.h"

#include <vector>

class SoundStream;
class qBitmap;

//! The modal box in which the warden or a rival speaks: the speaker's portrait, a message of
//! "GameData/People/helper.txt" and its voice line "Sound/Warden/v%d.wav", with an OK button.
class HintDialog : public Widget
{
public:
    static constexpr int kPortraits = 8;
    //! Where the parts lie in the box.
    static constexpr int32_t kPortraitLeft = 11, kPortraitTop = 11;
    static constexpr int32_t kTextLeft = 89, kTextTop = 12;
    static constexpr int32_t kOkLeft = 177, kOkTop = 157;

    //! Loads the pictures and, when no dialog holds them yet, the hint records. Throws
    //! TeskError with the picture's error text, or "Can't open GameData/People/helper.txt".
    HintDialog();
    //! Stops the voice, releases the pictures and empties the records (the next dialog reads
    //! the file again).
    ~HintDialog() override;
    HintDialog(const HintDialog&) = delete;
    HintDialog& operator=(const HintDialog&) = delete;

    //! Selects record n (none outside the list) and starts its voice, "Sound/Warden/v%d.wav"
    //! with n + 1, when that file exists.
    void ShowMessage(int32_t n);
    //! The window, the portrait, the OK button as the mouse stands, and the body in white.
    void Draw() override;
    //! Strictly inside the OK picture.
    bool HitTest(int32_t px, int32_t py) override;

    //! The records every dialog shares, read once while the list is empty.
    static std::vector<HintRecord> records;

    qBitmap* portraits[kPortraits] = {};
    qBitmap* window = nullptr;
    qBitmap* ok = nullptr;
    qBitmap* okPressed = nullptr;
    qBitmap* okHover = nullptr;
    //! The selected record, or null.
    const HintRecord* message = nullptr;
    SoundStream* voice = nullptr;

private:
    void ReleasePictures();
    void StopVoice();
};
