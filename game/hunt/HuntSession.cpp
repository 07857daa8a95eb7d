/*
 * Runs a hunt screen: loads its records, world and sounds, steps the hunt each frame, draws it and
 * hands over to the summary at the end. Update settles pending stops, fines and the end question
 * first and only then moves the clock, hunter, tools and animals; Draw paints the same lists
 * afterwards. A stop is only a flag, stopRequested, that a later Update acts on, so code deep in
 * the rules can raise it without the area being unloaded under it. Creatures that leave during the
 * world's walk are queued and deleted once it ends.
 */
#include "game/hunt/HuntSession.h"

#include "core/Random.h"
#include "core/TeskError.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "game/equipment/ItemTable.h"
#include "game/equipment/Radio.h"
#include "game/equipment/Tool.h"
#include "game/hunt/AmbientAnimal.h"
#include "game/hunt/ChildList.h"
#include "game/hunt/Creature.h"
#include "game/hunt/Hunter.h"
#include "game/hunt/PrecipitationEffect.h"
#include "game/hunt/SpeciesTable.h"
#include "game/hunt/SpoorPlacement.h"
#include "game/platform/BitmapFont.h"
#include "game/platform/DataFileRecords.h"
#include "game/shell/GameApp.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/PlayMovie.h"
#include "game/shell/SummaryScreen.h"
#include "model/qParticleSystem.h"
#include "props/MarkerProps.h"
#include "props/MotionProps.h"
#include "props/SoundProps.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "qFrame/qFrame.h"
#include "render/qSprite.h"
#include "sound/Sound3D.h"
#include "sound/SoundSystem.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainDB.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

HuntSession* gHuntSession = nullptr;
int32_t gClockDifference = 0;

namespace
{
constexpr const char* kPackPicture = "GameData/IntFace/openpack.tga";
constexpr const char* kFallSoundFile = "Sound/HitGround%d.wav";
constexpr float kFallSoundFar = 800.0f, kFallSoundNear = 30.0f;
constexpr int kKeepStored = -2000;
constexpr int32_t kLodgeArea = -4;
constexpr int32_t kRifleRange = -2, kArcheryRange = -3;
constexpr int32_t kLastCampaignArea = 7;
constexpr int32_t kCampaignMode = 1;
constexpr int32_t kAmbientSpawnPeriod = 30000;
constexpr int32_t kPenaltyLimit = 10;
constexpr uint32_t kBlack = 0xff000000;
constexpr int32_t kVarmint = 2, kProtected = 1, kGame = 0;
//! Squared distance within which a carcass is claimed.
constexpr float kClaimDistanceSquared = 400.0f;
//! Squared distance beyond which a removable ambient animal goes (1,500 units).
constexpr float kAmbientKeepSquared = 2250000.0f;
// Both hours count, so deaths from 6:00 to 16:59 qualify. OnCreatureKilled writes hour 22 into a
// kill that may not be claimed, and that value has to stay outside this span.
constexpr int32_t kClaimFirstHour = 6, kClaimLastHour = 16;

// The list owns its effects: one handed to AddTransient is deleted once it has finished or by
// DeleteAllTransients, so the caller must not delete it. It is shared by the whole program, not
// kept per session.
qList<qParticleSystem> transients;

// While repeat is set an effect does not finish, and only DeleteAllTransients ends it.
bool Finished(const qParticleSystem& effect)
{
    // A one-shot effect is done when every particle it was made to emit has expired.
    return !effect.repeat && effect.expiredCount >= effect.maxParticles;
}

BitmapFont* Font(int index)
{
    return gGameApp->fonts[index];
}
} // namespace

HuntSession::HuntSession() = default;

HuntSession::~HuntSession()
{
    Unload();
}

