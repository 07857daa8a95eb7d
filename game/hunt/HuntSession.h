#pragma once

#include "core/Vector3.h"
#include "core/qList.h"
#include "game/equipment/AmmoInfo.h"
#include "game/equipment/GunInfo.h"
#include "game/hunt/AreaDefinition.h"
#include "game/hunt/CareerRecord.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/hunt/TerrainInfo.h"
#include "game/shell/Screen.h"
#include "terrain/AreaFile.h"

#include <array>
#include <cstdint>
#include <vector>

class AmbientAnimal;
class ChildList;
class Creature;
class Hunter;
class ChildObject;
class ImageButton;
class MessageDialog;
class PrecipitationEffect;
class Sound2D;
class Sound3D;
class Tool;
class qBitmap;
class qDevice;
class qFrame;
class qMorph;
class qParticleSystem;
class qSprite;
class qTerrain;
class qTerrainObject;
enum class SetupTool;

//! The record of the last hit, written by arrows and bullets, read by trophy scoring.
struct ShotRecord
{
    int32_t notClean = 0;
    int32_t distance = 0;
    int32_t weatherBonus = 0;
    int32_t overpower = 0;
};

//! The screen on which a hunt runs, and the owner of everything that exists only during a hunt.
class HuntSession : public virtual Screen
{
public:
    static constexpr int kFallSounds = 6;
    static constexpr int kIndicators = 4;
    static constexpr int kAttractors = 5;
    //! Game milliseconds per real millisecond at normal speed.
    static constexpr int32_t kClockRate = 24;
    static constexpr uint32_t kHourMs = 3600000;
    //! Markers of one kind drawn per frame; further ones are dropped.
    static constexpr int kMarkersPerKind = 100;

    HuntSession();
    ~HuntSession() override;
    //! Once per run: the world, the terrain, the pack picture, the species, gun and
    //! ammunition files and the fall sounds. Throws TeskError.
    void Load() override;
    //! Deletes what Load made.
    void Unload() override;
    int32_t Enter() override;
    int32_t Leave() override;
    void Update() override;
    void Draw() override;
    //! A double click is a press of the button.
    void DoubleClick(int32_t button, int32_t x, int32_t y) override;
    // The hunt's keys and mouse: each event goes through the active tool; the hunt's own keys,
    // the cheat keys, dragging items between cells and clicks in the world.
    void KeyDown(int32_t key) override;
    void KeyUp(int32_t key) override;
    void MouseDown(int32_t button, int32_t x, int32_t y) override;
    void MouseUp(int32_t button, int32_t x, int32_t y) override;
    void MouseMove(int32_t x, int32_t y) override;

    //! Deactivate of the current tool, then Activate of the new one (null allowed): Activate's
    //! result, Deactivate's when the new tool is null, or false.
    bool SetActiveTool(Tool* tool);
    //! Buys the season's offered tags the hunter can afford (the outfitter's auto-equip too).
    virtual void BuyTags(int32_t season);
    //! Takes the tool out of every place of the hunt that points at it, before it is
    //! destroyed: the active tool (deactivated), the dragged tool, the placed attractors and
    //! the hunter's slots, vehicle, shelter and weapon.
    void ForgetTool(Tool* tool);
    //! The hunter's life cap: 100 below area 0; else 90 or 100 by area and worn outfit.
    int32_t GetMaxLife() const;
    //! The list owns the arrow or bullet from now on.
    void AddProjectile(ChildObject* object);
    //! A transient effect under the world.
    void AddParticleEffect(qParticleSystem* effect);
    //! ((hour + 1) / 24) mod 7.
    int32_t GetDayOfWeek() const;
    //! Every species with tags of the loaded season has a kill (always with both cheats on).
    bool AllTagsFilled() const;
    //! Takes the creature out of the list and deletes it; while the world's update walk runs
    //! it is only queued, and deleted right after the walk, so the walk never meets a freed frame.
    void RemoveCreature(Creature* creature);

