#pragma once

#include "game/equipment/Tool.h"
#include "game/shell/PanelHold.h"

#include <vector>

class ImageButton;
class qBitmap;
struct SpeciesInfo;

//! The expert hunter's tag shop: the tags the area offers for the loaded season, up to five
//! rows to choose from while the cash covers them, and the tags already owned. Enter (or
//! Continue) pays and goes back to the expert hunter's talk.
class BuyTagsPanel : public Tool
{
public:
    static constexpr int kMaxRows = 5;

    struct Row
    {
        //! The species record (not owned) and whether the row is chosen.
        SpeciesInfo* species = nullptr;
        bool chosen = false;
    };

    BuyTagsPanel();
    ~BuyTagsPanel() override;
    //! Nothing to load before activation.
    void Load(qDevice* device);
    void Release() override;
    //! The hovered row follows the mouse.
    const Matrix4* Update(float seconds) override;
    bool Render(qDevice* device) override;
    //! The background, the Continue button and the rows, none chosen. Throws TeskError when
    //! the background does not load.
    bool Activate() override;
    bool Deactivate() override;
    //! Continue pays; a click on a row chooses or un-chooses it.
    bool MouseUp(int32_t button, int32_t x, int32_t y) override;
    //! Enter pays and goes back to the talk; Esc closes without buying.
    bool KeyDown(int32_t key) override;

    //! The row under the point, or -1.
    int32_t RowAt(int32_t x, int32_t y) const;
    //! Un-chooses a chosen row; chooses one whose price the cash still covers beside the
    //! rows already chosen.
    void Toggle(int32_t row);
    //! The season price of the row's tags.
    int32_t Price(const Row& row) const;
    //! The sum of the chosen rows' prices.
    int32_t Total() const;

    qBitmap* background = nullptr;
    int32_t x0 = 0, y0 = 0;
    ImageButton* continueButton = nullptr;
    std::vector<Row> rows;
    int32_t hovered = -1;

private:
    void Pay();
    PanelHold hold;
};
