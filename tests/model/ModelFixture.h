#pragma once

// Shared by the model tests: each test runs in a fresh folder with a recording device and
// a root frame; models are written there by the project's model writer, and pictures are
// both put on disk (for the texture search) and served by the device.

#include "model/TeskFile.h"
#include "model/qVisual.h"
#include "pack/PackArchive.h"
#include "render/PrimitiveLock.h"
#include "support/RecordingDevice.h"
#include "tools/model/ModelShapes.h"
#include "tools/model/ModelWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class ModelTest : public ::testing::Test
{
protected:
    RecordingDevice device;
    qFrame root;

    void SetUp() override
    {
        previous = std::filesystem::current_path();
        char pattern[] = "/tmp/model_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        std::filesystem::current_path(folder);
        PackFreeArchives();
        SharedTextureDir.clear();
    }

    void TearDown() override
    {
        FreeChildren(root);
        PackFreeArchives();
        SharedTextureDir.clear();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }

    static void FreeChildren(qFrame& frame)
    {
        while (qFrame* child = frame.GetChild(0))
        {
            child->Detach();
            delete child;
        }
    }

    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        std::filesystem::path p(path);
        if (p.has_parent_path())
            std::filesystem::create_directories(p.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    //! A picture at path: a file the search finds and a picture the device loads.
    void AddPicture(const std::string& path, int32_t format = kFormatRGB24, bool hasAlpha = false, int32_t width = 8,
                    int32_t height = 8)
    {
        WriteBytes(path, {0});
        device.files[path] = PictureFile{width, height, format, hasAlpha};
    }

    //! Pictures for every texture the model names, in folder.
    void AddPictures(const ModelFile& model, const std::string& pictureFolder)
    {
        for (const std::string& name : model.TextureNames())
            AddPicture(pictureFolder + name);
    }

    //! The visuals under a frame, child 0 first.
    static std::vector<qVisual*> Visuals(const qFrame& frame)
    {
        std::vector<qVisual*> visuals;
        for (int i = 0; i < frame.GetChildCount(); ++i)
            visuals.push_back(dynamic_cast<qVisual*>(frame.GetChild(i)));
        return visuals;
    }

    //! The vertices of primitive k of a mesh.
    static std::vector<MeshVertex> Vertices(const qMesh& mesh, int32_t k)
    {
        PrimitiveLock lock(mesh.GetPrimitive(k), kLockRead, false);
        return std::vector<MeshVertex>(lock.vertices, lock.vertices + lock.vertexCount);
    }

    //! Textures of the device not yet released for the last time.
    int LiveTextures() const
    {
        int live = 0;
        for (const auto& bitmap : device.bitmaps)
            live += bitmap->Freed() ? 0 : 1;
        return live;
    }

#if defined(TESK_DRIVER_1_31)
    int LivePrimitives() const
    {
        int live = 0;
        for (const auto& primitive : device.primitives)
            live += primitive->released ? 0 : 1;
        return live;
    }
#endif

    //! Load calls the device's textures received, as their paths.
    std::vector<std::string> LoadedPaths() const
    {
        std::vector<std::string> paths;
        for (const RecordedCall& call : device.log.calls)
            if (call.name == "Load")
                paths.push_back(call.args.at(0));
        return paths;
    }

private:
    std::filesystem::path previous;
    std::string folder;
};
