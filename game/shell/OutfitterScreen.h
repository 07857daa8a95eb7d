#pragma once

#include "game/shell/ItemList.h"
#include "game/shell/OutfitterShop.h"
#include "game/shell/Screen.h"
#include "game/shell/ScreenText.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ImageButton;
class MessageDialog;
class TextLabel;
class qBitmap;
class qSprite;

//! The outfitter: buying and selling equipment before and during a hunt. The rules live in
//! OutfitterShop; the screen draws the lists and the pack and turns clicks into its calls.
class OutfitterScreen : public Screen
{
public:
    static constexpr int kRows = 4;
    //! The hunter's quick slots that the pack takes in while the shop is open (the eighth
    //! holds the tracking tool).
    static constexpr int kShopQuickSlots = 7;

    OutfitterScreen();
    ~OutfitterScreen() override;
    //! The item list; throws TeskError "Can't open GameData/Items/iteminfo.txt".
    void Load() override;
    void Unload() override;
    //! Pictures, buttons and icons (throws the renderer's text for one that does not load);
    //! in a hunt the hunter's tools fold into the pack.
    int32_t Enter() override;
    int32_t Leave() override;
    void Update() override;
    void Draw() override;
    void KeyDown(int32_t key) override;
    void MouseUp(int32_t button, int32_t x, int32_t y) override;
    void DoubleClick(int32_t button, int32_t x, int32_t y) override;

    //! The item of the id; null for an id outside the list (ids come from profiles and saves).
    virtual const ItemInfo* GetItemInfo(int32_t id);
    //! With the settings line on: weapons, optics and the map, radio and GPS from the pack
    //! into their quick slots.
    virtual void AutoFillQuickSlots();
    //! The hunter's quick-slot tools into the pack too, then the record's pack from it.
    virtual void StorePack();
    //! The hunter's pack rebuilt from the record; remembered quick items back in place.
    virtual void RestorePack();
    //! Clothed, and ammunition for every weapon; else a message and false.
    virtual bool CanLeave();

    //! The texts Draw writes: the rows' names, prices and descriptions, the cash, the pack's
    //! labels and scopes, the scope chooser's.
    std::vector<ScreenText> ShopTexts() const;
    //! The item ids of the visible rows (-1 past the list's end).
    void VisibleRows(int32_t out[kRows]) const;
    //! Selects the tab: its button alone pressed, the scroll at its start, no selection.
    void SelectTab(int32_t tab);
    //! The background picture of a screen width.
    static const char* BackgroundPath(int32_t screenWidth);

    //! Where Esc goes; null: the hunt session.
    Screen* returnScreen = nullptr;
    //! The shop's list, read once by Load.
    ItemList items;
    OutfitterShop shop;
    int32_t x0 = 0, y0 = 0;
    int32_t tab = OutfitterShop::kCamping;
    int32_t scroll = 0;
    //! The selected row, or -1.
    int32_t selectedRow = -1;
    //! The pack slot the removal question asks about, or -1.
    int32_t pendingRemoval = -1;
    uint8_t scopeChooserOpen = 0;
    //! The hunter's control mode before the shop opened.
    int32_t savedControlMode = 0;

    MessageDialog* message = nullptr;
    MessageDialog* autoEquipQuestion = nullptr;
    MessageDialog* removalQuestion = nullptr;
    TextLabel* tooltip = nullptr;
    //! Milliseconds the tooltip stays.
    int32_t tooltipTime = 0;

    qBitmap* background = nullptr;
    qBitmap* cashBar = nullptr;
    qBitmap* scrollBar = nullptr;
    qBitmap* dialogPicture = nullptr;
    qSprite* slider = nullptr;
    qBitmap* selectionBox = nullptr;
    //! By item id.
    std::vector<qBitmap*> icons;
    ImageButton* continueButton = nullptr;
    ImageButton* eqButton = nullptr;
    ImageButton* upButton = nullptr;
    ImageButton* downButton = nullptr;
    ImageButton* tabButtons[OutfitterShop::kTabs] = {};

private:
    //! An OK box in place of any open message; the pending removal is forgotten.
    void Tell(const char* text);
    void BuyRow(int32_t row);
    void ScopeChooserClick(int32_t x, int32_t y);
    void AutoEquipAnswer(bool yes);
    void RemovalAnswer(bool yes);
    void PackSlotClick(int32_t button, int32_t slot);
    //! The pack slot under the point, or -1.
    int32_t PackSlotAt(int32_t x, int32_t y) const;
    //! The list row under the point, or -1.
    int32_t RowAt(int32_t x, int32_t y) const;
    void ReleasePictures();
    bool InHunt() const;
};

//! The words of text in lines no wider than maxWidth by the measure (a word wider than a
//! line has a line of its own).
std::vector<std::string> WrapWords(const std::string& text, int32_t maxWidth,
                                   const std::function<int32_t(const std::string&)>& width);

//! The one OutfitterScreen, made by GameApp::Init.
extern OutfitterScreen* gOutfitterScreen;
