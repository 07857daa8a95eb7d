#pragma once

#include "core/RayHit.h"
#include "core/Vector3.h"
#include "qFrame/qFrame.h"

#include <cstdint>
#include <vector>

class BlobShadow;
class GrannyModel;
class Steering;
class WaypointProp;
class qDevice;
class qMesh;
class qParticleSystem;
class qTerrainObject;
struct SpeciesInfo;

//! An animal, person or rival hunter of a hunt: a frame in the world carrying an animated
//! model. Each frame it senses the hunter (sight, hearing, smell with the wind), runs its
//! behaviour (feeding, bedding down, rising, travelling between its species' waypoints,
//! alert, fleeing, dead), bleeds when wounded, follows the ground, plays its movement
//! sounds and drops spoor. The hunt owns it through its creature list.
//!
//! Timers count hunt-clock milliseconds and go down by the clock advance the hunt publishes
//! each frame (gClockDifference); randomness comes from the program's generator.
class Creature : public qFrame
{
public:
    //! States.
    static constexpr int32_t kDead = 0;
    static constexpr int32_t kFeeding = 1;
    static constexpr int32_t kBedded = 2;
    static constexpr int32_t kRising = 3;
    static constexpr int32_t kTravelling = 4;
    static constexpr int32_t kAlert = 5;
    static constexpr int32_t kFleeing = 6;
    //! The people's talking, the rival's shooting: their own Update handles it.
    static constexpr int32_t kSubclassState = 7;

    //! Animation ids: every species' template holds the same 32 in this order.
    enum Animation : int32_t
    {
        kAlertIdle1 = 1,
        kAlertIdle2 = 2,
        kDie1 = 3,
        kEatIdle = 7,
        kIdle1 = 8,
        kIdle2 = 9,
        kLayDown = 10,
        kSleep = 11,
        kGetUp = 12,
        kPainIdle = 13,
        kPainRun = 14,
        kRun = 15,
        kRunDie1 = 16,
        kWalk1 = 18,
        kWalk2 = 19,
        kPainHead = 20,
        kPainBody = 21,
        kPainRLeg = 22,
        kPainLLeg = 23,
        kPainRBackLeg = 24,
        kPainLBackLeg = 25,
        kDeathHead = 26,
        kDeathHeart = 28,
        kDeathNeck = 32,
    };

    Creature();
    //! Release, then the frame's destruction.
    ~Creature() override;

    //! The frame's step: senses, behaviour, wounds, ground, sounds and spoor, then the
    //! frame's own update.
    const Matrix4* Update(float seconds) override;

    //! Builds the body from the species: the model with the template's animations, the
    //! per-bone hit tables, the shadow, the steering, the rolled weight and the health.
    //! False, with nothing made, when the species has no template model in this area.
    virtual bool Load(SpeciesInfo* info);
    //! Deletes the steering, the shadow, the model, the hit tables and the kick emitter.
    virtual void Release();
    int32_t GetAlarm() const { return alarm; }
    SpeciesInfo* GetSpecies() const { return species; }
    int32_t GetHealth() const { return health; }
    float GetApproachSpeed() const { return approachFactor; }
    int32_t GetMaxHealth() const { return maxHealth; }
    //! The model's mesh (its bind pose), whose groups the bullet mark searches; null without one.
    qMesh* GetModelData() const;
    static int32_t GetNoiseLevel() { return NoiseLevel; }
    static int32_t GetScentLevel() { return ScentLevel; }
    int32_t GetState() const { return state; }
    int32_t GetWeight() const { return weight; }
    float GetHeading() const { return heading; }
    bool IsCharging() const { return charging != 0; }
    //! A call or lure pulls the creature toward the hunter; factor falls by factor x
    //! 0.0014005603 x rate per second.
    void Attract(float factor, float rate);
    //! The point a pull heads for; (0, 0, 0) is the hunter.
    void SetAttractPoint(float x, float y, float z);
    static void SetNoiseLevel(int32_t level) { NoiseLevel = level; }
    static void SetScentLevel(int32_t level) { ScentLevel = level; }
    static void SetHunterVisible(uint8_t visibleNow) { HunterVisible = visibleNow; }
    //! Acts at once (hits, the weapon): startle and flee (6) with the struck bone's
    //! reaction, or die (0) with its death animation. A protected species ignores it.
    virtual void SetState(int32_t newState, int32_t bone);
    //! Below 100 the bleeding clock restarts.
    void SetHealth(int32_t value);
    void SetWeight(int32_t value) { weight = value; }
    void SetCharging(bool on) { charging = on ? 1 : 0; }
    //! The model's ray test; the struck bone becomes the hit bone.
    virtual bool RayHit(::RayHit* ray);
    GrannyModel* GetAnimator() const { return model; }
    //! Lit from the light map, with its shadow and kick particles; freezes the pose of a
    //! living creature out of sight. Whether the model was drawn.
    virtual bool Render(qDevice* device);
    //! Yaws the orientation by angle and adds it to the heading.
    void Turn(float angle);
    //! No grid cell on the line between the two cells is all under water.
    virtual bool IsPathClear(int32_t fromColumn, int32_t fromRow, int32_t toColumn, int32_t toRow);
    //! A new waypoint of the species, preferably one reachable over dry cells.
    virtual bool PickDestination();
    virtual void UpdateDead(float d2);
    virtual void UpdateFleeing(float d2);
    virtual void UpdateResting(float d2);
    virtual void UpdateRising(float d2);
    virtual void UpdateTravelling(float d2);
    virtual void UpdateAlert(float d2);
    //! Sight, hearing and smell of the hunter into alarm, and the state they call for.
    virtual void Sense(float d2);
    //! True when a new destination is wanted; decides resting on arrival.
    virtual bool ReachedWaypoint();
    //! Some species charge the hunter half the time they flee.
    virtual bool ShouldCharge();

