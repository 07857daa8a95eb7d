#include "game/shell/OutfitterScreen.h"

#include "game/shell/GameApp.h"

OutfitterScreen* gOutfitterScreen = nullptr;

OutfitterScreen::OutfitterScreen()
{
    click = 1;
}

OutfitterScreen::~OutfitterScreen()
{
    Unload();
}

void OutfitterScreen::Load()
{
    items.Read(ItemList::kPath, gGameApp ? gGameApp->device : nullptr);
}

void OutfitterScreen::Unload() {}

const ItemInfo* OutfitterScreen::GetItemInfo(int32_t id)
{
    return items.Get(id);
}

void OutfitterScreen::AutoFillQuickSlots() {}
