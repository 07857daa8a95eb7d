/*
 * Writes a textured box model to a temporary folder, loads it through qVisual, draws one frame and
 * compares the covered pixels with the camera's projection of the box's front face. The texture
 * must be on disk before the model is loaded, and camera and model are updated after being placed
 * and before the scene begins.
 */
#include "ScreenCoverage.h"

#include "model/qVisual.h"
#include "tools/model/ModelShapes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
constexpr uint32_t kBackground = 0x000040;

//! An uncompressed 24-bit TGA of one colour (0x00RRGGBB).
void WriteFlatTga(const std::string& path, int size, uint32_t rgb)
{
    std::string bytes(18, '\0');
    bytes[2] = 2; // uncompressed true colour
    // Only the low bytes of width and height are set, so size must stay below 256.
    bytes[12] = static_cast<char>(size);
    bytes[14] = static_cast<char>(size);
    bytes[16] = 24;
    for (int i = 0; i < size * size; ++i)
    {
        // TGA stores each pixel as blue, green, red.
        bytes += static_cast<char>(rgb & 0xFF);
        bytes += static_cast<char>((rgb >> 8) & 0xFF);
        bytes += static_cast<char>((rgb >> 16) & 0xFF);
    }
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything loads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(ModelOnScreen, LoadedModelCoversItsProjectedFrontFace)
{
    DriverHarness harness(64, 48);
    ASSERT_TRUE(harness.Start()) << harness.Error();
    qDevice* device = harness.Device();
    device->SetBackgroundColor(0xFF000000 | kBackground);
    device->SetFogEnable(false);
    device->SetAmbientColor(0xFFFFFFFF);

    // The process id keeps test runs side by side out of each other's folders.
    const std::string folder = std::filesystem::temp_directory_path() / ("model_gl_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    WriteFlatTga(folder + "/green.tga", 8, 0x00FF00);
    ModelFile model;
    model.visuals.push_back(BoxModel("Crate", {2, 2, 2}, TexturedMaterial("Crate", "green.tga")));
    ASSERT_TRUE(model.Save(folder + "/crate.tesk"));

    qCamera camera(device);
    camera.SetNearClip(1.0f);
    camera.position = {0, 1, 0};
    camera.Update(0);
    qVisual crate;
    crate.LoadModel(device, (folder + "/crate.tesk").c_str(), nullptr, 0);
    // The camera's axis at x 0, y 1 passes through the front face, which therefore hides the sides
    // and the back.
    crate.position = {0.5f, 0, 10}; // front face x -0.5..1.5, y 0..2, z 9
    crate.Update(0);

    device->BeginScene(1);
    ASSERT_TRUE(crate.Render(device));
    const Frame frame = harness.Present();
    std::filesystem::remove_all(folder);

    // World y points up but pixel rows count downward, so the top edge uses y = 2.
    const Vector3 topLeft = ProjectToPixels({-0.5f, 2, 9}, camera, frame.width, frame.height);
    const Vector3 bottomRight = ProjectToPixels({1.5f, 0, 9}, camera, frame.width, frame.height);
    const Coverage covered = CoveredPixels(frame, kBackground);
    ASSERT_GT(covered.x1, 0) << "nothing drawn";
    EXPECT_NEAR(covered.x0, topLeft.x, 1.0f);
    EXPECT_NEAR(covered.y0, topLeft.y, 1.0f);
    EXPECT_NEAR(covered.x1, bottomRight.x, 1.0f);
    EXPECT_NEAR(covered.y1, bottomRight.y, 1.0f);
    const uint32_t middle = frame.At(int((topLeft.x + bottomRight.x) / 2), int((topLeft.y + bottomRight.y) / 2));
    EXPECT_TRUE(NearColor(middle, 0x00FF00, 8)) << std::hex << middle;
}
} // namespace