    //! A dead varmint has sunk out of sight; the hunt deletes it.
    bool IsRemoved() const { return removed != 0; }
    //! The current waypoint's x and z; false (0, 0) without one.
    bool GetWaypointPosition(float* x, float* z) const;
    //! Model-space position of the "Bip01 Head" bone; the origin without a model or bone.
    void GetHeadPosition(Vector3* out);

    //! Hour of the hunt clock when the fatal hit landed.
    int32_t deathHour = 0;
    uint8_t removed = 0;
    //! A child frame of the creature, scale 0.1.
    GrannyModel* model = nullptr;
    //! Id of the animation last started; -1 none.
    int32_t animation = -1;
    uint8_t sequenceEnabled = 1;
    //! Bone struck by the last RayHit; -1 none.
    int32_t hitBone = -1;
    //! Per bone index (bone count + 1 entries): damage multiplier, startle and death animation.
    std::vector<float> hitWeights;
    std::vector<int32_t> hitReactions;
    std::vector<int32_t> deathAnimations;
    qParticleSystem* kickEmitter = nullptr;
    //! 0 none, 1 dirt, 2 snow.
    int32_t kickKind = 0;
    BlobShadow* shadow = nullptr;
    //! Not owned.
    SpeciesInfo* species = nullptr;
    int32_t maxHealth = 0;
    int32_t health = 0;
    //! Pounds.
    int32_t weight = 0;
    int32_t previousState = 1;
    int32_t state = 1;
    //! Entered at the end of this Update.
    int32_t requestedState = 1;
    //! Runs at the hunter instead of away.
    uint8_t charging = 0;
    Steering* steering = nullptr;
    Vector3 legStart;
    //! Current destination (not owned); null when none.
    WaypointProp* waypoint = nullptr;
    //! The area border pushed the creature back: a new destination is wanted.
    uint8_t borderHit = 0;
    float legLength = 0;
    //! Half the model's width: obstacle clearance.
    float radius = 0;
    int32_t alarm = 0;
    int32_t alertPeak = 0;
    int32_t alertStartAlarm = 0;
    //! The alert began while the hunter was loud.
    uint8_t loudNoise = 0;
    float approachFactor = 0;
    float approachDecay = 0;
    Vector3 attractPoint;
    //! Added to the ground height of a sinking dead varmint.
    float sinkOffset = 0;
    int32_t deadTime = 0;
    //! Remaining flight; -1 not set.
    int32_t fleeTimer = -1;
    //! Feeding, walking and alert share it.
    int32_t animationTimer = 0;
    //! Remaining rest; -1 forces a new destination.
    int32_t idleTimer = 0;
    int32_t alertDecideTime = 0;
    int32_t alertGiveUpTime = 0;
    int32_t bleedTimer = 0;
    int32_t spoorTimer = 0;
    int32_t runSoundChannel = -1;
    //! The model was drawn in the last frame.
    uint8_t visible = 1;
    //! No animation blended yet: the first blend starts at a random point.
    uint8_t firstAnimation = 1;
    float heading = 0;
    //! 350 pounds or more: the heavy footstep.
    int32_t big = 0;
    int32_t foliageSoundChannel = -1;
    int32_t foliageSoundIndex = 0;
    int32_t callSoundChannel = -1;
    //! Flight was blocked by steep ground or water this frame.
    uint8_t blocked = 0;
    //! +1 or -1: the way a blocked flight spins.
    int32_t turnDirection = 1;
    //! The object steered around this frame (not owned), or null.
    qTerrainObject* avoidedObject = nullptr;
    //! The rescue of this charge has been called; a charge calls it once.
    uint8_t rescueCalled = 0;

    // The hunter as every creature senses him, set once a frame by the hunt.
    static int32_t NoiseLevel;
    static int32_t ScentLevel;
    static uint8_t HunterVisible;
    //! The cheat: creatures never react.
    static uint8_t HunterInvisible;
    //! The cheat: the object a creature avoids is highlighted.
    static uint8_t ShowObstacles;

protected:
    //! Stops the current animation with a 0.3 s fade and starts id (loops 1 once, -1 endless).
    void Blend(int32_t id, int32_t loops);
    //! Blend to first once, then second endless as first ends.
    void BlendThen(int32_t first, int32_t second);
    //! Stops the current animation over fade seconds and starts id endless as it fades.
    void FadeInto(int32_t id, float fade);
    //! 0.3 s, or a random longer fade on the very first blend.
    float FirstFade();
    //! Offers the placed objects of the creature's patch to the steering's obstacle choice.
    void AvoidObjects();
    //! Plays or stops the footstep and foliage sounds.
    void UpdateSounds();
    //! Rustles while an object of the creature's patch stands within 10 units.
    void UpdateFoliageSound();
    void StopSounds();
    void UpdateKickEmitter();
    void DropSpoorAndCall(float d2, float viewDistance2);
    void FollowGround();
    //! 3 to 6, 16, 17 and 26 to 32.
    static bool IsDeathAnimation(int32_t id);
    //! Clears a charge and lets the next one call the rescue again.
    void SetChargingFrom(bool on);
};

//! Hit weight, startle and death animation of a bone by its name in the standard biped
//! skeleton; a name outside the table gives 0, -1, -1 and false.
struct HitZone
{
    float weight = 0.0f;
    int32_t reaction = -1;
    int32_t death = -1;
};
bool HitZoneOfBone(const char* boneName, HitZone* out);