// Makes what stays for the session's whole life, not just for one area. It throws TeskError when a
// fall sound cannot be created; what was made by then is already in the members, where Unload
// finds it.
void HuntSession::Load()
{
    qDevice* device = gGameApp->device;
    buttonsDown[0] = buttonsDown[1] = 0;
    stopNextFrame = reenterNextFrame = 0;
    world = new qFrame;
    // The area's objects get their properties (waypoints, vehicles, people's markers) only
    // through the property module's hooks.
    qTerrainObject::InstallTerrainHooks();
    terrain = new qTerrain;
    terrain->SetProgressCallback(&HuntSession::ShowLoadProgress);
    PropSoundSystem = gGameApp->soundSystem;
    packPicture = new qSprite(device, kPackPicture);
    ReadSpeciesFile(species, kSpeciesFile, device);
    ReadGunInfoFile(guns, kGunInfoFile, device);
    ReadAmmoInfoFile(ammo, kAmmoInfoFile, device);
    char name[64];
    for (int i = 0; i < kFallSounds; ++i)
    {
        // Files are numbered from 1 and the array from 0, so fallSounds[0] holds HitGround1.wav.
        std::snprintf(name, sizeof(name), kFallSoundFile, i + 1);
        // Stored in the member before Create can fail, so that Unload still deletes it after the
        // throw.
        fallSounds[i] = new Sound3D;
        if (fallSounds[i]->Create(gGameApp->soundSystem, name) < 0)
            throw TeskError("%s", fallSounds[i]->lastError ? fallSounds[i]->lastError : name);
        fallSounds[i]->SetDistances(kFallSoundFar, kFallSoundNear, kStoredValueOnly);
    }
}

// Pointers deleted here are set to null, so the destructor's call after an explicit Unload does
// not delete them a second time.
void HuntSession::Unload()
{
    // A run that ends in a hunt leaves its area loaded.
    if (hunter && gGameApp && gGameApp->device)
        FreeArea(false);
    while (creatures.head)
    {
        Creature* creature = creatures.head->item;
        creatures.Unlink(creatures.head);
        delete creature;
    }
    DeleteDataRecords(ambientAnimals);
    DeleteAmbientModels();
    DeleteFootstepSounds();
    delete precipitation;
    precipitation = nullptr;
    // Has to come before DeleteSpecies, as it works on the records that call deletes.
    UnloadAreaSpecies(species);
    DeleteSpecies(species);
    DeleteDataRecords(guns);
    DeleteDataRecords(ammo);
    for (Sound3D*& sound : fallSounds)
    {
        delete sound;
        sound = nullptr;
    }
    delete packPicture;
    packPicture = nullptr;
    if (claimPicture)
        claimPicture->Release();
    claimPicture = nullptr;
    DeleteAllTransients();
    // Update points both at the hunter's position. They are cleared before the hunter is deleted,
    // or the terrain's properties would be left with a pointer into freed memory.
    SoundProxProp::ViewerPosition = nullptr;
    SwayProxProp::ViewerPosition = nullptr;
    delete hunter;
    hunter = nullptr;
    delete projectiles;
    projectiles = nullptr;
    delete terrain;
    terrain = nullptr;
    delete world;
    world = nullptr;
}

int32_t HuntSession::Enter()
{
    gGameApp->StopMusic();
    if (career.area == kLodgeArea)
        gGameApp->PlayMusic(2);
    if (BitmapFont* title = Font(GameApp::kTitleFont))
    {
        title->red = 0.99f;
        title->green = 0.86f;
        title->blue = 0.16f;
    }
    // Keeps the time spent before the hunt screen opened from arriving as one long first frame.
    gGameApp->device->ResetFrameTimer();
    return 0;
}

int32_t HuntSession::Leave()
{
    if (gGameApp->soundSystem)
        gGameApp->soundSystem->StopAll();
    ResetAmbientSounds(gGameApp->device->GetTime());
    gGameApp->device->SetBackgroundColor(kBlack);
    gGameApp->StopMusic();
    gGameApp->PlayMusic(0);
    return 0;
}

// The second press of a fast pair is passed on as an ordinary press, so no click is lost.
void HuntSession::DoubleClick(int32_t button, int32_t x, int32_t y)
{
    MouseDown(button, x, y);
}

// Swaps the tool in hand; null puts it away. activeTool already names the new tool when its
// Activate runs. Passing the tool that is active deactivates and activates it again. The result is
// that of Activate, or with null that of the old tool's Deactivate, false if there was none.
bool HuntSession::SetActiveTool(Tool* tool)
{
    bool result = false;
    if (activeTool)
        result = activeTool->Deactivate();
    activeTool = tool;
    if (tool)
        return tool->Activate();
    return result;
}

// Clears the session's and the hunter's pointers to a tool that is about to go, without deleting
// it. The tool must still be alive, because taking it out of hand calls its Deactivate.
void HuntSession::ForgetTool(Tool* tool)
{
    if (!tool)
        return;
    if (activeTool == tool)
        SetActiveTool(nullptr);
    if (draggedTool == tool)
        draggedTool = nullptr;
    for (Tool*& attractor : placedAttractors)
        if (attractor == tool)
        {
            attractor = nullptr;
            if (placedAttractorCount > 0)
                --placedAttractorCount;
        }
    if (hunter)
        hunter->ForgetTool(tool);
}

