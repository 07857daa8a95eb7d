#pragma once

#include "core/Matrix3.h"
#include "core/Vector3.h"
#include "qFrame/qFrame.h"

#include <cstdint>

class BlobShadow;
class GrannyModel;
class Sound2D;
class TextLabel;
class Tool;
class qBitmap;
class qCamera;
class qDevice;
class qMorph;
class qSprite;
class qTerrain;
class qVisual;

//! Where the camera of one view sits: an offset, three angles in 1/64 turns and whether the
//! camera follows the look pitch.
struct CameraPlacement
{
    Vector3 offset;
    Vector3 angles;
    uint8_t swings = 0;
};

//! The player character of a hunt: walks, runs, crouches and turns on the terrain with
//! collision, makes the footstep noise and the scent the animals sense, owns the camera and
//! its four view modes, keeps the quick slots and the pack, and draws the HUD. Its
//! orientation is the body heading, its position the centre of its collision ellipsoid.
class Hunter : public qFrame
{
public:
    static constexpr int kViewModes = 4;
    static constexpr int kQuickSlots = 8;
    static constexpr int kPackSlots = 12;
    static constexpr int kFootstepSounds = 16;
    static constexpr int kAnimationSpeeds = 22;
    static constexpr int kTypedLetters = 5000;
    //! Motion states beyond the movement codes.
    static constexpr int32_t kFreeFlight = 8;
    static constexpr int32_t kFixed = 9;
    //! Control modes.
    static constexpr int32_t kMouseLook = 0;
    static constexpr int32_t kPointer = 1;
    static constexpr int32_t kLocked = 2;
    //! A limit centre that means no limit.
    static constexpr float kNoLimit = 3.4e38f;
    //! Sub-views of each view mode.
    static constexpr int32_t kSubViews[kViewModes] = {1, 3, 2, 1};

    Hunter();
    //! DestroyItems, then what the hunter owns.
    ~Hunter() override;

    //! The per-frame step, once per rendered frame.
    const Matrix4* Update(float seconds) override;

    //! Builds the hunter for the loaded area: the frames and the camera, the body in its
    //! outfit, the wind flag and the HUD pictures, the reset, the footstep and water sounds,
    //! the area's tools and the pack. Throws TeskError when the body, an animation, a picture
    //! or the wind flag does not load.
    void Setup(float viewDistance);
    //! Puts the worn outfit's body and bag pictures on the body model (an outfit outside
    //! 6..9 dresses as street wear) and makes the all-terrain vehicle anew.
    void ApplyOutfit();
    //! A hunter kind outside 0..5 is kind 0.
    static int32_t ValidHunterKind(int32_t kind);
    //! The body model of the hunter kind.
    static const char* BodyModelFile(int32_t kind);
    //! The body and bag pictures of the outfit on the hunter kind's body.
    static void OutfitPicturePaths(int32_t outfit, int32_t kind, const char** body, const char** bag);
    //! The body animation id a speed key names (without regard to case), 0 for none.
    static int32_t PlayerSpeedSlot(const char* key);
    //! The speed table from the file (1.0 where it says nothing), applied to the body.
    void ReadSpeeds(const char* path, qDevice* log);
    //! The pack item ids the career's area carries: the career's, or on the ranges only the
    //! items that belong there, in order; none in the lodge area.
    static void AreaPackIds(int32_t area, const int32_t (&career)[kPackSlots], int32_t (&ids)[kPackSlots]);
    //! Stops the current body animation with a fade and plays the id looping for ever.
    void PlayBodyAnimation(int32_t id);
    //! Collision move by the motion vector, then the ground, water, slope and edge rules.
    void Move(float seconds, const Vector3& motion);
    //! Control mode 0: the pointer turns the view, the keys move.
    void MouseLook();
    //! Control mode 1: the keys move, the pointer at a screen edge turns the view.
    void KeyMove();
    void ToggleRun();
    void ToggleCrouch();
    //! Switches to the view mode, or with step set steps the sub-view of the current one.
    void SetViewMode(int32_t mode, bool step);
    //! The next sub-view, or the first of the next mode after the last.
    void NextView();
    //! Places the view frame and the camera for the view mode.
    void PlaceCamera(float seconds);
    //! Orientation from the angles; pitch and heading become the look pitch and heading.
    void SetAngles(float pitch, float heading, float roll);
    void SetShelter(qVisual* visual) { shelter = visual; }
    void SetVehicle(qVisual* visual) { vehicle = visual; }
    //! Motion states 1..8.
    bool IsInSpecialPosture() const { return motionState >= 1 && motionState <= 8; }
    //! The camera's far clip.
    void SetViewDistance(float distance);
    //! Empties the quick slots and the pack (the items are only referenced).
    void ClearPack();
    //! Empties pack slot n; an item whose id has a global instance loses it too. An empty
    //! slot or an item without an id changes nothing.
    void RemovePackItem(int32_t n);
    //! Deletes every global item and Setup tool instance and the hunter's sounds (teardown).
    void DestroyItems();
    //! The item factory: puts the single global instance of the item id into pack slot n,
    //! making it first where needed (weapons and the canteen anew on every call), and stamps
    //! the id on it. An id below 0, or one whose class makes nothing, changes nothing.
    void SetSlotItem(int32_t n, int32_t id);
    //! Clears every slot, the vehicle, shelter and weapon that point at the tool.
    void ForgetTool(Tool* tool);
    //! Draws the hunter's models lit by the terrain's light at its position. Always true.
    bool SampleLight(qDevice* device);
    void DrawHud(qDevice* device);
    //! True when the click was the HUD's.
    bool HudClick(int32_t button, int32_t x, int32_t y);
    //! The developer camera adjustment; always false, so the key goes on to the hunt.
    bool CameraAdjustKey(int32_t key);

