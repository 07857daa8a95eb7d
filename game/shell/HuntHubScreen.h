#pragma once

#include "game/shell/AreaTables.h"
#include "game/shell/ItemList.h"
#include "game/shell/Screen.h"
#include "game/shell/ScreenText.h"

#include <cstdint>
#include <functional>
#include <vector>

class ImageButton;
class qBitmap;
class qSprite;

//! The hunt hub: the area, its tags and the cash before a hunt, and the way into it.
class HuntHubScreen : public Screen
{
public:
    HuntHubScreen();
    ~HuntHubScreen() override;
    //! The pictures and the item list; throws TeskError.
    void Load() override;
    void Unload() override;
    int32_t Enter() override;
    int32_t Leave() override;
    void Draw() override;
    void KeyDown(int32_t key) override;
    void MouseDown(int32_t button, int32_t x, int32_t y) override;
    void MouseUp(int32_t button, int32_t x, int32_t y) override;

    enum Action
    {
        kStart = 0,
        kMainMenu = 1,
        kBack = 2
    };
    //! Start the hunt, go to the main menu, or go back; ignored while a start is under way.
    virtual void StartHunt(int32_t action);
    //! Fills the career record's pack, outfit, ammunition and scopes for the hub's area.
    void AutoEquip();
    //! Empties the pack and ammunition, clears the scopes and puts on outfit 6.
    void ClearEquipment();
    //! Loads the area of the record's map path and hands over to the hunt session; a failure
    //! is logged, shown in the "Error" box and ends the program.
    void EnterHunt();

    //! Sum of the prices of the record's ammunition, outfit and pack items.
    int32_t EquipmentCost() const;
    //! Sum of the area's tag prices for the season.
    int32_t TagCost(int32_t season) const;
    //! The cash the hub shows.
    int32_t ShownCash() const;
    //! The player, area and cash line and the area's tag list, in the view chosen.
    std::vector<ScreenText> HubTexts() const;

    //! The area the hub offers next: 0..7, 8 for the custom map. 0 also tells the new game
    //! screen that a campaign starts fresh; a campaign going on to its next area sets more.
    int32_t areaNumber = 0;
    //! 0 quick hunt, 1 campaign.
    int32_t hubMode = 0;
    //! Where Back goes; null: the main menu.
    Screen* returnScreen = nullptr;
    //! The prices (and the shop's list).
    ItemList items;
    //! A start is under way: input and Draw are ignored until EnterHunt.
    uint8_t launching = 0;
    uint8_t introPending = 0;
    //! The widgets exist.
    uint8_t loaded = 0;
    //! Ctrl+F1: tags, prices and awards per season.
    uint8_t detailedView = 0;
    //! The new game screen asks the guide button to blink; its button stays hidden.
    uint8_t guideBlink = 0;

    qBitmap* quickBackground = nullptr;
    qBitmap* campaignBackground = nullptr;
    qBitmap* scrollBackground = nullptr;
    qBitmap* mapPictures[kAreaRows] = {};
    qSprite* slider = nullptr;
    ImageButton* mainMenuButton = nullptr;
    ImageButton* backButton = nullptr;
    ImageButton* seasonUpButton = nullptr;
    ImageButton* seasonDownButton = nullptr;
    ImageButton* guideButton = nullptr;
    ImageButton* autoEquipButton = nullptr;
    ImageButton* huntButton = nullptr;
    ImageButton* scrollUpButton = nullptr;
    ImageButton* scrollDownButton = nullptr;

private:
    //! Plays the movie, then comes back here.
    void PlayThen(const char* movie);
};

//! The one HuntHubScreen, made by GameApp::Init.
extern HuntHubScreen* gHuntHubScreen;

//! A hub's Main menu (1) or Back (2): switches to the main menu, or to the return screen (the
//! main menu without one) which it then forgets; false for any other action.
bool LeaveHub(int32_t action, Screen*& returnScreen);

//! Runs an area load; an error it throws is logged, shown in the "Error" box and ends the
//! program (false).
bool RunAreaLoad(const std::function<void()>& load);

//! Loads the career's area into the hunt session and enters it, coming back to returnScreen
//! at its end; a load that fails shows its text in the "Error" box and ends the program
//! (false).
bool EnterHuntArea(Screen* returnScreen);

//! Loads the area at the map path into the hunt session for a new hunt; throws TeskError.
void LoadSessionArea(const char* mapPath);
