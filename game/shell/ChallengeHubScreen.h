#pragma once

#include "game/shell/Screen.h"

#include <cstdint>
#include <string>
#include <vector>

struct CareerRecord;
class ImageButton;
class qBitmap;
class qSprite;

//! The challenge hub: the missions unlocked so far (one more than those completed), the
//! selected one's picture, area, start weather, season and description; auto-equip, the
//! hunting guide, and the start of the mission hunt.
class ChallengeHubScreen : public Screen
{
public:
    static constexpr int32_t kMaxMissions = 50;
    static constexpr int32_t kAreas = 8;
    //! Milliseconds the guide button blinks, and of each blink.
    static constexpr int32_t kGuideBlinkMs = 4000;
    static constexpr int32_t kBlinkToggleMs = 400;
    //! StartMission's actions.
    enum Action
    {
        kStart,
        kMainMenu,
        kBack
    };

    //! One listed mission.
    struct Mission
    {
        std::string name;
        int32_t weather = 0;
        int32_t season = 1;
        int32_t map = 0;
        //! "GameData/Missions/MissionPics/M%d.tga", or null.
        qBitmap* picture = nullptr;
        //! The area's weather in the mission's season: 0 none, 1 rain, 2 snow.
        int32_t areaWeather = 0;
    };

    ChallengeHubScreen();
    ~ChallengeHubScreen() override;
    void Load() override;
    void Unload() override;
    int32_t Enter() override;
    int32_t Leave() override;
    void Draw() override;
    void KeyDown(int32_t key) override;
    void MouseDown(int32_t button, int32_t x, int32_t y) override;
    void MouseUp(int32_t button, int32_t x, int32_t y) override;

    //! Starts the selected mission, or leaves for the main menu or the return screen.
    virtual void StartMission(int32_t action);
    //! The hub's own equipment for the area of the selected mission.
    void AutoEquip();
    void ClearEquipment();
    //! Reads the selected mission again: its description and area.
    void SelectMission();
    //! Loads the mission's area and enters the hunt, with its start weather.
    void EnterHunt();

    //! The number of consecutive mission files "GameData/Missions/m%d.txt" from m1 that open,
    //! at most kMaxMissions.
    static int32_t CountMissions();
    //! The area weather kind of the season in the area's definition file (0 none, 1 rain,
    //! 2 snow; the last matching "Weather" line wins); 0 with a warning when it is missing.
    static int32_t AreaWeatherKind(int32_t area, int32_t season);
    //! Missions with a result in the record (the record keeps the first 26).
    static int32_t CompletedMissions(const CareerRecord& career);
    //! The texts the hub draws for the selected mission.
    std::string CompletedText(const CareerRecord& career) const;
    std::string MissionsCompletedText(const CareerRecord& career) const;
    std::string StartWeatherText() const;

    //! Where the hub's way back leads.
    Screen* returnScreen = nullptr;
    //! The area of the selected mission.
    int32_t areaNumber = 0;
    int32_t selectedMission = 0;
    //! Set by another screen to make the guide button blink on the next entry.
    uint8_t guideBlinkRequest = 0;
    std::vector<Mission> missions;
    int32_t selectableCount = 0;
    std::string description;
    uint8_t launching = 0;
    uint8_t loaded = 0;
    int32_t guideBlinkTimer = 0;
    int32_t blinkToggleTimer = 0;
    uint8_t blinkOn = 0;

    qBitmap* background = nullptr;
    qBitmap* scrollBackground = nullptr;
    qBitmap* mapPictures[kAreas] = {};
    qSprite* slider = nullptr;
    ImageButton* mainMenuButton = nullptr;
    ImageButton* backButton = nullptr;
    ImageButton* huntGuideButton = nullptr;
    ImageButton* autoEquipButton = nullptr;
    ImageButton* huntButton = nullptr;
    ImageButton* scrollUpButton = nullptr;
    ImageButton* scrollDownButton = nullptr;

private:
    //! Lists the mission files with their pictures and area weather.
    void ListMissions();
    void FreeMissions();
    const Mission* Selected() const;
};

//! The one ChallengeHubScreen, made by GameApp::Init.
extern ChallengeHubScreen* gChallengeHubScreen;
