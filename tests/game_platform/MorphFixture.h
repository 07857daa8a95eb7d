#pragma once

// Morphs written by the morph writer into a fresh folder and read on the recording device.

#include "core/TeskError.h"
#include "game/platform/qMorph.h"
#include "support/RecordingDevice.h"
#include "tools/morph/MorphShapes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class MorphTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/morph_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    //! The absolute path of a file of the folder.
    std::string Path(const std::string& name) const { return (folder / name).string(); }

    void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::filesystem::create_directories((folder / name).parent_path());
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteText(const std::string& name, const std::string& text) const
    {
        WriteBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

    //! The script at name and its model at modelName, the script naming the model by its path.
    void WriteScript(const std::string& name, const MorphModel& model, const std::string& modelName = "model.tesk")
    {
        std::filesystem::create_directories((folder / modelName).parent_path());
        ASSERT_TRUE(model.Model().Save(Path(modelName)));
        WriteText(name, model.Script(Path(modelName)).Text());
    }

    //! The text of the TeskError the load throws; "" when it loads.
    std::string LoadError(const std::string& name, bool script, float scale = 1.0f)
    {
        try
        {
            if (script)
                morph.LoadScript(&device, Path(name).c_str(), scale);
            else
                morph.Load(&device, Path(name).c_str(), scale);
        }
        catch (const TeskError& error)
        {
            return error.what();
        }
        return "";
    }

    //! Corner i of the mesh (three per triangle).
    Vector3 Corner(const qMorph& shown, int i) const
    {
        const float* p = shown.mesh->primitives[i / 3].vertices[i % 3].position;
        return {p[0], p[1], p[2]};
    }

    //! Every picture the device made has been given back.
    bool AllTexturesFreed() const
    {
        for (const auto& bitmap : device.bitmaps)
            if (!bitmap->Freed())
                return false;
        return true;
    }

    std::filesystem::path folder;
    RecordingDevice device;
    qMorph morph;
};

//! One triangle whose key frame k moves it by offsets[k] along x; animations as given.
inline MorphModel SlidingTriangle(const std::vector<float>& offsets, std::vector<MorphAnimationKeys> animations)
{
    MorphModel model;
    model.base.name = "Slider";
    const int32_t material = model.base.AddMaterial(ModelMaterial{});
    ModelCorner corners[3];
    corners[1].position = Vector3(0, 1, 0);
    corners[2].position = Vector3(1, 0, 0);
    model.base.AddTriangle(corners[0], corners[1], corners[2], material);
    for (float offset : offsets)
    {
        std::vector<Vector3> frame = model.Corners();
        for (Vector3& corner : frame)
            corner.x += offset;
        model.frames.push_back(frame);
    }
    model.animations = std::move(animations);
    return model;
}

//! keys frame indexes, each at rate.
inline MorphAnimationKeys Keys(const std::vector<int32_t>& frames, float rate, const char* name = "anim")
{
    MorphAnimationKeys animation{name, {}};
    for (int32_t frame : frames)
        animation.keys.push_back({frame, rate, {}});
    return animation;
}