    //! The step event: water in or out, then a footstep.
    void StepEvent();
    //! The hour digits the clock shows for an hour count, 1..12.
    static int32_t ClockHour(int32_t hourCount);
    //! Whether the clock shows the PM picture for the hour count.
    static bool ClockIsPm(int32_t hourCount);

    //! The defaults of the view placements, by view mode and sub-view.
    static const CameraPlacement kDefaultPlacements[kViewModes][3];
    //! The placements in use; the camera adjustment edits them for the rest of the run.
    static CameraPlacement placements[kViewModes][3];

    int32_t viewMode = 0;
    int32_t subView[kViewModes] = {};
    uint8_t thirdPersonWanted = 0;
    uint8_t hudVisible = 0;
    uint8_t backpackOpen = 0;
    //! The body is drawn only once set.
    uint8_t loaded = 0;
    float yawLimitCentre = kNoLimit, yawLimitHalfRange = -1.0f;
    float pitchLimitCentre = kNoLimit, pitchLimitHalfRange = -1.0f;
    float lookPitch = 0.0f;
    //! Radians, within 0..2 pi after each update.
    float heading = 0.0f;
    float stepDirection = 1.0f;
    //! -0.4..0.4; a footstep happens at the low end.
    float stepPhase = 0.0f;
    //! The body orientation while the controls were last free; the compass shows it.
    Matrix3 compassOrientation;
    int32_t motionState = 0;
    int32_t controlMode = kMouseLook;
    Tool* quickSlots[kQuickSlots] = {};
    Tool* pack[kPackSlots] = {};
    //! Milliseconds the time-scale picture stays.
    int32_t clockIndicatorTimer = 0;
    float life = 0.0f;
    float noise = 0.0f;
    float scent = 0.0f;
    Vector3 radii{2.7f, 3.0f, 2.7f};
    float fallSpeed = 5.0f;
    int32_t movementCode = 0;
    qCamera* camera = nullptr;
    qFrame* viewFrame = nullptr;
    qFrame* bodyFrame = nullptr;
    //! Set by the weapon while held (not owned).
    Tool* heldWeapon = nullptr;
    qFrame* weaponMount = nullptr;
    GrannyModel* bodyModel = nullptr;
    float animationSpeeds[kAnimationSpeeds] = {};
    int32_t currentAnimation = -1;
    qVisual* shelter = nullptr;
    qVisual* vehicle = nullptr;
    qMorph* windFlag = nullptr;
    qSprite* compass = nullptr;
    qSprite* slotFrame = nullptr;
    qSprite* backpackButton = nullptr;
    qSprite* oneTimesPicture = nullptr;
    qSprite* fourTimesPicture = nullptr;
    //! Stealth levels 1..5.
    qSprite* stealthPictures[5] = {};
    qSprite* tagsPanel = nullptr;
    //! Monday .. Sunday, then AM and PM, then the posture strips off and on (GameApp's image
    //! registry keeps them).
    qBitmap* weekdayPictures[7] = {};
    qBitmap* amPicture = nullptr;
    qBitmap* pmPicture = nullptr;
    qBitmap* postureOff = nullptr;
    qBitmap* postureOn = nullptr;
    qBitmap* lifeBarTexture = nullptr;
    int32_t footToggle = 0;
    //! Walk, run, water and crawl: left 2, right 2 each.
    Sound2D* footstepSounds[kFootstepSounds] = {};
    Sound2D* waterInSound = nullptr;
    Sound2D* waterOutSound = nullptr;
    Sound2D* slideSound = nullptr;
    uint8_t inWater = 0;
    TextLabel* itemTooltip = nullptr;
    int32_t tooltipTimer = 0;
    uint8_t forward = 0, backward = 0, running = 0, crouched = 0;
    uint8_t previousFlags[4] = {};
    //! 0 standing, down to -3 crouched.
    float crouchEyeOffset = 0.0f;
    int32_t lastFrameNumber = -1;
    BlobShadow* blobShadow = nullptr;
    uint8_t cameraAdjustMode = 0;
    char typedLetters[kTypedLetters] = {};

