// Entering and leaving an area: the hunt session's area load and unload, the hunter's start
// place and the vehicles.
#include "core/Random.h"
#include "core/TeskError.h"
#include "core/TextUtils.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "game/equipment/AreaObjects.h"
#include "game/hunt/AmbientAnimal.h"
#include "game/hunt/ChildList.h"
#include "game/hunt/Creature.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/hunt/LoadProgress.h"
#include "game/hunt/PrecipitationEffect.h"
#include "game/hunt/SpeciesTable.h"
#include "game/platform/DataFileRecords.h"
#include "game/platform/InputSystem.h"
#include "game/platform/Sound2D.h"
#include "game/shell/ChallengeHubScreen.h"
#include "game/shell/GameApp.h"
#include "game/shell/HuntHubScreen.h"
#include "game/shell/ImageButton.h"
#include "platform/os/FolderGuard.h"
#include "props/MarkerProps.h"
#include "props/MotionProps.h"
#include "props/SoundProps.h"
#include "props/VisibilityProps.h"
#include "props/qTerrainObject.h"
#include "render/qSprite.h"
#include "sound/Sound3D.h"
#include "sound/SoundSystem.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainDB.h"
#include "terrain/qTerrainSky.h"

#include <chrono>
#include <cstring>
#include <limits>
#include <strings.h>
#include <thread>
#include <unistd.h>