    //! The first species record with the id (the species file's last such line), or null.
    SpeciesInfo* FindSpecies(int32_t id) const;
    //! Varmints killed in the season (total) and others (always 0).
    void CountVarmints(int32_t season, int32_t* total, int32_t* other) const;

    //! Places spoor of kind 0..3 (the library's "BloodSpoor", "DungSpoor", "TrackSpoor",
    //! "TwigsSpoor") at the point, laid along the ground's normal and lifted a tenth along
    //! it; the lifted point is written back. Its property learns the kind, the species and
    //! the heading. Any other kind, or one the library lacks, places nothing. The placed
    //! object, or null.
    qTerrainObject* DropSpoor(int32_t kind, int32_t speciesIndex, float angle, Vector3& point, float scale);
    //! The precipitation effect's intensity; 0 without one.
    float GetPrecipitation() const;
    //! The rules learn that the creature has died (once per death): a varmint is counted at
    //! once; another kill becomes claimable when it was legal and in shooting hours.
    virtual void OnCreatureKilled(Creature* creature);
    //! Whether a shot at or the kill of the creature breaks the rules; with penalize (and
    //! the creature not charging) the warden fines it.
    bool CheckKillRules(Creature* creature, bool penalize);
    //! Fines a shot outside 6:00 to 16:59 (not on the ranges).
    void CheckShootingHours();
    //! The ground under the point is snow.
    virtual uint8_t IsSnowAt(const Vector3& point);
    //! The ground under the point is a road.
    virtual uint8_t IsRoadAt(const Vector3& point);
    //! Vehicles raise dust on the ground under the point.
    uint8_t IsDustyAt(const Vector3& point);
    //! Rebuilds the tiles' properties from the file, named relative to the area's folder.
    void LoadTerrainInfo(const char* path);
    //! The area's weather kind now: 0 none, 1 rain, 2 snow.
    virtual int32_t WeatherKind() const;
    //! How far the hunter sees: his camera's far clip, else the device camera's; 0 without either.
    virtual float ViewDistance() const;
    //! A charging animal has reached the hunter: the radio calls the rescue.
    virtual void StartRescue();
    //! The loading screen: the loading picture, the progress bar and the trivia question or
    //! its answer; the terrain's progress callback while an area loads. A percent already
    //! drawn draws nothing; the step's text is not shown.
    static void ShowLoadProgress(int percent, const char* text);
    //! The same screen without the trivia, while an area unloads.
    static void ShowUnloadProgress(int percent, const char* text);
    //! Turns the shell into a playable area: the loading screen, the area file and the
    //! terrain, the game's object kinds, the hunter, the weather, tags and scenery animals of
    //! the area's definition file, the species, the vehicles and the people. newHunt is false
    //! while a saved game is restored (its reader puts back tags, kills and the clock). Throws
    //! TeskError "Can't open <path>" when the area file does not read; whatever the load made
    //! is taken down again and the display mode put back before any error goes on.
    bool LoadArea(const char* path, bool newHunt);
    //! Takes the area down behind the unloading picture (with showProgress) and waits until
    //! neither ESC nor Enter is held, so the key that ended the hunt does not act again.
    virtual void UnloadArea(bool showProgress);
    //! The hunter at the area's start, standing on the ground (5 above it, on the rifle range
    //! on it), facing the start's heading; with vehicles, PlaceVehicles.
    void PlaceHunterAtStart(bool withVehicles);
    //! The area's ATVs take the positions the career stored, in object order; the truck
    //! goes to the truck stop nearest the hunter.
    virtual void PlaceVehicles();
    //! Restarts the ambient sound timers of the sky type now shown from the device time and
    //! makes the next sky update set up the sounds again.
    void ResetAmbientSounds(uint32_t time);
    //! Shows the sky type at once, with no transition.
    void SetSkyType(int32_t type);
    //! Starts a rain or snow spell of count x 24 game minutes (-1: 3 to 5 of them, drawn);
    //! the sky type it shows, 3 by day or 4 by night.
    int32_t StartPrecipitation(int32_t count);
    //! Takes the season's weather as the area's and makes its rain or snow effect (none for
    //! kind 0), replacing any earlier one.
    void CreatePrecipitationEffect(int32_t season);
    //! The hunt always runs in the early season: its tags (mission tags only when
    //! grantMissionTags, which a new hunt's area load passes) and the tags left. False: no
    //! season textures need reloading.
    bool ChangeSeason(bool grantMissionTags = false);
    //! The wind of a freshly loaded area: a drawn direction, speed 20 falling.
    void ResetWind();
    //! The unit wind direction: (0, 0, 1) turned about the vertical by windDirection.
    Vector3 WindVector() const;