// Some outfits cost ten points of life, depending on the area: 6 and 9 in areas 0 to 3, 7 and 8 in
// areas 4 to 7. Outfit 6 gives 90 in area 2 but 100 in area 5. Areas outside 0 to 7 give 100
// whatever is worn.
int32_t HuntSession::GetMaxLife() const
{
    const int32_t area = career.area;
    if (area < 0 || area > 7)
        return 100;
    const bool lighter = career.outfit == 6 || career.outfit == 9;
    const bool warmer = career.outfit == 7 || career.outfit == 8;
    if ((area <= 3 && lighter) || (area >= 4 && warmer))
        return 90;
    return 100;
}

// The list is made on first use and hangs under world, so it needs Load to have run. Draw passes
// the children the device through UpdateChildren.
void HuntSession::AddProjectile(ChildObject* object)
{
    if (!projectiles)
    {
        projectiles = new ChildList;
        projectiles->SetParent(world);
    }
    projectiles->AddChild(object);
}

void HuntSession::AddParticleEffect(qParticleSystem* effect)
{
    AddTransient(effect, world);
}

// hour counts on through the whole hunt. The added 1 turns the day over at 23:00: hour 22 gives 23
// / 24 = 0, hour 23 gives day 1, and hour 167 is back at day 0.
int32_t HuntSession::GetDayOfWeek() const
{
    return ((hour + 1) / 24) % 7;
}

// One kill settles a species, however many tags there are for it, and tags offered but not bought
// count like owned ones. With 3 owned and 1 kill a species passes; with 2 merely offered and no
// kill it does not. A season out of range has nothing to fill and gives true.
bool HuntSession::AllTagsFilled() const
{
    if (cheatMode && cheatUnseen)
        return true;
    const int32_t s = career.loadedSeason;
    if (s < 0 || s >= CareerRecord::kSeasons)
        return true;
    for (int i = 0; i < kSpeciesSlots; ++i)
        if (career.tagsOwned[s][i] + career.tagsOffered[s][i] > 0 && career.kills[s][i] == 0)
            return false;
    return true;
}

SpeciesInfo* HuntSession::FindSpecies(int32_t id) const
{
    return ::FindSpecies(species, id);
}

void HuntSession::CountVarmints(int32_t season, int32_t* total, int32_t* other) const
{
    ::CountVarmints(species, career, season, total, other);
}

// Finds the library entry whose name matches the kind, traces the ground at point and lets
// PlaceSpoor fit position and orientation to the slope. An unknown kind, no terrain or no matching
// entry gives null and leaves point alone; after that point is moved to the placed position, even
// if PlaceObject then fails.
qTerrainObject* HuntSession::DropSpoor(int32_t kind, int32_t speciesIndex, float angle, Vector3& point, float scale)
{
    const char* name = SpoorKindName(kind);
    if (!name || !terrain)
        return nullptr;
    int32_t entry = -1;
    for (int32_t i = 0; i < terrain->libraryCount && entry < 0; ++i)
        if (terrain->library[i] && terrain->library[i]->entry &&
            std::strcmp(terrain->library[i]->entry->name, name) == 0)
            entry = i;
    if (entry < 0)
        return nullptr;
    TerrainRayHit ground;
    terrain->TraceGround(point, &ground, nullptr);
    const SpoorPlacement placement = PlaceSpoor(point, ground.normal, angle);
    point = placement.position;
    qTerrainObject* object = terrain->PlaceObject(entry, placement.position, placement.orientation, scale);
    if (!object)
        return nullptr;
    // An object without this property is still placed and returned, but it carries no kind,
    // species or heading.
    if (auto* spoor = static_cast<SpoorProp*>(object->FindPropByCreator(&SpoorProp::Create)))
    {
        spoor->kind = kind;
        spoor->species = speciesIndex;
        spoor->heading = placement.heading;
    }
    return object;
}

float HuntSession::GetPrecipitation() const
{
    return precipitation ? precipitation->intensity : 0.0f;
}

int32_t HuntSession::WeatherKind() const
{
    return 0;
}

// The hunter's own camera comes first, then the device's; without either the distance is 0.
float HuntSession::ViewDistance() const
{
    if (hunter && hunter->camera)
        return hunter->camera->farClip;
    const qCamera* camera = gGameApp && gGameApp->device ? gGameApp->device->GetCamera() : nullptr;
    return camera ? camera->farClip : 0.0f;
}