namespace
{
// The three special places use numbers below -1, so the test career.area >= -1 in LoadArea keeps
// the extra game objects out of their libraries.
constexpr int32_t kLodgeArea = -4, kArcheryRange = -3, kRifleRange = -2;
// The mode the menus run in. LoadArea leaves it only when the settings ask for another one, and
// TearDownArea comes back to it.
constexpr int32_t kMenuWidth = 640, kMenuHeight = 480, kMenuDepth = 16;
constexpr const char* kPackPicture = "GameData/IntFace/openpack.tga";
constexpr const char* kClaimPicture = "GameData/MSG/claimtrophy.tga";
constexpr const char* kIndicatorFiles[HuntSession::kIndicators] = {
    "GameData/Indicate.tga", "GameData/IndicateDead.tga", "GameData/IndicateVarmint.tga", "GameData/IndicateHuman.tga"};
constexpr const char* kFoliageSoundFiles[2] = {"Sound/folmove1.wav", "Sound/folmove2.wav"};
constexpr const char* kPackOpenSoundFile = "Sound/packOpen.wav";
constexpr float kFoliageFar = 1000.0f, kFoliageNear = 10.0f;
// The clock counts milliseconds since midnight: 7 * 3600000 + 1 * 60000 = 25260000, or 7:01. It
// has to agree with kStartHour and kStartMinute, because ResetHuntState sets all three side by
// side.
constexpr int32_t kStartClock = 25260000;
constexpr int32_t kStartHour = 7, kStartMinute = 1;
constexpr int32_t kAmbientSpawnPeriod = 30000;
constexpr int32_t kFirstHuntMessageTime = 10000;
constexpr float kClipReduction = 200.0f;
//! Scan codes of the keys that end a hunt.
constexpr int32_t kEscapeScan = 0x01, kEnterScan = 0x1C;

//! One object kind the game adds to every hunting area's library.
struct GameObjectKind
{
    // Null stands for a model that depends on the area; AddGameObjectKinds then asks TruckModel
    // for it.
    const char* model;
    const char* name;
    const char* library;
    // Exactly three lines are copied into the library entry, so a kind with fewer properties fills
    // up with empty strings.
    const char* props[3];
};

// Both the table below and the library search in PlaceTruck use this name. If they differed, the
// search would find no entry and no truck would be placed.
constexpr const char* kTruckName = "TruckV";

// Other code finds the placed objects by these property lines rather than by name: PlaceVehicles,
// for example, recognises the truck by its TRUCK line.
const GameObjectKind kGameObjectKinds[] = {
    {"..\\Objects\\Spoor\\blood.TESK", "BloodSpoor", "Spoor", {"SPOOR", "NOCOLLISION", ""}},
    {"..\\Objects\\Spoor\\dung.TESK", "DungSpoor", "Spoor", {"SPOOR", "NOCOLLISION", ""}},
    {"..\\Objects\\Spoor\\track.TESK", "TrackSpoor", "Spoor", {"SPOOR", "NOCOLLISION", ""}},
    {"..\\Objects\\Spoor\\twigs.TESK", "TwigsSpoor", "Spoor", {"SPOOR", "NOCOLLISION", ""}},
    {nullptr, kTruckName, "Vehicles", {"TRUCK", "COLLISION SPHERE 14", "VEHICLES TRUCK"}},
    {"..\\GameData\\Items\\Decoy\\decoy.TESK", "Decoy", "Misc", {"DECOY", "COLLISION SPHERE 10", ""}},
    {"..\\GameData\\Items\\DecoyTurkey\\DecoyTurkey.TESK",
     "DecoyTurkey",
     "Misc",
     {"DECOYTURKEY", "COLLISION SPHERE 10", ""}},
    {"..\\GameData\\Items\\DecoyPronghorn\\DecoyPronghorn.TESK",
     "DecoyPronghorn",
     "Misc",
     {"DECOYPRONGHORN", "COLLISION SPHERE 10", ""}},
    {"..\\GameData\\Items\\Feeder\\feeder.TESK", "Feeder", "Misc", {"FEEDER", "COLLISION SPHERE 6", ""}},
    {"..\\GameData\\Items\\FeederAll\\feederAll.TESK", "FeederAll", "Misc", {"FEEDERALL", "COLLISION SPHERE 6", ""}},
};

//! The truck model of the area.
const char* TruckModel(int32_t area)
{
    // Areas 2 to 7 share three models in pairs, so area 5 gets truck03. Every other number, such
    // as 0, 1 or 8, falls back to the plain truck.
    switch (area)
    {
    case 2:
    case 3:
        return "..\\Objects\\Truck\\truck02.TESK";
    case 4:
    case 5:
        return "..\\Objects\\Truck\\truck03.TESK";
    case 6:
    case 7:
        return "..\\Objects\\Truck\\truck04.TESK";
    default:
        return "..\\Objects\\Truck\\truck.TESK";
    }
}

//! The markers of the people and the species index of each.
struct PersonMarker
{
    // Looked up as a property line on the terrain objects by PlacePeople.
    const char* keyword;
    // Compared with SpeciesInfo::index, not with a position in the species list.
    int32_t speciesIndex;
};
constexpr PersonMarker kPersonMarkers[] = {{"WARDEN", 25},     {"EXPERTHUNTER", 26}, {"LANDOWNER1", 27},
                                           {"LANDOWNER2", 28}, {"LANDOWNER3", 29},   {"LANDOWNER4", 30}};

//! The loading screen's picture at the screen width.
const char* LoadingPicture(int32_t width, bool unloading)
{
    // Only the exact widths 800 and 1024 have pictures of their own; a width of 1280 gets the same
    // one as 640.
    if (unloading)
        return width == 800    ? "GameData/Menus/Loading/LoadMenu800.tga"
               : width == 1024 ? "GameData/Menus/Loading/LoadMenu1024.tga"
                               : "GameData/Menus/Loading/LoadMenu.tga";
    return width == 800    ? "GameData/Menus/Loading/loading800.tga"
           : width == 1024 ? "GameData/Menus/Loading/loading1024.tga"
                           : "GameData/Menus/Loading/loading640.tga";
}

//! Appends "low\" to a folder field when it still fits; the field keeps its text otherwise.
void AppendLowFolder(char (&field)[kAreaTextSize], qDevice* log)
{
    // No separator is inserted, so the field must already end in one for the result to name a
    // subfolder.
    static constexpr char kLow[] = "low\\";
    const size_t used = std::strlen(field);
    // sizeof kLow is 5, as it counts the terminating zero. In a field of 64 bytes, 59 used
    // characters still fit (59 + 5 = 64), while 60 leave the text as it was.
    if (used + sizeof kLow > sizeof field)
    {
        log->DebugLog("Warning: No room for the low detail folder in %s", field);
        return;
    }
    std::memcpy(field + used, kLow, sizeof kLow);
}

float SquaredDistance(const float a[3], const Vector3& b)
{
    // The root is left out because the callers only compare distances, and squares keep the same
    // order.
    const float dx = a[0] - b.x, dy = a[1] - b.y, dz = a[2] - b.z;
    return dx * dx + dy * dy + dz * dz;
}

//! The truck stop nearest the point, or null.
TruckStopProp* NearestTruckStop(const Vector3& point)
{
    TruckStopProp* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (qListNode<TruckStopProp>* node = TruckStopProp::registry.head; node; node = node->next)
    {
        const float distance = SquaredDistance(node->item->position, point);
        // A stop without an object is passed over, so callers may use stop->object without a test
        // of their own. The strict comparison keeps the earlier stop in the registry when two are
        // equally far.
        if (node->item->object && distance < best)
        {
            best = distance;
            nearest = node->item;
        }
    }
    return nearest;
}

SpeciesInfo* SpeciesOfIndex(const qList<SpeciesInfo>& species, int32_t index)
{
    // Null means that the area did not load this species, which callers must expect.
    for (qListNode<SpeciesInfo>* node = species.head; node; node = node->next)
        if (node->item->index == index)
            return node->item;
    return nullptr;
}

template <class T> void DeleteAndClear(T*& pointer)
{
    // Clearing the pointer lets load and unload code run this repeatedly on the same member, since
    // deleting null does nothing.
    delete pointer;
    pointer = nullptr;
}

void ReleaseAndClear(qBitmap*& picture)
{
    // Pictures are given back through Release instead of delete, and a member that was never
    // loaded is skipped.
    if (picture)
        picture->Release();
    picture = nullptr;
}
} // namespace

