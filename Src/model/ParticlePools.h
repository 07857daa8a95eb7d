#pragma once

#include "core/Vector3.h"
#include "driver/qDevice.h"

#include <cstdint>

//! The vertex and index arrays every particle system fills in turn: quads and streaks, each
//! in world space (MeshVertex) and in screen space (ScreenVertex). Built once, on first use;
//! the quads' texture coordinates and the shared triangle indices are set then.
struct ParticlePools
{
    static constexpr int32_t kQuads = 500;
    static constexpr int32_t kStreaks = 500;

    MeshVertex quads[kQuads * 4];
    ScreenVertex screenQuads[kQuads * 4];
    //! Quad k: triangles (4k, 4k+1, 4k+2) and (4k, 4k+2, 4k+3).
    uint16_t indices[kQuads * 6];
    MeshVertex streaks[kStreaks * 2];
    ScreenVertex screenStreaks[kStreaks * 2];

    //! The pools, built the first time they are asked for.
    static ParticlePools& Shared();

private:
    ParticlePools();
};

//! Collects one system's quads and streaks into the shared pools and draws them with the
//! system's material: the quads as a triangle list, then the streaks as a line list with
//! the texture taken away. A pool that fills up is drawn at once and reused, so any number
//! of particles is drawn.
class ParticleBatch
{
public:
    ParticleBatch(qDevice* device, qMaterial* material, bool screenSpace);
    ParticleBatch(const ParticleBatch&) = delete;
    ParticleBatch& operator=(const ParticleBatch&) = delete;

    //! A world-space quad with corners a, b, c, d.
    void AddQuad(const Vector3 corners[4], ARGB color);
    //! A screen-space quad: corners (x, y) in pixels at one depth and reciprocal w.
    void AddQuad(const float corners[4][2], float z, float rhw, ARGB color);
    //! A world-space line.
    void AddStreak(const Vector3& from, const Vector3& to, ARGB color);
    //! A screen-space line; each end is (x, y, z, reciprocal w).
    void AddStreak(const float from[4], const float to[4], ARGB color);
    //! Draws what is still collected: the quads, then the streaks.
    void Finish();

private:
    qDevice* device;
    qMaterial* material;
    bool screenSpace;
    ParticlePools& pools;
    int32_t quadCount = 0;
    int32_t streakCount = 0;

    void DrawQuads();
    void DrawStreaks();
};