    ShotRecord lastShot;
    //! The record of the hunter now hunting.
    CareerRecord career;
    //! Game-clock speed factor: 1, or 4 in fast time.
    int32_t timeScale = 1;
    uint8_t showDebugLine = 0;
    //! Every animal, rival hunter and person in the area.
    qList<Creature> creatures;
    //! The scenery animals.
    qList<AmbientAnimal> ambientAnimals;
    //! "GameData/IntFace/openpack.tga", drawn by the HUD.
    qSprite* packPicture = nullptr;
    //! The simulation is suspended; only the active tool may run.
    uint8_t huntPaused = 0;
    //! The hunt ends as soon as no hint box is open.
    uint8_t stopRequested = 0;
    char hudMessage[258] = {};
    int32_t hudMessageTime = 0;
    char bottomMessage[256] = {};
    int32_t bottomMessageTime = 0;
    //! The creatures cannot see the hunter.
    uint8_t cheatUnseen = 0;
    //! Where ESC leaves a range area (not owned).
    Screen* returnScreen = nullptr;
    uint8_t cheatMode = 0;
    uint8_t deadlyLures = 0;
    //! The rifle and archery ranges' buttons (the application's widgets).
    ImageButton* rangeButtons[2] = {};
    //! Flying arrows and bullets, a child of the world.
    ChildList* projectiles = nullptr;
    //! The species table, in reverse file order.
    qList<SpeciesInfo> species;
    int32_t claimableCount = 0;
    uint8_t unclaimedCheckPending = 0;
    int32_t placedAttractorCount = 0;
    //! Decoys and feeders standing in the world (not owned).
    Tool* placedAttractors[kAttractors] = {};
    //! In reverse file order.
    qList<GunInfo> guns;
    qList<AmmoInfo> ammo;
    //! Noise added to the hunter's for one frame.
    int32_t extraNoise = 0;
    //! "Indicate.tga", "IndicateDead.tga", "IndicateVarmint.tga", "IndicateHuman.tga".
    qSprite* indicatorSprites[kIndicators] = {};
    //! Root of everything placed in the area.
    qFrame* world = nullptr;
    qTerrain* terrain = nullptr;
    //! The rain or snow of the area's weather, or null.
    PrecipitationEffect* precipitation = nullptr;
    //! The loaded area.
    AreaFile areaFile;
    //! Road, dusty and snow of each tile of the area.
    TerrainInfo terrainInfo;
    //! Game milliseconds the last Update added.
    int32_t clockDelta = 0;
    //! The sky type now shown (0 day, 1 night, 2 dawn and dusk, 3 and 4 with weather).
    int32_t skyType = 0;
    //! Progress of the sky's transition, 0..1; 0 makes the next sky update start one.
    float skyBlend = 0.0f;
    //! The sky type being blended towards.
    int32_t targetSkyType = 0;
    //! Device time at which the last sky transition began.
    uint32_t transitionStart = 0;
    //! Set at odd hours; the next even hour tests the daily chance of a spell.
    uint8_t weatherRollArmed = 0;
    //! Percent chance of a spell at each even hour of the day, drawn at midnight.
    int32_t dailyChance = 0;
    //! The running spell's strength, 10..100, and the clock value at which it ends.
    int32_t precipitationStrength = 0;
    int32_t precipitationEnd = 0;
    //! The next spell starts at full strength.
    uint8_t forcedStorm = 0;
    //! The weather of each season (Scouting, Early, Late) from the area's definition file.
    ClimateSetting climate[kClimateSeasons];
    int32_t hour = 0;
    int32_t minute = 0;
    uint8_t buttonsDown[4] = {};
    int32_t pressX = 0, pressY = 0;
    float windDirection = 0, windSpeed = 20.0f, windTrend = -1.0f;
    float windExtra[2] = {0.0f, 1.0f};
    uint8_t ambientAllowed[kAmbientKinds] = {};
    //! The shared model of each scenery kind (null when it did not load); the animals clone it.
    qMorph* ambientModels[kAmbientKinds] = {};
    //! Real milliseconds to the next ambient spawn attempt.
    int32_t ambientSpawnTimer = 0;
    uint8_t wardenOff = 0;
    //! The area's ambient sounds of each time of day ([section][slot]).
    Sound2D* ambientSounds[kAreaSectionCount][kAreaSoundCount] = {};
    //! Per slot of the sky type shown: seconds until it plays again, the device time of its
    //! last start and its play id (-1 none).
    struct AmbientSoundSlot
    {
        int32_t delay = 0;
        uint32_t lastStart = 0;
        int32_t playId = -1;
    };
    AmbientSoundSlot ambientSlots[kAreaSoundCount];
    //! The tool that has the focus (not owned).
    Tool* activeTool = nullptr;
    //! The tool being dragged between inventory cells (not owned).
    Tool* draggedTool = nullptr;
    int32_t dragSource = 0;
    Sound3D* fallSounds[kFallSounds] = {};
    //! The animals' footsteps: the plain pair, then the snow pair (light, then heavy animal),
    //! and which pair is in use; exactly one pair is loaded at a time.
    Sound3D* footstepSounds[4] = {};
    uint8_t plainFootstepsInUse = 1;
    uint8_t snowFootstepsInUse = 0;
    //! "Sound/folmove1.wav", "Sound/folmove2.wav".
    Sound3D* foliageSounds[2] = {};
    //! Game milliseconds until a fall sound plays; -1 idle.
    int32_t fallSoundTimer = -1;
    //! Index of the fall sound the last one played, -1 before any.
    int32_t lastFallSound = -1;
    int32_t cheatSpawnIndex = 0;
    //! Characters typed, searched for the code word; 5000 characters and the terminator.
    static constexpr size_t kTypedKeys = 5000;
    char typedKeys[kTypedKeys + 1] = {};
    //! Where the teleport keys N, R and V go on looking in creatures, each its own.
    static int32_t teleportIndexes[3];
    //! The player character of the loaded area, a child of the world, or null.
    Hunter* hunter = nullptr;
    qBitmap* rangeExitPicture = nullptr;
    //! "GameData/MSG/claimtrophy.tga".
    qBitmap* claimPicture = nullptr;
    //! Where the last claim wrote its trophy record; -1 when the hunt's list was full.
    int32_t lastTrophyIndex = -1;
    //! Tags still to fill this season; -1 when there were none.
    int32_t tagsLeft = -1;
    //! The end-of-hunt question (not owned).
    MessageDialog* endDialog = nullptr;
    uint8_t inputBlocked = 0;
    //! An in-hunt panel (menu, shop, card, conversation, saved games) is open.
    uint8_t panelOpen = 0;
    //! The outfitter is open over the hunt.
    uint8_t shopOpen = 0;
    uint8_t campaignQuestion = 0;
    uint8_t endConfirmed = 0;
    int32_t previousClock = 0;
    uint8_t areaLoaded = 0;
    uint8_t stopNextFrame = 0;
    uint8_t reenterNextFrame = 0;
    //! LoadArea set the configured display mode; UnloadArea puts back the menus' mode.
    uint8_t displaySwitched = 0;
    //! "Sound/packOpen.wav".
    Sound2D* packOpenSound = nullptr;
    //! The next clock step starts the clock difference afresh: the first frame after a load
    //! (or a restore that puts the clock back) ages the creatures by that frame alone.
    uint8_t clockRestarted = 0;

private:
    //! Set while the world's update walk runs.
    bool updatingWorld = false;
    //! Creatures to delete once the walk is over.
    std::vector<Creature*> leaving;
    //! Projected marker points of one kind, gathered while the creatures draw; past the
    //! capacity further markers are dropped.
    struct MarkerList
    {
        std::array<Vector3, kMarkersPerKind> points;
        int count = 0;
        void Add(const Vector3& point)
        {
            if (count < kMarkersPerKind)
                points[count++] = point;
        }
    };
    enum
    {
        kAnimalMarkers,
        kVarmintMarkers,
        kPeopleMarkers,
        kMarkerKinds
    };
    MarkerList markerLists[kMarkerKinds];

protected:
    // Steps of the frame, and of entering and leaving an area, that belong to the rules, the
    // weather, the spawner, the characters, the scenery animals and the ground; each does what
    // the session holds of its part so far.
    //! Shows the loading screen's step (the terrain's progress goes there directly).
    virtual void ShowProgress(int percent, const char* text);
    //! The rival hunter of a new hunt with a rival level above 0.
    virtual void PlaceRival();
    //! The animals of a new hunt.
    virtual void SpawnAnimals();
    //! A person of the species at the marker object.
    virtual void AddPerson(SpeciesInfo* kind, qTerrainObject* marker);
    //! Makes and deletes the seven scenery animal models.
    virtual void LoadAmbientModels();
    virtual void DeleteAmbientModels();
    //! Reads "TInfo.txt" of the area's tile folder.
    virtual void ReadTerrainInfo();
    //! True while neither ESC nor Enter is held.
    virtual bool ExitKeysReleased();
    //! Fines the kills left unclaimed.
    virtual void PenalizeUnclaimed();
    //! Ends the hunt when the rules say so.
    virtual void CheckHuntStop();
    //! Blends the sky towards the sky type.
    virtual void UpdateSky(int32_t skyType, float amount);
    //! The wind's random walk and the terrain's wind.
    virtual void UpdateWind(float seconds);
    //! One attempt to spawn an ambient animal.
    virtual void TrySpawnAmbient();
    //! A scenery animal of a kind allowed here at the place, at the head of the ambient list;
    //! null when no allowed kind came up or its model is missing.
    AmbientAnimal* AddAmbientAnimal(const Vector3& at);
    //! Puts the hunter into pointer mode for a dialog.
    virtual void EnterPointerMode();
    //! Whether the hunter's HUD is shown.
    virtual bool HudShown() const;
    //! The hunter's world position; false while there is no hunter.
    virtual bool HunterPosition(Vector3* out) const;
    //! The hunter's noise and scent.
    virtual float HunterNoise() const;
    virtual float HunterScent() const;
    //! The hunter stands inside a proximity sound's range.
    virtual bool HunterNearProximitySound() const;
    //! Claims the trophy of a dead creature.
    virtual void ClaimTrophy(Creature* creature);
    //! Makes the footstep pair of the area's weather (the snow pair in snow).
    virtual void CreateFootstepSounds();
    //! Shows the warden's hint record.
    virtual void ShowWardenHint(int32_t hint);
    //! Opens the person's talk ("Warden" or "ExpertHunter") for the current area on the
    //! conversation panel, when there is one, and clears the HUD message.
    virtual void StartAreaConversation(const char* person);
    //! The vehicle, when there is one, is parked at the object and becomes the active tool.
    virtual void BoardVehicle(SetupTool which, qTerrainObject* parked);

