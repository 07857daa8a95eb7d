#pragma once

#include "core/Vector3.h"
#include "driver/qDevice.h"
#include "model/qParticle.h"
#include "qFrame/qFrame.h"
#include "render/qFastMesh.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

//! A frame that emits, moves and draws particles (smoke, sparks, dust, leaves, debris), with
//! every setting read from a particle file ("qParticle File Version 0.7"). Particles live in
//! world coordinates; the frame's world matrix places and turns the emitter. They are drawn
//! as camera-facing quads, as streaks along their motion, or as small copies of a mesh.
class qParticleSystem : public qFrame
{
public:
    //! Slots a new system has.
    static constexpr int32_t kInitialSlots = 25;
    //! The most slots a system grows to, whatever its file asks: a "no limit" system, or a
    //! file's maximum, emission rate or held-back emission, cannot take unbounded memory.
    static constexpr int32_t kSlotLimit = 100000;
    //! The version line's first characters, the part that is compared.
    static constexpr const char* kVersionLine = "qParticle File Version 0.7";
    static constexpr size_t kVersionLength = 26;

    uint8_t enabled = 1;
    //! 0: no limit (up to kSlotLimit).
    int32_t maxParticles = 0;
    //! Particles per second.
    float emissionRate = 100.0f;
    //! The floor's height below the system's own position.
    float floorOffset = -25.0f;
    float gravityStart = 4.0f;
    float gravityVariance = 0.0f;
    float gravityEnd = 4.0f;
    float sizeStart = 4.0f;
    float sizeVariance = 0.0f;
    float sizeEnd = 0.2f;
    float alphaStart = 1.0f;
    float alphaVariance = 0.0f;
    float alphaEnd = 0.0f;
    float colorStart[3] = {1.0f, 1.0f, 1.0f};
    float colorVariance[3] = {0.0f, 0.0f, 0.0f};
    float colorEnd[3] = {0.0f, 0.0f, 1.0f};
    float speed = 100.0f;
    float speedVariance = 10.0f;
    //! Radians per second of the particle mesh's turn.
    float meshSpin = 1.0f;
    //! Seconds.
    float life = 3.0f;
    float lifeVariance = 0.0f;
    //! Whether expired slots are used again.
    uint8_t repeat = 1;
    //! Degrees of the emission cone around the system's y axis.
    float spread = 45.0f;
    uint8_t attractor = 0;
    float attractorStrength = 25.0f;
    //! While set nothing is emitted; the emission held back is kept and comes out when it clears.
    uint8_t stopped = 0;
    uint8_t floor = 1;
    float bounceLimit = -5.0f;
    float bounceFactor = 0.5f;
    uint8_t depthTest = 1;
    uint8_t alphaBlend = 0;
    uint8_t ambientTint = 0;
    uint8_t depthWrite = 0;
    uint8_t screenSpace = 0;
    //! Seconds before the first emission.
    float startDelay = 0.0f;
    float streakStart = 0.0f;
    float streakEnd = 0.0f;
    float streakTimeVariance = 0.0f;
    float streakTime = 0.0f;
    //! Lines 33 to 40 of the file, read and not used.
    float unusedValues[8] = {};
    //! Its texture (one reference) is the particle texture.
    qMaterial material;
    //! Null: particles are quads or streaks.
    qFastMesh* particleMesh = nullptr;
    std::string meshName = "None";
    //! Particles alive after the last update.
    int32_t liveCount = 0;
    //! Particles that have expired since construction.
    int32_t expiredCount = 0;
    //! The system's world position at the last update.
    Vector3 previousEmitterPosition;
    //! Seconds since construction or the last Reset.
    float elapsed = 0.0f;
    //! The fraction of a particle carried to the next update (all of the emission while stopped).
    float emissionRemainder = 0.0f;
    //! Box around the particles (minimum x, y, z, maximum x, y, z); it starts as the origin
    //! and only grows.
    float bounds[6] = {};
    //! The slots; capacity of them.
    std::vector<qParticle> particles;
    int32_t capacity = kInitialSlots;

    qParticleSystem();
    //! Releases the texture and deletes the particle mesh.
    ~qParticleSystem() override;

    //! Updates the frame, the particles and the emission by dt seconds; returns the world matrix.
    const Matrix4* Update(float dt) override;
    //! Draws the live particles.
    virtual void Render(qDevice* device);
    //! Reads a particle file into the settings, with its texture and mesh (relative to the
    //! file's folder). Throws TeskError when the file is missing, of another version, or its
    //! texture or mesh does not load. Settings past the end of a short file keep their values.
    virtual void Load(qDevice* device, const char* path);
    //! Releases the texture held and keeps a new reference to the given one (or none).
    virtual void SetTexture(qBitmap* texture);
    //! "None", or the texture's name.
    virtual void GetTextureName(char* out, size_t size);
    //! Replaces the particle mesh with a copy of mesh (normals and bounds computed), named
    //! name; null removes it and the name becomes "None".
    virtual void SetMesh(qMesh* mesh, const char* name);
    virtual void GetMeshName(char* out, size_t size);
    //! Every slot fresh, elapsed time and held-back emission 0, enabled.
    virtual void Reset();

private:
    //! Whether previousEmitterPosition belongs to this run (false until the first update
    //! after construction, a Reset or the start delay).
    bool emitterPlaced = false;

    void Grow(int32_t slots);
    void Emit(qParticle& particle, const Vector3& emitter, bool firstEmission);
    void ApplyLine(qDevice* device, int number, const std::string& line, const std::string& folder);
    void LoadTexture(qDevice* device, const std::string& path);
    void RenderMeshes(qDevice* device);
};
