#pragma once

#include "game/equipment/Tool.h"

#include <cstdint>
#include <vector>

class BlobShadow;
class GrannyModel;

//! The lodge area's scene: the rival hunters seated at the placed "RIVAL" objects as far as the
//! hunter's completed missions call for them, named under the mouse, each giving a hint when
//! clicked. Esc goes on to the hunt, which leaves the area.
class Lodge : public Tool
{
public:
    static constexpr int kMaxRivals = 6;
    static constexpr int kRivalKinds = 6;

    //! A rival's name, model, animation and the completed missions that seat him.
    struct RivalKind
    {
        const char* name;
        const char* model;
        const char* animation;
        int32_t fewest, most;
        //! Hint records below the threshold (even, odd completed count) and from it on.
        int32_t hintEven, hintOdd, hintReached, threshold;
    };
    //! The rival of a "RIVAL" line's number (0 and numbers outside 1..5 are one and the same).
    static const RivalKind& KindOf(int32_t number);
    //! Whether the rival sits in the lodge at the completed count.
    static bool Seated(int32_t number, int32_t completed);
    //! The hint record a click on the rival opens at the completed count.
    static int32_t HintOf(int32_t number, int32_t completed);

    struct SeatedRival
    {
        GrannyModel* model = nullptr;
        BlobShadow* shadow = nullptr;
        int32_t number = 0;
    };

    Lodge() = default;
    ~Lodge() override;
    void Load(qDevice* device);
    //! Seats the rivals and turns the hunter to the first.
    bool Activate() override;
    //! Deletes the rivals.
    bool Deactivate() override;
    const Matrix4* Update(float seconds) override;
    bool Render(qDevice* device) override;
    //! A click on a rival opens his hint.
    bool MouseUp(int32_t button, int32_t x, int32_t y) override;
    //! True for Esc, so the hunt leaves the area; every other key stays here.
    bool KeyDown(int32_t key) override;

    //! The rival under the screen point, or -1.
    int32_t RivalAt(int32_t x, int32_t y) const;
    //! The number of missions with a best result above 0.
    static int32_t CompletedMissions();

    std::vector<SeatedRival> rivals;

private:
    void DeleteRivals();
};