    //! Draws the text centred on the screen at y.
    void DrawCentred(int font, int32_t y, float scale, const char* text);

private:
    // Input steps.
    //! Adds a letter, digit or space to the typed keys; true when that completed the code
    //! word and toggled cheat mode.
    bool TypeKey(int32_t key);
    //! The keys handled before the active tool sees them.
    void FirstKeySwitch(int32_t key, bool ctrl);
    //! The keys handled after the active tool let them through.
    void SecondKeySwitch(int32_t key, bool ctrl);
    void CheatKey(int32_t key, bool ctrl);
    //! "Species: x,z" of the creature of each species nearest the hunter.
    void ListNearestAnimals();
    void SpawnTestAnimal(int32_t state);
    //! Teleports next to the next creature of the species status.
    void Teleport(int32_t status, int32_t& index);
    void SetTimeOfDay(int32_t time, int32_t type);
    void StartStorm();
    //! The end dialog's answer under the pointer; false when the dialog is not there.
    bool AnswerEndDialog(int32_t x, int32_t y);
    //! The range buttons; true when one was under the pointer.
    bool RangeButtonClick(int32_t x, int32_t y);
    //! The range target faces turn one on.
    void TurnTargetFaces();
    //! Lets go of the dragged tool over a cell, or back where it came from.
    void DropDraggedTool(int32_t x, int32_t y);
    //! The pointer-mode click: claim, talk or board; true when the click is used up.
    bool WorldClick(int32_t x, int32_t y);
    //! Pointer mode becomes mouse look (backpack closed, pointer centred) and back.
    void ToggleControlMode();
    //! The pointer at the screen centre.
    void CentrePointer();
    //! A dead, claimable carcass whose head lies within reach of the hunter.
    bool ClaimableInReach(Creature* creature, const Vector3& hunterAt);
    void Message(const char* text, int32_t ms);

