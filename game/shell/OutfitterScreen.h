#pragma once

#include "game/shell/ItemList.h"
#include "game/shell/Screen.h"

//! The outfitter: buying and selling equipment.
class OutfitterScreen : public Screen
{
public:
    OutfitterScreen();
    ~OutfitterScreen() override;
    void Load() override;
    void Unload() override;

    //! The shop record of the item id; null for a negative id or one past the list.
    virtual const ItemInfo* GetItemInfo(int32_t id);
    //! Fills the empty quick slots from the pack.
    virtual void AutoFillQuickSlots();

    //! The item list the shop sells from.
    ItemList items;
};

//! The one OutfitterScreen, made by GameApp::Init.
extern OutfitterScreen* gOutfitterScreen;
