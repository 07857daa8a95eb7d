/*
 * Compares the terrain built in the scene with the area file behind it: grid and tile counts, sky,
 * water and lightmap in place, and one object for every instance. The scene's log is then read
 * line by line, and its loading messages are matched with the number of different model files.
 */
#include "DemoSceneFixture.h"

#include "driver/qMaterial.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainSky.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

namespace
{
int CountObjects(const qTerrain& terrain)
{
    int count = 0;
    for (const qTerrainObject* object = terrain.objects; object; object = object->next)
        ++count;
    return count;
}
} // namespace

TEST_F(DemoSceneTest, AreaLoadsWithTheDriverAndLogsOnlyItsProgress)
{
    const qTerrain& terrain = *scene.Terrain();
    EXPECT_EQ(terrain.width, 256);
    EXPECT_EQ(terrain.patchesX, 16);
    EXPECT_EQ(terrain.patchesZ, 16);
    EXPECT_EQ(terrain.tileCount, 24);
    EXPECT_TRUE(terrain.drawTerrain);
    EXPECT_TRUE(terrain.detailOn);
    EXPECT_NE(terrain.detailMaterial, nullptr);
    EXPECT_NE(terrain.sky, nullptr);
    EXPECT_NE(terrain.vertexShade, nullptr) << "the lightmap was not taken";
    for (qMaterial* water : terrain.waterMaterials)
    {
        ASSERT_NE(water, nullptr);
        EXPECT_NE(water->texture, nullptr) << "a water picture did not load";
    }
    // Entries that name the same model file share its visual, loaded once.
    int entries = 0;
    std::set<std::string> models;
    for (const AreaEntry* entry = scene.Area().entries; entry; entry = entry->next)
    {
        ++entries;
        std::string model = entry->modelFile;
        // Names that differ only in case count as one model. The parameter is unsigned char
        // because tolower is undefined for negative values.
        std::transform(model.begin(), model.end(), model.begin(), [](unsigned char c) { return std::tolower(c); });
        models.insert(model);
    }
    // The library has a slot for every entry, even where several entries share one model.
    EXPECT_EQ(terrain.libraryCount, entries);
    // In the editor no property turns an object away.
    EXPECT_EQ(CountObjects(terrain), scene.Area().instanceCount);

    // The log holds the progress of the object import and nothing else.
    std::istringstream log(scene.LogText());
    int loading = 0, done = 0;
    for (std::string line; std::getline(log, line);)
    {
        if (line.starts_with("Loading ") && line.ends_with("..."))
            ++loading;
        else if (line == "Done loading objects")
            ++done;
        else
            ADD_FAILURE() << "unexpected log line: " << line;
    }
    // One loading line per different model, not per entry; a model loaded twice would raise the
    // count.
    EXPECT_EQ(loading, static_cast<int>(models.size()));
    EXPECT_EQ(done, 1);
}