void HuntSession::StartRescue()
{
    auto* radio = dynamic_cast<Radio*>(GetItemInstance(kRadioItem));
    // A running rescue must not reach SetActiveTool, which would deactivate and reactivate the
    // radio in the middle of it.
    if (!radio || (activeTool == radio && radio->rescueRunning))
        return;
    // The radio refuses to open up a stand, in a blind or on a range; its rescue then does
    // not start either.
    SetActiveTool(radio);
    radio->StartRescue();
}

void HuntSession::EnterPointerMode()
{
    if (hunter)
        hunter->controlMode = Hunter::kPointer;
}

bool HuntSession::HudShown() const
{
    return hunter && hunter->hudVisible;
}

// Takes the translation from elements 12 to 14 of the hunter's world matrix. Without a hunter it
// returns false and leaves out untouched, so callers have to test the result.
bool HuntSession::HunterPosition(Vector3* out) const
{
    if (!hunter)
        return false;
    *out = Vector3(hunter->world[12], hunter->world[13], hunter->world[14]);
    return true;
}

float HuntSession::HunterNoise() const
{
    return hunter ? hunter->noise : 0.0f;
}

float HuntSession::HunterScent() const
{
    return hunter ? hunter->scent : 0.0f;
}

bool HuntSession::HunterNearProximitySound() const
{
    return hunter && SoundProxProp::inRange;
}

// Deletes the creature at once, except during UpdateWorld's walk, where it is only queued because
// the walk may still be standing on it. Either way the caller should treat the pointer as gone.
void HuntSession::RemoveCreature(Creature* creature)
{
    if (updatingWorld)
    {
        // Asked twice in one walk (a rival's kill that is also claimed) it still goes once.
        if (std::find(leaving.begin(), leaving.end(), creature) == leaving.end())
            leaving.push_back(creature);
        return;
    }
    creatures.Remove(creature);
    delete creature;
}

// The stages run in a fixed order and most can end the frame: a stop, a confirmed end, the
// question about filled tags, a pause. The world moves only when none of them applies.
void HuntSession::Update()
{
    GameApp& app = *gGameApp;
    if (reenterNextFrame)
    {
        reenterNextFrame = 0;
        app.SetScreen(this);
    }
    if (stopNextFrame)
    {
        stopNextFrame = 0;
        stopRequested = 1;
    }
    if (stopRequested)
    {
        // An open hint, such as the warden's reason for the stop, holds back the summary until it
        // is closed.
        if (!app.hintDialog)
        {
            SetActiveTool(nullptr);
            UnloadArea(true);
            app.SetScreen(gSummaryScreen);
            huntPaused = 0;
            return;
        }
    }
    else if (!app.hintDialog)
    {
        if (unclaimedCheckPending && app.currentScreen == this)
        {
            unclaimedCheckPending = 0;
            PenalizeUnclaimed();
        }
        // Asked again because PenalizeUnclaimed may just have opened a hint; the check for a stop
        // then waits for a later frame instead of showing a second one.
        if (!app.hintDialog)
            CheckHuntStop();
    }

    if (endConfirmed)
    {
        // The same limits as in CheckHuntStop: 9 penalty points and a cash of 0 still pass, 10
        // points or a cash of -1 do not.
        const bool earned = AllTagsFilled() && career.penaltyPoints < kPenaltyLimit && career.cash >= 0;
        if (career.mode == kCampaignMode && career.area < kLastCampaignArea)
        {
            huntPaused = inputBlocked = campaignQuestion = endConfirmed = 0;
            if (earned)
                career.areaCompleted = 1;
            // The stop test above has already gone by in this frame, so the next Update acts on
            // this.
            stopRequested = 1;
            return;
        }
        // Becomes stopRequested only in the next Update, which lets the movie take the screen
        // first. Its nextScreen leads back here for the stop, and Draw shows black meanwhile.
        stopNextFrame = 1;
        if (earned && gPlayMovie)
        {
            gPlayMovie->SetMovies("CampaignEnd", "");
            gPlayMovie->nextScreen = this;
            app.SetScreen(gPlayMovie);
        }
        return;
    }
    // ClaimTrophy makes the trophy card the active tool, so the question waits until the card is
    // put away. While the dialog is open, the return keeps the world still and endDialog prevents
    // a second question.
    if (tagsLeft == 0 && !activeTool && career.area >= -1 && career.missionResult == -1)
    {
        if (!endDialog)
            AskTagsFilled();
        return;
    }

    // During a pause the clock, weather and animals stand still, and only a tool that asks for it
    // goes on running.
    if (huntPaused || stopRequested)
    {
        if (activeTool && activeTool->WantsUpdate())
            activeTool->Update(app.frameSeconds);
        return;
    }

    // Has to be the first step: it sets the clockDelta that UpdateFallSound subtracts and scales
    // the frameSeconds used by the steps below.
    AdvanceClock();
    UpdateFallSound();
    UpdateSky(targetSkyType, app.frameSeconds * 0.02f);
    UpdateWind(app.frameSeconds);
    // Counts the device's frame time without timeScale, so a faster clock does not bring more
    // ambient animals.
    ambientSpawnTimer -= app.device->GetFrameTime();
    if (ambientSpawnTimer < 0 && career.area >= -1)
    {
        TrySpawnAmbient();
        ambientSpawnTimer = kAmbientSpawnPeriod;
    }
    RemoveFarAmbientAnimals();
    RemoveSunkVarmints();
    if (hunter)
    {
        // The proximity properties of the terrain sense the hunter.
        SoundProxProp::ViewerPosition = &hunter->position.x;
        SwayProxProp::ViewerPosition = &hunter->position.x;
        hunter->UpdateTree(app.frameSeconds);
    }
    if (activeTool)
        activeTool->Update(app.frameSeconds);
    for (Tool* attractor : placedAttractors)
        if (attractor)
            attractor->Update(app.frameSeconds);
    // Runs after the hunter and the tools have had their turn and before the world is updated, so
    // the creatures get this frame's noise. extraNoise lasts one frame and is cleared below even
    // when there are no creatures to hear it.
    FeedCreatureSenses();
    extraNoise = 0;
    UpdateWorld(app.frameSeconds);
    if (app.settings.trophyAutoClaim)
        AutoClaim();
}