void HuntSession::ShowProgress(int percent, const char* text)
{
    ShowLoadProgress(percent, text);
}


bool HuntSession::ExitKeysReleased()
{
    // Both keys have to be up for a true result. Without an input system the answer is also true,
    // so the wait in UnloadArea cannot hang on it.
    InputSystem* input = gGameApp->input;
    // A keyboard that cannot be read (the window lost the focus) holds no key.
    return !input || (input->GetKeyState(kEscapeScan) == 0 && input->GetKeyState(kEnterScan) == 0);
}

// Builds the area in a fixed order, as later steps use what earlier ones made: area file, hunter,
// terrain, start place, truck, species, then animals and people. A failure never shows in the
// result, which is true whenever the method returns; it arrives as an exception after the
// half-built area has been torn down. areaLoaded stays 0 until FinishLoad sets it.
bool HuntSession::LoadArea(const char* path, bool newHunt)
{
    GameApp& app = *gGameApp;
    qDevice* device = app.device;

    typedKeys[0] = '\0';
    cheatMode = deadlyLures = 0;
    areaLoaded = inputBlocked = 0;
    campaignQuestion = endConfirmed = 0;
    endDialog = nullptr;
    placedAttractorCount = 0;
    gLoadProgress.countdown = LoadProgressState::kQuestionTime;
    gLoadProgress.lastDrawTime = device->GetTime();
    previousClock = 0;
    clockRestarted = 1;
    forcedStorm = 0;
    app.StopMusic();
    // The counterpart is ReloadImages in TearDownArea, which brings the images back after the hunt
    // or after a failed load.
    app.ReleaseImages();
    ReleaseAndClear(rangeExitPicture);
    gLoadProgress.lastStep = -1;

    try
    {
        // A windowed game keeps its mode, and so does a full-screen one already set to 640 x 480
        // at 16 bits. In other cases displaySwitched tells TearDownArea to restore the menu mode.
        const GameSettings& settings = app.settings;
        if (!app.windowed && (settings.screenWidth != kMenuWidth || settings.screenHeight != kMenuHeight ||
                              settings.colorDepth != kMenuDepth))
        {
            SetDisplayMode(settings.screenWidth, settings.screenHeight, settings.colorDepth);
            displaySwitched = 1;
        }

        app.SetCursorImage(app.cursorImages[GameApp::kArrowCursor]);
        ReleaseAndClear(claimPicture);
        claimPicture = app.LoadPicture(kClaimPicture);
        ReleaseAndClear(gLoadProgress.picture);
        // The width is read from the device after the possible mode switch, so the picture matches
        // the screen now in use.
        gLoadProgress.picture = app.LoadPicture(LoadingPicture(device->GetScreenWidth(), false));
        const uint32_t startTime = device->GetTime();

        ShowProgress(0, "Creating Projectile and Particle Mgrs");
        app.PumpMessage();
        delete projectiles;
        projectiles = new ChildList;
        projectiles->SetParent(world);

        ShowProgress(1, "Loading Area File");
        app.PumpMessage();
        skyType = targetSkyType = 0;
        // The area file is emptied before the new one is read, so nothing from an earlier area
        // stays in it.
        areaFile.Reset(true);
        if (!areaFile.Load(path))
            throw TeskError("Can't open %s", path);
        // The kinds are appended after the file is read and before LoadTerrain hands areaFile to
        // the terrain. PlaceTruck later searches the terrain's library for one of them.
        if (career.area >= -1)
            AddGameObjectKinds();

        ShowProgress(2, "Loading Player and Items");
        app.PumpMessage();
        // The hunter comes before the terrain because LoadTerrain passes hunter->camera on, but is
        // put in place only afterwards, when the ground height can be asked for.
        CreateHunter();
        ReadDefinitions(path, newHunt);
        LoadAmbientSounds();
        LoadTerrain();
        // The vehicles are left out here: the truck is not placed until PlaceTruck, and the ATV
        // places in the career are not refreshed until StoreVehicles.
        PlaceHunterAtStart(false);
        hunter->SetViewMode(0, true);
        hunter->hudVisible = 1;
        lastShot = ShotRecord{};
        if (career.area == kRifleRange)
            hunter->motionState = Hunter::kFixed;
        // The lowest view distance setting shortens the clip distance by 200, so 1000 becomes 800.
        // This has to happen before SetViewDistance reads the value.
        if (settings.viewDistance == 0)
            areaFile.clip -= kClipReduction;
        hunter->SetViewDistance(areaFile.clip);

        ResetHuntState();
        LoadRangeExtras();
        LoadAreaSounds();
        PlaceTruck();
        LoadSpeciesOfArea();
        // The species are loaded for every hunt, but only a new one gets a rival and freshly
        // spawned animals here.
        if (newHunt)
        {
            if (career.rivalLevel > 0)
                PlaceRival();
            SpawnAnimals();
        }
        // Runs once the terrain objects exist, so the career records where the area itself puts
        // its ATVs.
        StoreVehicles();
        PlacePeople();
        LoadAmbientModels();
        ReadAmbientPermissions(path);
        ReadTerrainInfo();
        transitionStart = device->GetTime();
        ResetAmbientSounds(transitionStart);
        app.SetMousePos(device->GetScreenWidth() / 2, device->GetScreenHeight() / 2);
        app.PumpMessage();
        FinishLoad(startTime, newHunt);
    }
    catch (...)
    {
        // Frees whatever was built so far without drawing progress, then passes the same exception
        // on to the caller.
        TearDownArea(false);
        throw;
    }
    return true;
}