    void AskTagsFilled();
    //! What every fine and every stop by the rules does first: no HUD message, no active
    //! tool, pointer mode and the arrow cursor.
    void HaltForWarden();
    void ChargeFine(int32_t amount, int32_t points, int32_t hint);
    void RemoveSunkVarmints();
    void RemoveFarAmbientAnimals();
    void FeedCreatureSenses();
    void UpdateWorld(float seconds);
    void AutoClaim();
    void DrawCreatures(qDevice* device);
    //! The terrain's drawing steps run only while it holds an area.
    bool TerrainShown() const;
    void DrawMarkers(qDevice* device);
    void AdvanceClock();
    //! A transition to the sky type begins: the ambient sounds of the new type take over.
    void HandOverAmbientSounds(int32_t type, uint32_t now);
    //! Plays each random ambient sound whose delay has passed.
    void PlayRandomAmbientSounds(uint32_t now);
    void UpdateFallSound();
    // Entering and leaving an area.
    void AddGameObjectKinds();
    void SetDisplayMode(int32_t width, int32_t height, int32_t depth);
    void CreateHunter();
    void ReadDefinitions(const char* path, bool newHunt);
    void LoadAmbientSounds();
    void LoadTerrain();
    void ResetHuntState();
    void LoadRangeExtras();
    void LoadAreaSounds();
    void PlaceTruck();
    void LoadSpeciesOfArea();
    void StoreVehicles();
    void PlacePeople();
    void ReadAmbientPermissions(const char* path);
    void FinishLoad(uint32_t startTime, bool newHunt);
    //! Deletes the footstep pair loaded and clears all four pointers.
    void DeleteFootstepSounds();
    //! Everything an area load makes, taken down; the display mode put back.
    void TearDownArea(bool showProgress);
    //! Everything an area load makes, taken down (the unloading screen's steps with
    //! showProgress).
    void FreeArea(bool showProgress);
};

//! The one HuntSession, made by GameApp::Init.
extern HuntSession* gHuntSession;
//! Game milliseconds between the last two Updates (sleep jumps included).
extern int32_t gClockDifference;

//! Short-lived effects (smoke, puffs, blood, splashes) with no owner of their own.
void AddTransient(qParticleSystem* effect, qFrame* parent);
//! Draws the effects still running; deletes the finished ones, resetting the device's
//! texture stage after each.
void RenderTransients(qDevice* device);
void DeleteAllTransients();
//! The effects in the list.
const qList<qParticleSystem>& Transients();