    // What this frame's movement worked out, for the step event.
    float speed = 0.0f;
    float strafeSpeed = 0.0f;
    float stepRate = 0.0f;

private:
    //! The terrain the hunter walks on (the loaded area's), or null.
    static qTerrain* Ground();
    //! Reads the movement keys into the movement code and the flags.
    void ReadMovementKeys(float seconds);
    //! Chooses the body animation for the movement code and flags.
    void ChooseAnimation();
    //! Speeds and the motion vector of this frame.
    Vector3 Motion(float seconds);
    //! Life, by the movement code, never below 10.
    void SpendLife(int32_t frameMs);
    //! Pitch and heading within their limits; heading wrapped into 0..2 pi.
    void ClampAngles();
    //! Turns the wind flag and, when shown, waves it.
    void UpdateWindFlag(int32_t frameMs);
    //! The tooltip's time; removed when it runs out or the backpack is closed.
    void UpdateTooltip(int32_t frameMs);
    //! The listener at the hunter's ears.
    void UpdateListener();
    //! The per-hunt tools of the career's area, then the pack from the item ids with the
    //! loading screen's progress.
    void SetupTools(const int32_t (&ids)[kPackSlots]);
    //! The body model of the career's hunter kind with its animations, speeds and shadow.
    void LoadBody(qDevice* device);
    //! Plays the posture change once (12 kneel, 21 stand), then the idle looping from the
    //! change's last 0.3 s.
    void PlayPostureChange(int32_t change, int32_t idle);
    //! The HUD message of the hunt session.
    static void ShowMessage(const char* text, int32_t ms);

    // HUD parts, in drawing order.
    void DrawWindFlag(qDevice* device);
    void DrawCompass(qDevice* device);
    void DrawPostureButtons(qDevice* device, int32_t frameLeft);
    void DrawStealth(qDevice* device, int32_t frameLeft);
    void DrawQuickSlots(qDevice* device, int32_t frameLeft);
    void DrawClock(qDevice* device, int32_t frameLeft);
    void DrawTimeScale(qDevice* device);
    void DrawBackpack(qDevice* device, int32_t frameLeft);
    void DrawPackTexts(qDevice* device);
    //! Where the weekday picture stands: its left and top.
    void WeekdayPlace(int32_t frameLeft, int32_t* x, int32_t* y) const;
    //! The open pack panel's left and top.
    void PackPlace(int32_t frameLeft, int32_t* x, int32_t* y) const;
    //! The camera adjustment's edit of the current view by key; false for other keys.
    bool AdjustCamera(int32_t key);
};