void HuntSession::SetDisplayMode(int32_t width, int32_t height, int32_t depth)
{
    GameApp& app = *gGameApp;
    // The sprite and the fonts are freed before the mode changes and made again after it, so none
    // created under the old mode is used in the new one. Keep this order when adding other display
    // resources.
    DeleteAndClear(packPicture);
    app.FreeFonts();
    app.device->SetDisplayMode(width, height, depth, -1);
    app.LoadFonts();
    packPicture = new qSprite(app.device, kPackPicture);
}

void HuntSession::AddGameObjectKinds()
{
    for (const GameObjectKind& kind : kGameObjectKinds)
    {
        char library[kAreaTextSize];
        SetFixedText(library, kind.library);
        AreaEntry* entry = areaFile.AddEntry(kind.model ? kind.model : TruckModel(career.area), kind.name, library);
        // A full library costs only this one object: the warning is logged and the remaining kinds
        // are still tried.
        if (!entry)
        {
            gGameApp->device->DebugLog("Warning: No room in the library for %s", kind.name);
            continue;
        }
        // All three lines are written, the empty ones too, so the entry's properties come entirely
        // from the table.
        for (int line = 0; line < 3; ++line)
            SetFixedText(entry->props[line], kind.props[line]);
    }
}

void HuntSession::CreateHunter()
{
    // Expects areaFile to be loaded, since its clip distance sets up the new hunter. Any earlier
    // hunter is deleted first.
    delete hunter;
    hunter = new Hunter;
    hunter->SetParent(world);
    hunter->Setup(areaFile.clip);
    const int32_t cap = GetMaxLife();
    hunter->life = static_cast<float>(cap);
    // Whatever life is missing from 100 turns into noise and scent: a cap of 80 gives life 80 and
    // both of the others 20.
    hunter->noise = hunter->scent = static_cast<float>(100 - cap);
    // Both pointers lead into the hunter object itself, so FreeArea must clear them before it
    // deletes the hunter.
    SoundProxProp::ViewerPosition = &hunter->position.x;
    SwayProxProp::ViewerPosition = &hunter->position.x;
}

// The weather is read for every hunt, the tags only for a new one. A missing definition file is
// logged and does not stop the load.
void HuntSession::ReadDefinitions(const char* path, bool newHunt)
{
    GameApp& app = *gGameApp;
    qDevice* device = app.device;
    const std::string definitions = AreaDefinitionPath(path);
    // Continues from the last recorded step: if that was 2, the weather is shown as 3.
    const int32_t weatherStep = gLoadProgress.lastStep + 1;
    ShowProgress(weatherStep, "Loading Weather Settings");
    app.PumpMessage();
    // The settings go back to their defaults first, so nothing from the previous area's climate
    // mixes with what is read now.
    for (ClimateSetting& season : climate)
        season = ClimateSetting{};
    if (!ReadAreaWeather(definitions.c_str(), climate))
        device->DebugLog("Warning: No weather definition file %s", definitions.c_str());
    CreatePrecipitationEffect(1);

    // A restored hunt leaves here, before the loops below would wipe the tags and kills held in
    // its career.
    if (!newHunt)
        return;
    ShowProgress(gLoadProgress.lastStep, "Loading Huntable animal settings");
    app.PumpMessage();
    for (int season = 0; season < CareerRecord::kSeasons; ++season)
        for (int index = 0; index < CareerRecord::kSpecies; ++index)
        {
            // Starting values for each season and species before the file is read: no tags, no
            // kills and a price of 50.
            career.tagsOwned[season][index] = 0;
            career.kills[season][index] = 0;
            career.tagsOffered[season][index] = 0;
            career.tagPrices[season][index] = 50;
        }
    if (!ReadAreaTags(definitions.c_str(), career, device))
        device->DebugLog("Warning: No huntable animal definition file %s", definitions.c_str());
}

