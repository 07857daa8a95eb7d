#pragma once

// Particle files written to a scratch folder and systems run on a recording device with the
// program's generator seeded.

#include "core/Random.h"
#include "core/TeskError.h"
#include "model/qParticleSystem.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

//! The 54 lines of a particle file holding the settings a new system has, texture and mesh "None".
inline std::vector<std::string> DefaultParticleLines()
{
    // clang-format off
    return {"qParticle File Version 0.7",
            "None",
            "100", "-25", "4", "4", "0",                 // rate, floor offset, gravity start, end, variance
            "4", "0.2", "0",                             // size start, end, variance
            "1", "0", "0",                               // alpha start, end, variance
            "1", "1", "1", "0", "0", "1", "0", "0", "0", // colour start, end, variance
            "100", "10", "3", "0", "45",                 // speed, variance, life, variance, spread
            "0", "25", "1", "-5", "0.5",                 // attractor, strength, floor, bounce limit, factor
            "0", "0", "0", "0", "0", "0", "0", "0",      // not used
            "0", "1", "1", "0", "0", "0", "0",           // maximum, repeat, depth test, blend, tint, screen, delay
            "None", "1", "0", "0", "0", "0", "0"};       // mesh, spin, streak start, end, time variance, time, depth write
    // clang-format on
}

class ParticleTest : public ::testing::Test
{
protected:
    RecordingDevice device;
    std::string folder;

    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "particles-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern + "/";
        SeedRand(1234);
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    //! Writes the default lines with some replaced (by line number, from 1), cut after
    //! lineCount lines, each ended by lineEnd; returns the path.
    std::string WriteFile(const std::map<int, std::string>& changes, const std::string& name = "test.par",
                          size_t lineCount = 54, const std::string& lineEnd = "\n")
    {
        std::vector<std::string> lines = DefaultParticleLines();
        for (const auto& [number, text] : changes)
            lines[static_cast<size_t>(number - 1)] = text;
        lines.resize(lineCount);
        const std::string path = folder + name;
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : lines)
            out << line << lineEnd;
        return path;
    }

    //! The message Load throws for the file, or "" when it loads.
    std::string LoadError(qParticleSystem& system, const std::string& path)
    {
        try
        {
            system.Load(&device, path.c_str());
        }
        catch (const TeskError& error)
        {
            return error.what();
        }
        return "";
    }
};

//! Runs count updates of dt seconds.
inline void RunUpdates(qParticleSystem& system, int count, float dt)
{
    for (int k = 0; k < count; ++k)
        system.Update(dt);
}

//! The live particles.
inline std::vector<const qParticle*> Live(const qParticleSystem& system)
{
    std::vector<const qParticle*> live;
    for (const qParticle& p : system.particles)
        if (p.age >= 0.0f)
            live.push_back(&p);
    return live;
}