// Claiming passes varmints over, so their bodies are deleted here once IsRemoved says so. This
// runs outside the world's walk and may therefore delete directly; next is read first because the
// node does not survive Unlink.
void HuntSession::RemoveSunkVarmints()
{
    for (qListNode<Creature>* node = creatures.head; node;)
    {
        qListNode<Creature>* next = node->next;
        Creature* creature = node->item;
        if (creature->species && creature->species->status == kVarmint && creature->IsRemoved())
        {
            creatures.Unlink(node);
            delete creature;
        }
        node = next;
    }
}

// Distance is compared squared and height counts too. An animal 900 and 1,200 units off on two
// axes gives 810,000 + 1,440,000 = 2,250,000, exactly the limit, and stays. Without a hunter there
// is nothing to measure from and all stay.
void HuntSession::RemoveFarAmbientAnimals()
{
    Vector3 hunter;
    if (!HunterPosition(&hunter))
        return;
    for (qListNode<AmbientAnimal>* node = ambientAnimals.head; node;)
    {
        qListNode<AmbientAnimal>* next = node->next;
        AmbientAnimal* animal = node->item;
        const Vector3 offset = animal->position - hunter;
        if (animal->removable && Dot(offset, offset) > kAmbientKeepSquared)
        {
            ambientAnimals.Unlink(node);
            delete animal;
        }
        node = next;
    }
}

// The levels are static, shared by all creatures. The hunter's noise loses its fraction before the
// extra is added: 12.7 near a proximity sound, with no other extra, gives 12 + 100 = 112.
void HuntSession::FeedCreatureSenses()
{
    if (!creatures.head)
        return;
    if (HunterNearProximitySound())
        extraNoise += 100;
    Creature::SetNoiseLevel(static_cast<int32_t>(HunterNoise()) + extraNoise);
    Creature::SetScentLevel(static_cast<int32_t>(HunterScent()));
    Creature::SetHunterVisible(1);
    if (cheatUnseen)
        Creature::SetHunterVisible(0);
}

void HuntSession::UpdateWorld(float seconds)
{
    if (!world)
        return;
    updatingWorld = true;
    world->UpdateTree(seconds);
    updatingWorld = false;
    // The queue is emptied into a local list with updatingWorld already false, so each
    // RemoveCreature below deletes instead of queuing again.
    std::vector<Creature*> gone;
    gone.swap(leaving);
    for (Creature* creature : gone)
        RemoveCreature(creature);
}

void HuntSession::AutoClaim()
{
    Vector3 hunter;
    if (!HunterPosition(&hunter))
        return;
    for (qListNode<Creature>* node = creatures.head; node; node = node->next)
    {
        Creature* creature = node->item;
        if (ClaimableInReach(creature, hunter))
        {
            ClaimTrophy(creature);
            // The claim has deleted the creature and its list node, so the walk cannot continue. A
            // second carcass in reach is claimed in a later frame.
            return;
        }
    }
}