void HuntSession::LoadAmbientSounds()
{
    GameApp& app = *gGameApp;
    ShowProgress(10, "Loading Global Sounds");
    app.PumpMessage();
    // chdir moves the whole process, while sounds and pictures loaded later use paths relative to
    // the game's folder. The guard is therefore set up before the folder changes and lives until
    // the method ends.
    FolderGuard folder;
    if (areaFile.folder[0] && chdir(areaFile.folder) != 0)
        app.device->DebugLog("Warning: Can't enter the area folder %s", areaFile.folder);
    for (int section = 0; section < kAreaSectionCount; ++section)
        for (int slot = 0; slot < kAreaSoundCount; ++slot)
        {
            // The file's table is indexed by slot and then section, but ambientSounds by section
            // and then slot.
            const char* name = areaFile.soundName[slot][section];
            // The old sound goes before the name is tested, so a slot that is empty or marked "-"
            // ends up null.
            DeleteAndClear(ambientSounds[section][slot]);
            if (name[0] == '\0' || std::strcmp(name, "-") == 0)
                continue;
            ambientSounds[section][slot] = new Sound2D;
            // A sound that fails to load is only logged and its object stays in the slot, so a
            // non-null slot does not prove that the file was found.
            if (ambientSounds[section][slot]->Create(app.soundSystem, name) < 0)
                app.device->DebugLog("Warning: Can't load sound %s", name);
        }
}

void HuntSession::LoadTerrain()
{
    GameApp& app = *gGameApp;
    const GameSettings& settings = app.settings;
    // Detail 0 takes the low folder for both tiles and object textures, detail 1 for object
    // textures alone, and 2 or more for neither. The folders must be changed before terrain->Load
    // reads areaFile.
    if (settings.textureDetail == 0)
        AppendLowFolder(areaFile.tilesDir, app.device);
    if (settings.textureDetail <= 1)
        AppendLowFolder(areaFile.objTexDir, app.device);
    ObjectDetailLevel = static_cast<uint8_t>(settings.graphicsDetail);
    LODProp::Forced = settings.graphicsDetail == 0 ? 1 : 0;
    terrain->detailOn = settings.terrainDetailing != 0 ? 1 : 0;
    terrain->tileMipMaps = settings.mipMapping != 0 ? 1 : 0;
    terrain->Load(&areaFile, app.device, hunter->camera);
    // The sky is looked at only after Load and may be null, in which case the setting has nothing
    // to act on.
    if (terrain->sky)
        terrain->sky->showClouds = terrain->sky->showStars = settings.advancedSky != 0 ? 1 : 0;
    const bool fog = settings.distanceFog != 0;
    terrain->terrainFog = fog ? 1 : 0;
    app.device->SetFogEnable(fog);
}

void HuntSession::PlaceHunterAtStart(bool withVehicles)
{
    if (!hunter)
        return;
    hunter->position = Vector3(areaFile.start[0], areaFile.start[1], areaFile.start[2]);
    // The first angle is always 0, whatever the file says; only start[4] and start[5] turn the
    // hunter.
    areaFile.start[3] = 0.0f;
    hunter->SetAngles(0.0f, areaFile.start[4], areaFile.start[5]);
    const float lift = career.area == kRifleRange ? 0.0f : 5.0f;
    // The start height from the file is replaced by the ground height plus the lift. On ground at
    // 12 the hunter stands at 17, but at 12 on the rifle range, where the lift is 0.
    hunter->position.y = terrain->GetHeightAt(hunter->position) + lift;
    hunter->viewMode = 0;
    if (withVehicles)
        PlaceVehicles();
}

void HuntSession::PlaceVehicles()
{
    if (!terrain || !hunter)
        return;
    // Limits the count to the size of the stored arrays: -1 becomes 0, and a number above kAtvs
    // becomes kAtvs.
    const int32_t stored = std::min(std::max(career.atvCount, 0), CareerRecord::kAtvs);
    int32_t placed = 0;
    qTerrainObject* truck = nullptr;
    for (qTerrainObject* object = terrain->objects; object; object = object->next)
    {
        // The first ATV in the terrain's list takes the first stored place, the second the next,
        // and so on. This pairing relies on StoreVehicles walking the same list in the same order.
        // ATVs beyond the stored count stay where they are.
        if (IsVehicleOfKind(object, "ATV") && placed < stored)
        {
            const float* at = career.atvPositions[placed];
            object->SetPosition(at[0], at[1], at[2]);
            Matrix3 rotation;
            std::memcpy(rotation.m, career.atvOrientations[placed], sizeof rotation.m);
            object->SetRotation(rotation);
            ++placed;
        }
        // If several objects carry the TRUCK line, the last one in the list is the one that gets
        // parked.
        if (object->FindPropertyLine("TRUCK"))
            truck = object;
    }
    TruckStopProp* stop = NearestTruckStop(hunter->position);
    if (!stop || !truck)
        return;
    ParkAtTruckStop(truck, *stop);
}

void HuntSession::ResetHuntState()
{
    showDebugLine = 0;
    ResetWind();
    cheatSpawnIndex = 0;
    claimableCount = 0;
    unclaimedCheckPending = 0;
    hour = kStartHour;
    minute = kStartMinute;
    career.clock = kStartClock;
    // LoadArea had set this to 0; making it equal to the clock lets the hunt begin with no
    // difference between the two.
    previousClock = kStartClock;
    timeScale = 1;
    activeTool = nullptr;
    for (Tool*& attractor : placedAttractors)
        attractor = nullptr;
    placedAttractorCount = 0;
    draggedTool = nullptr;
    hudMessageTime = bottomMessageTime = 0;
    fallSoundTimer = -1;
    // Must run before LoadRangeExtras, which fills these in. In other areas they stay null.
    rangeButtons[0] = rangeButtons[1] = nullptr;
}

