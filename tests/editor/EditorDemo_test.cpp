/*
 * Starts the whole editor on demo data written to a scratch folder, then checks the loaded map,
 * the objects on the terrain, the frames drawn and the configuration left at exit. The data must
 * be written and made the working directory before the editor is built. The message box hook is in
 * place by then too, so boxes are recorded for the checks to print.
 */
#include "editor/EditorApplication.h"
#include "editor/EditorMessageBox.h"
#include "editor/Mapunit.h"
#include "editor/Viewunit.h"

#include "DemoData.h"
#include "config/ScratchFolder.h"
#include "driver/qDevice.h"
#include "platform/audio/Output.h"
#include "platform/os/FolderGuard.h"
#include "props/qTerrainObject.h"
#include "terrain/qTerrain.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
TEST(EditorDemoTest, StartsOnTheDemoAreaWithItsObjects)
{
    int argc = 1;
    char name[] = "quelm";
    char* argv[] = {name, nullptr};
    QApplication qt(argc, argv);
    audio::SetOutputPolicy(audio::OutputPolicy::SilentOnly);
    std::vector<std::string> shown;
    SetMessageBoxHook([&shown](const std::string& text, const std::string& caption)
                      { shown.push_back(caption + ": " + text); });
    FolderGuard guard;
    ScratchFolder folder;
    std::string error;
    ASSERT_TRUE(WriteDemoData(folder.path, error)) << error;
    ASSERT_EQ(chdir(folder.path.c_str()), 0);

    {
        EditorApplication editor(TESK_BIN_DIR "/renderer-gl-1.31.so");
        // A stopped editor may have recorded no box, so front() is guarded here. The next line
        // needs no guard: its message is evaluated only on failure, when the list has an entry.
        ASSERT_FALSE(editor.Terminated()) << (shown.empty() ? "" : shown.front());
        EXPECT_TRUE(shown.empty()) << shown.front();
        EXPECT_EQ(MainForm->currentMap, "EdData\\area.mpb");

        const AreaFile& area = ViewForm->mapDocument;
        qTerrain* terrain = ViewForm->terrain;
        ASSERT_NE(terrain, nullptr);
        EXPECT_EQ(terrain->width, area.width);
        // Every placed object of the area that stands on the map is on the terrain.
        int onMap = 0;
        for (const AreaInstance* instance = area.instances; instance != nullptr; instance = instance->next)
        {
            int32_t column = 0, row = 0;
            terrain->WorldToGrid(instance->x, instance->z, &column, &row);
            onMap += terrain->InsideMap(column, row) ? 1 : 0;
        }
        EXPECT_GT(onMap, 5000);
        int objects = 0;
        for (qTerrainObject* object = terrain->objects; object != nullptr; object = object->next)
            ++objects;
        // Instances off the map were left out of the count, so an object dropped or built twice
        // breaks the equality.
        EXPECT_EQ(objects, onMap);

        qDevice* device = ViewForm->device;
        EXPECT_EQ(device->GetScreenWidth(), ViewForm->width());
        EXPECT_EQ(device->GetScreenHeight(), ViewForm->height());
        int32_t frames = device->GetFrameCount();
        EXPECT_TRUE(QTest::qWaitFor([&]() { return device->GetFrameCount() >= frames + 2; }, 120000));
        // What the view's own window shows is the area drawn, not one clear colour.
        QImage shown = ViewForm->screen()->grabWindow(ViewForm->winId()).toImage();
        ASSERT_EQ(shown.size(), ViewForm->size() * ViewForm->devicePixelRatio());
        std::set<QRgb> colours;
        // Every eighth pixel each way is enough: a 640 by 480 image gives 80 by 60, or 4800
        // samples.
        for (int y = 0; y < shown.height(); y += 8)
            for (int x = 0; x < shown.width(); x += 8)
                colours.insert(shown.pixel(x, y));
        EXPECT_GT(colours.size(), 100u);
        MainForm->FileExit();
    }
    // Two sizes of 4 characters each and a map line of 16, newlines included, make the 24
    // compared.
    EXPECT_EQ(folder.Read("Quelm.cfg").substr(0, 24), "640\n480\nEdData\\area.mpb\n");
    SetMessageBoxHook(nullptr);
}
} // namespace