bool HuntSession::ClaimableInReach(Creature* creature, const Vector3& hunterAt)
{
    if (creature->state != Creature::kDead || (creature->species && creature->species->status == kVarmint) ||
        creature->deathHour < kClaimFirstHour || creature->deathHour > kClaimLastHour)
        return false;
    Vector3 head;
    creature->GetHeadPosition(&head);
    // Reach is measured to the head, brought into the world by the same scale of 0.1 and matrix as
    // in DrawCreatures. A head 12 and 16 units off gives 144 + 256 = 400, which is just too far.
    const Vector3 offset = TransformPoint(head * 0.1f, creature->world) - hunterAt;
    return Dot(offset, offset) < kClaimDistanceSquared;
}

// Holds the hunt for the question: the tool goes away, the pointer appears, and huntPaused and
// inputBlocked are set. In campaign mode campaignQuestion is set too, and the text offers the next
// area unless this is the last one.
void HuntSession::AskTagsFilled()
{
    SetActiveTool(nullptr);
    const char* text = "You have filled all your tags\nin this area.  Would you like\nto exit?";
    if (career.mode == kCampaignMode)
    {
        campaignQuestion = 1;
        text = career.area < kLastCampaignArea
                   ? "You have filled all your tags\nin this area.  Would you like\nto continue to the next area?"
                   : "You have filled all your tags\nin this area.  Would you like\nto end this campaign?";
    }
    endDialog = gGameApp->AddDialog(-1, -1, text, MessageDialog::kYesNo);
    if (endDialog)
        endDialog->answer = -5;
    EnterPointerMode();
    huntPaused = 1;
    inputBlocked = 1;
    gGameApp->SetCursorImage(gGameApp->cursorImages[GameApp::kArrowCursor]);
}

void HuntSession::AdvanceClock()
{
    GameApp& app = *gGameApp;
    const int32_t delta = app.device->GetFrameTime() * kClockRate * timeScale;
    clockDelta = delta;
    if (clockRestarted)
    {
        // The clock was set (area load, restore) rather than run: no time passed before.
        clockRestarted = 0;
        previousClock = career.clock;
    }
    // The record keeps the clock in 32 bits, read unsigned: adding and subtracting in
    // unsigned arithmetic lets it run on past 596 game hours instead of overflowing.
    career.clock = static_cast<int32_t>(static_cast<uint32_t>(career.clock) + static_cast<uint32_t>(delta));
    // Unlike clockDelta, this also includes whatever else changed career.clock since the last
    // frame, except after a restart.
    gClockDifference = static_cast<int32_t>(static_cast<uint32_t>(career.clock) - static_cast<uint32_t>(previousClock));
    previousClock = career.clock;
    // Changes the application's own value, so everything that reads it later in the frame speeds
    // up alike. A second call in the same frame would apply the factor twice.
    if (timeScale > 1)
        app.frameSeconds *= static_cast<float>(timeScale);
    const uint32_t clock = static_cast<uint32_t>(career.clock);
    // hour is not wrapped at 24, so users who need the hour of day take the remainder themselves.
    // minute is wrapped: a clock of 5,400,000 is 90 minutes and gives 30.
    hour = static_cast<int32_t>(clock / kHourMs);
    minute = static_cast<int32_t>((clock / 60000u) % 60u);
}

// A negative timer means idle. OnCreatureKilled sets it to 12000, and it runs down in game time:
// with a clockDelta of 5000 it goes 7000, 2000, -3000 and plays one random sound on the third
// frame.
void HuntSession::UpdateFallSound()
{
    if (fallSoundTimer < 0)
        return;
    fallSoundTimer -= clockDelta;
    if (fallSoundTimer >= 0)
        return;
    fallSoundTimer = -1;
    lastFallSound = Rand() % kFallSounds;
    if (Sound3D* sound = fallSounds[lastFallSound])
        sound->Play(kKeepStored, kKeepStored);
}