void HuntSession::LoadRangeExtras()
{
    GameApp& app = *gGameApp;
    // The left edge of a strip 640 wide in the middle of the screen: 192 at a width of 1024, and 0
    // at 640. The buttons are measured up from the bottom, so at a height of 768 they start at 704
    // and 736.
    const int32_t left = app.device->GetScreenWidth() / 2 - 320;
    const int32_t bottom = app.device->GetScreenHeight();
    const char* exitPicture = nullptr;
    if (career.area == kArcheryRange)
    {
        rangeButtons[0] = app.AddButton(left, bottom - 64, "GameData/IntFace/artargetb.tga",
                                        "GameData/IntFace/artargetd.tga", "GameData/IntFace/artargeto.tga");
        exitPicture = "GameData/MSG/exitarchery.tga";
    }
    else if (career.area == kRifleRange)
    {
        rangeButtons[0] = app.AddButton(left, bottom - 64, "GameData/IntFace/rtargetb.tga",
                                        "GameData/IntFace/rtargetd.tga", "GameData/IntFace/rtargeto.tga");
        rangeButtons[1] = app.AddButton(left, bottom - 32, "GameData/IntFace/ctargetb.tga",
                                        "GameData/IntFace/ctargetd.tga", "GameData/IntFace/ctargeto.tga");
        exitPicture = "GameData/MSG/exitshoot.tga";
    }
    else if (career.area == kLodgeArea)
        SetActiveTool(nullptr);
    if (exitPicture)
    {
        rangeExitPicture = app.LoadPicture(exitPicture);
        // A missing exit picture is logged and the load goes on, with rangeExitPicture left null.
        if (!rangeExitPicture)
            app.device->DebugLog("Can't load %s", exitPicture);
    }
}

void HuntSession::LoadAreaSounds()
{
    GameApp& app = *gGameApp;
    CreateFootstepSounds();
    for (int i = 0; i < 2; ++i)
    {
        DeleteAndClear(foliageSounds[i]);
        foliageSounds[i] = new Sound3D;
        // Unlike the ambient sounds, these are required: a failure throws, and LoadArea tears the
        // area down. When the sound gives no error text, the message names the file instead.
        if (foliageSounds[i]->Create(app.soundSystem, kFoliageSoundFiles[i]) < 0)
            throw TeskError("%s", foliageSounds[i]->lastError ? foliageSounds[i]->lastError : kFoliageSoundFiles[i]);
        foliageSounds[i]->SetDistances(kFoliageFar, kFoliageNear, kStoredValueOnly);
    }
    DeleteAndClear(packOpenSound);
    packOpenSound = new Sound2D;
    if (packOpenSound->Create(app.soundSystem, kPackOpenSoundFile) < 0)
        throw TeskError("Can't load %s", kPackOpenSoundFile);
}

void HuntSession::PlaceTruck()
{
    int32_t entry = -1;
    // Stops at the first entry with the truck's name and skips empty library slots. The entry
    // stays -1 if none has it.
    for (int32_t i = 0; i < terrain->libraryCount && entry < 0; ++i)
        if (terrain->library[i] && terrain->library[i]->entry &&
            std::strcmp(terrain->library[i]->entry->name, kTruckName) == 0)
            entry = i;
    // Measured from the hunter's position, so the hunter must already stand at the start place.
    // The truck takes over both the position and the rotation of the stop.
    TruckStopProp* stop = NearestTruckStop(hunter->position);
    if (entry < 0 || !stop)
        return;
    Matrix3 rotation;
    stop->object->GetRotation(&rotation);
    terrain->PlaceObject(entry, Vector3(stop->position[0], stop->position[1], stop->position[2]), rotation, 1.0f);
}

void HuntSession::LoadSpeciesOfArea()
{
    GameApp& app = *gGameApp;
    ShowProgress(90, "Loading Animals");
    AreaSpeciesContext context;
    context.device = app.device;
    context.soundSystem = app.soundSystem;
    context.career = &career;
    // Each waypoint adds its path number, so a path with several waypoints appears several times
    // in the list.
    for (qListNode<WaypointProp>* node = WaypointProp::registry.head; node; node = node->next)
        context.waypointIds.push_back(node->item->path);
    context.protectedSpecies = app.settings.protectedSpecies != 0;
    // Lets the species loader report its own percentages under the same caption as the step above.
    context.progress = [this](int percent) { ShowProgress(percent, "Loading Animals"); };
    LoadAreaSpecies(species, context);
}

