#pragma once

#include "core/Vector3.h"
#include "qFrame/qFrame.h"

#include <cstdint>

class GrannyModel;
class qDevice;
struct SpeciesInfo;

//! An animal, person or rival hunter of a hunt: a frame in the world carrying an animated
//! model. The hunt owns it through its creature list.
class Creature : public qFrame
{
public:
    //! States the hunt reads.
    static constexpr int32_t kDead = 0;

    Creature() = default;
    ~Creature() override = default;

    //! Draws the model; whether it was drawn.
    virtual bool Render(qDevice* device);
    //! A dead varmint has sunk out of sight; the hunt deletes it.
    bool IsRemoved() const { return removed != 0; }
    //! Model-space position of the "Bip01 Head" bone; the origin without a model or bone.
    void GetHeadPosition(Vector3* out);

    //! Hour of the hunt clock when the fatal hit landed.
    int32_t deathHour = 0;
    uint8_t removed = 0;
    //! A child frame of the creature, scale 0.1.
    GrannyModel* model = nullptr;
    //! Not owned.
    SpeciesInfo* species = nullptr;
    int32_t health = 0;
    int32_t state = 1;
    //! The model was drawn in the last frame.
    uint8_t visible = 1;

    // The hunter as every creature senses him, set once a frame by the hunt.
    static int32_t NoiseLevel;
    static int32_t ScentLevel;
    static uint8_t HunterVisible;
    static void SetNoiseLevel(int32_t level) { NoiseLevel = level; }
    static void SetScentLevel(int32_t level) { ScentLevel = level; }
    static void SetHunterVisible(uint8_t visibleNow) { HunterVisible = visibleNow; }
};