// Draws the creatures and, on the way, collects the screen points DrawMarkers needs later in the
// same frame. The lists are emptied first, so no marker outlives its frame.
void HuntSession::DrawCreatures(qDevice* device)
{
    const bool indicate = gGameApp->settings.animalIndicator != 0;
    // Makes the markers of dead animals blink: at 3,400 ms, 3 % 2 is 1 and they are hidden, at
    // 4,000 ms they are back.
    const bool evenSecond = (device->GetTime() / 1000u) % 2u == 0;
    for (MarkerList& markers : markerLists)
        markers.count = 0;
    MarkerList& animals = markerLists[kAnimalMarkers];
    MarkerList& varmints = markerLists[kVarmintMarkers];
    MarkerList& people = markerLists[kPeopleMarkers];
    for (qListNode<Creature>* node = creatures.head; node; node = node->next)
    {
        Creature* creature = node->item;
        // Render stands first in the test because it must run for each creature, even with the
        // indicator switched off.
        if (!creature->Render(device) || !indicate || !creature->species)
            continue;
        const int32_t status = creature->species->status;
        Vector3 point;
        MarkerList* markers = nullptr;
        // A dead varmint fails this test and the next one, so it gets no marker.
        if (status == kVarmint && creature->health > 0)
        {
            point = Vector3{creature->world[12], creature->world[13] + 4.0f, creature->world[14]};
            markers = &varmints;
        }
        else if (status == kProtected || status == kGame)
        {
            Vector3 head;
            creature->GetHeadPosition(&head);
            const bool dead = creature->health <= 0;
            const float raise = status == kProtected ? 2.0f : (dead ? 6.0f : 3.0f);
            point = TransformPoint(head * 0.1f, creature->world) + Vector3{0.0f, raise, 0.0f};
            if (status == kProtected)
                markers = &people;
            else if (!dead || evenSecond)
                markers = &animals;
        }
        if (!markers)
            continue;
        // The point is already in world space, so a matrix left over from drawing a creature must
        // not be applied to it.
        device->SetWorldMatrix(IdentityMatrix4.m);
        float projected[4];
        const float where[3] = {point.x, point.y, point.z};
        device->ProjectPoint(projected, where);
        markers->Add(Vector3{projected[0], projected[1], projected[2]});
    }
}

bool HuntSession::TerrainShown() const
{
    return terrain && terrain->areaFile;
}

void HuntSession::DrawMarkers(qDevice* device)
{
    for (qSprite* sprite : indicatorSprites)
        if (sprite)
            sprite->alpha = 1.0f;
    // The dead animal's sprite is loaded with the others but never drawn.
    qSprite* sprites[kMarkerKinds] = {indicatorSprites[0], indicatorSprites[2], indicatorSprites[3]};
    for (int kind = 0; kind < kMarkerKinds; ++kind)
    {
        if (!sprites[kind])
            continue;
        const MarkerList& markers = markerLists[kind];
        for (int i = 0; i < markers.count; ++i)
        {
            sprites[kind]->x = static_cast<int32_t>(markers.points[i].x);
            sprites[kind]->y = static_cast<int32_t>(markers.points[i].y);
            device->SetAlphaBlend(false);
            sprites[kind]->Draw(device);
            device->SetAlphaBlend(true);
        }
    }
}

// The width is scaled before centring: a text 200 wide at scale 0.5 on a 640 screen takes 100 and
// starts at x 270. A font that is not there draws nothing.
void HuntSession::DrawCentred(int font, int32_t y, float scale, const char* text)
{
    BitmapFont* f = Font(font);
    if (!f)
        return;
    const int32_t width = static_cast<int32_t>(static_cast<float>(f->GetTextWidth(text)) * scale);
    f->DrawText(gGameApp->device, (gGameApp->device->GetScreenWidth() - width) / 2, y, scale, text);
}