void HuntSession::StoreVehicles()
{
    // Stops after kAtvs vehicles, the number the career has room for; further ones are not
    // recorded.
    int32_t count = 0;
    for (qTerrainObject* object = terrain->objects; object && count < CareerRecord::kAtvs; object = object->next)
    {
        if (!IsVehicleOfKind(object, "ATV"))
            continue;
        const AreaInstance& at = *object->instance;
        career.atvPositions[count][0] = at.x;
        career.atvPositions[count][1] = at.y;
        career.atvPositions[count][2] = at.z;
        Matrix3 rotation;
        object->GetRotation(&rotation);
        // Copies the matrix as raw bytes, and PlaceVehicles copies it back the same way, so both
        // sides depend on the size and layout of Matrix3.m.
        std::memcpy(career.atvOrientations[count], rotation.m, sizeof rotation.m);
        ++count;
    }
    career.atvCount = count;
}

void HuntSession::PlacePeople()
{
    // Needs the species list to be loaded. An object with two of the keywords would add two
    // people.
    for (qTerrainObject* object = terrain->objects; object; object = object->next)
        for (const auto& marker : kPersonMarkers)
        {
            if (!object->FindPropertyLine(marker.keyword))
                continue;
            // The marker is hidden only when a person takes its place; if the species is not
            // loaded, the marker object stays visible.
            if (SpeciesInfo* kind = SpeciesOfIndex(species, marker.speciesIndex))
            {
                AddPerson(kind, object);
                object->hidden = 1;
            }
        }
}

void HuntSession::ReadAmbientPermissions(const char* path)
{
    qDevice* device = gGameApp->device;
    const std::string definitions = AreaDefinitionPath(path);
    // Everything is forbidden until the file allows it, so permissions of the previous area do not
    // carry over.
    for (uint8_t& allowed : ambientAllowed)
        allowed = 0;
    if (!ReadAreaAmbient(definitions.c_str(), ambientAllowed, device))
        device->DebugLog("Warning: No ambient animal definition file %s", definitions.c_str());
    // Only decides on the warning; an area without ambient animals still loads.
    bool any = false;
    for (uint8_t allowed : ambientAllowed)
        any = any || allowed;
    if (!any)
        device->DebugLog("Warning: No ambient animals allowed in %s", definitions.c_str());
}

// Sets the last counters and flags and starts the first season. The weather roll below shifts a
// number from 0 to 99 by areaFile.weather[1] - 100: with a value of 30, a roll of 69 gives -1 and
// a roll of 70 gives 0.
void HuntSession::FinishLoad(uint32_t startTime, bool newHunt)
{
    GameApp& app = *gGameApp;
    qDevice* device = app.device;
    cheatUnseen = 0;
    huntPaused = 0;
    weatherRollArmed = 1;
    stopRequested = 0;
    for (uint8_t& button : buttonsDown)
        button = 0;
    ambientSpawnTimer = kAmbientSpawnPeriod;
    // The area's weather is the early season's (the precipitation effect took it over).
    dailyChance = Rand() % 100 + areaFile.weather[1] - 100;
    terrain->SetTimeOfDay(0);

    for (int i = 0; i < kIndicators; ++i)
    {
        DeleteAndClear(indicatorSprites[i]);
        indicatorSprites[i] = new qSprite(device, kIndicatorFiles[i]);
    }

    ReleaseAndClear(gLoadProgress.picture);
    device->DebugLog("Map Load Time: %ums", device->GetTime() - startTime);
    gLoadProgress.showingAnswer = gLoadProgress.answerHeld = 0;
    gLoadProgress.questionIndex = 0;
    gLoadProgress.triviaLines = -1;
    // Set only here, after the steps that load the area's data have succeeded.
    areaLoaded = 1;

    // Set before ChangeSeason is called, so that call starts from season 1 and not from a value
    // left by an earlier hunt.
    career.loadedSeason = 1;
    // A restored game brings its own tags: only a new hunt is granted the mission's.
    ChangeSeason(newHunt);
    if (career.firstHunt)
    {
        SetFixedText(hudMessage, "\n\n\nDon't forget to see the Expert Hunter in order to buy your equipment.");
        hudMessageTime = kFirstHuntMessageTime;
    }
}