// Order sets what covers what: the animals and terrain, then effects and precipitation, then
// markers, the tool, the HUD and the messages.
void HuntSession::Draw()
{
    qDevice* device = gGameApp->device;
    // With a stop or re-entry pending the frame is plain black, so the hunt does not flash up
    // between two screens.
    if (reenterNextFrame || stopNextFrame)
    {
        qBitmap* back = device->GetBackBuffer();
        back->FillRect(0, 0, back->GetWidth(), back->GetHeight(), kBlack);
        return;
    }
    for (ImageButton* button : rangeButtons)
        if (button)
            button->visible = 1;
    const bool terrainShown = TerrainShown();
    if (terrainShown)
        terrain->BuildVisibleSet();
    for (qListNode<AmbientAnimal>* node = ambientAnimals.head; node; node = node->next)
        node->item->Render(device);
    DrawCreatures(device);
    if (terrainShown)
    {
        terrain->RenderObjects();
        terrain->RenderTerrain();
    }
    if (projectiles)
        projectiles->UpdateChildren(device);
    if (hunter)
        hunter->SampleLight(device);
    device->FlushScene();
    RenderTransients(device);
    if (precipitation)
        precipitation->Render(device);
    DrawMarkers(device);
    if (activeTool)
        activeTool->Render(device);
    if (hunter)
        hunter->DrawHud(device);

    const int32_t width = device->GetScreenWidth();
    const int32_t height = device->GetScreenHeight();
    const int32_t frameTime = device->GetFrameTime();
    const float s = width == 320 ? 0.5f : 1.0f;
    if (draggedTool)
    {
        const int32_t offset = width == 320 ? 16 : 32;
        int32_t x = 0, y = 0;
        gGameApp->GetMousePos(&x, &y);
        device->SetOverlayState(false);
        draggedTool->DrawIcon(device, x - offset, y - offset);
        device->SetOverlayState(true);
    }
    if (claimableCount > 0 && HudShown())
    {
        if (claimPicture)
            claimPicture->Blit(width - 2 - claimPicture->GetWidth(), 54, device->GetBackBuffer());
        else
            DrawCentred(GameApp::kTitleFont, 32, 1.0f, "Claim your trophy");
    }
    if (showDebugLine)
        if (BitmapFont* title = Font(GameApp::kTitleFont))
        {
            const int fps = device->GetFPS();
            const int polygons = static_cast<int>(device->GetPolygonCount());
            const double noise = HunterNoise(), scent = HunterScent();
            if (precipitation)
                title->PrintF(device, 0, 32, "FPS %d Polys: %d\nNoise: %.1f Scent: %.1f Weather: %.3f", fps, polygons,
                              noise, scent, static_cast<double>(GetPrecipitation()));
            else
                title->PrintF(device, 0, 32, "FPS %d Polys: %d\nNoise: %.1f Scent: %.1f", fps, polygons, noise, scent);
        }
    if (rangeExitPicture)
    {
        // On a screen 320 wide, s is 0.5, which puts the picture's top at 27 on the archery range
        // and at 1 elsewhere.
        const float top = career.area == kArcheryRange ? 54.0f * s : 2.0f * s;
        rangeExitPicture->Blit(static_cast<int32_t>(static_cast<float>(width) - 2.0f * s) -
                                   rangeExitPicture->GetWidth(),
                               static_cast<int32_t>(top), device->GetBackBuffer());
    }
    if (hudMessageTime > 0)
    {
        // Runs on the device's frame time, so timeScale does not shorten how long a message can be
        // read.
        hudMessageTime -= frameTime;
        DrawCentred(GameApp::kRegularFont, static_cast<int32_t>(40.0f * s), s, hudMessage);
    }
    // Leaves the HUD's height free: 480 - 10 - 64 = 406 at full size, 240 - 10 - 32 = 198 at half
    // size.
    const int32_t bottomY = height - 10 - static_cast<int32_t>(64.0f * s);
    if (career.area == kRifleRange && !gGameApp->settings.autoSightGuns)
    {
        device->SetOverlayState(false);
        if (BitmapFont* small = Font(GameApp::kSmallFont))
            small->red = small->green = small->blue = 1.0f;
        bottomMessageTime -= frameTime;
        DrawCentred(GameApp::kSmallFont, bottomY, 0.5f, "Use the A,D,W and S keys to sight in your gun");
    }
    if (bottomMessageTime > 0)
    {
        bottomMessageTime -= frameTime;
        DrawCentred(GameApp::kSmallFont, HudShown() ? bottomY : height - 10, 0.5f, bottomMessage);
    }
}

// Takes over the effect. A null parent is allowed and leaves the effect without one.
void AddTransient(qParticleSystem* effect, qFrame* parent)
{
    transients.AddHead(effect);
    if (parent)
        effect->SetParent(parent);
}

// Also clears out finished effects, so they go only when the hunt is drawn. next is read before
// the node is unlinked.
void RenderTransients(qDevice* device)
{
    for (qListNode<qParticleSystem>* node = transients.head; node;)
    {
        qListNode<qParticleSystem>* next = node->next;
        qParticleSystem* effect = node->item;
        if (!Finished(*effect))
            effect->Render(device);
        else
        {
            transients.Unlink(node);
            delete effect;
            // Unbinds stage 0, so the device does not keep a texture the deleted effect may have
            // set.
            device->SetTexture(nullptr, 0);
            device->ResetStage(0, 0);
        }
        node = next;
    }
}

void DeleteAllTransients()
{
    DeleteDataRecords(transients);
}

// For reading only; a pointer taken from the list may be stale after the next RenderTransients.
const qList<qParticleSystem>& Transients()
{
    return transients;
}