// Frees the area, chooses the screen to return to and waits for the exit keys. Input is blocked
// from the first line, and it is LoadArea that unblocks it.
void HuntSession::UnloadArea(bool showProgress)
{
    GameApp& app = *gGameApp;
    qDevice* device = app.device;
    inputBlocked = 1;
    gLoadProgress.lastStep = -1;
    const uint32_t startTime = device->GetTime();
    // Takes off the load callback first, so a silent unload draws nothing. The unload callback is
    // installed only when progress is wanted.
    if (terrain)
        terrain->SetProgressCallback(nullptr);
    if (showProgress)
    {
        ReleaseAndClear(gLoadProgress.picture);
        gLoadProgress.picture = app.LoadPicture(LoadingPicture(device->GetScreenWidth(), true));
        device->DebugLog("Starting to Unload the area: BEGIN TIMER");
        ShowUnloadProgress(0, "Starting to Unload the area");
        if (terrain)
            terrain->SetProgressCallback(&HuntSession::ShowUnloadProgress);
    }
    if (career.challengeCareer)
        returnScreen = gChallengeHubScreen;
    else
        returnScreen = gHuntHubScreen;
    TearDownArea(showProgress);

    // The window's messages go on meanwhile; a quit (the window closed) ends the wait, and a
    // keyboard that lost the focus holds no key.
    bool quit = app.PumpMessage();
    while (!quit && app.running && !ExitKeysReleased())
    {
        // The short sleep keeps the wait from using a whole processor core while messages are
        // still handled promptly.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        quit = app.PumpMessage();
    }
    if (showProgress)
    {
        const uint32_t elapsed = device->GetTime() - startTime;
        device->DebugLog("Unloading area: END TIMER: %ums, time: %ums", elapsed, elapsed);
    }
    // The terrain object outlives the area, so the load callback is put back for the next
    // LoadArea, which does not set it itself.
    if (terrain)
        terrain->SetProgressCallback(&HuntSession::ShowLoadProgress);
}

// Serves both a normal unload and a failed load. The area's resources go first, then the menu mode
// returns, and the menu images are reloaded last, in the restored mode.
void HuntSession::TearDownArea(bool showProgress)
{
    FreeArea(showProgress);
    GameApp& app = *gGameApp;
    if (displaySwitched)
    {
        SetDisplayMode(kMenuWidth, kMenuHeight, kMenuDepth);
        // Cleared so that a second teardown does not switch the mode again.
        displaySwitched = 0;
    }
    app.SetCursorImage(app.cursorImages[GameApp::kArrowCursor]);
    app.ReloadImages(false);
}

// May run after a load that stopped halfway, so members can still be null and each step has to
// cope with that. Users go before what they use: creatures before species, terrain before the area
// file.
void HuntSession::FreeArea(bool showProgress)
{
    GameApp& app = *gGameApp;
    qDevice* device = app.device;
    auto progress = [showProgress](int percent, const char* text)
    {
        if (showProgress)
            ShowUnloadProgress(percent, text);
    };
    // Takes the textures off the device before the pictures and sprites below are released.
    device->SetTexture(nullptr, 1);
    device->ResetStage(0, 0);
    device->ResetStage(1, 0);
    ReleaseAndClear(rangeExitPicture);
    ReleaseAndClear(claimPicture);
    for (qSprite*& sprite : indicatorSprites)
        DeleteAndClear(sprite);

    progress(1, "Unloading ambient animals 1, pack, etc.");
    DeleteAmbientModels();
    DeleteAndClear(packOpenSound);

    progress(2, "Unloading sounds, buttons, projectiles");
    DeleteFootstepSounds();
    for (Sound3D*& sound : foliageSounds)
        DeleteAndClear(sound);
    // skyType is checked because it serves as an index into ambientSounds. The playing sounds are
    // stopped here, well before the sound objects are deleted further down.
    if (skyType >= 0 && skyType < kAreaSectionCount)
        for (int slot = 0; slot < kAreaSoundCount; ++slot)
        {
            AmbientSoundSlot& playing = ambientSlots[slot];
            Sound2D* sound = ambientSounds[skyType][slot];
            if (sound && playing.playId >= 0 && sound->IsPlaying(playing.playId))
                sound->Stop(playing.playId);
            playing.playId = -1;
        }
    if (app.soundSystem)
        app.soundSystem->StopAll();
    for (ImageButton*& button : rangeButtons)
        RemoveWidgetIn(button);
    DeleteAndClear(projectiles);

    progress(3, "Unloading particles");
    DeleteAllTransients();

    progress(4, "Unloading animals");
    // Each creature leaves the list before it is deleted, so the list never holds a dead pointer,
    // and the head is read afresh each time round.
    while (creatures.head)
    {
        Creature* creature = creatures.head->item;
        creatures.Unlink(creatures.head);
        delete creature;
    }
    progress(5, "Unloading all ambient animals 2");
    DeleteDataRecords(ambientAnimals);

    progress(6, "Unloading animal info data");
    UnloadAreaSpecies(species);

    progress(12, "Unloading terrain");
    // The terrain is emptied but not deleted; UnloadArea still sets its callback afterwards and
    // the next load uses it again.
    if (terrain)
        terrain->Unload();

    progress(62, "Unloading global wavs");
    for (auto& section : ambientSounds)
        for (Sound2D*& sound : section)
            DeleteAndClear(sound);

    progress(64, "Unloading areafile, player, weather");
    // Comes after the terrain's unload because terrain objects point to their AreaInstance, as
    // StoreVehicles shows.
    areaFile.Reset(true);
    AreaFile::FreeInstancePool();
    // Cleared before the hunter is deleted, since both point at the position inside it.
    SoundProxProp::ViewerPosition = nullptr;
    SwayProxProp::ViewerPosition = nullptr;
    DeleteAndClear(hunter);
    DeleteAndClear(precipitation);

    ReleaseAndClear(gLoadProgress.picture);
}
