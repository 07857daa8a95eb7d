// Tools > Generate Shadows on the demo area: the options window, the progress window and
// its Cancel, and the lightmap the terrain reads back.
#include "EditorDemoSession.h"

#include "editor/Addpropunit.h"
#include "editor/Libraryunit.h"
#include "editor/Mapunit.h"
#include "editor/Newmapunit.h"
#include "editor/Progressunit.h"
#include "editor/Randplaceunit.h"
#include "editor/Shadunit.h"
#include "editor/Viewunit.h"

#include "props/qTerrainObject.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainDB.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace
{
// The command under test runs modally: GenerateShadows1Click returns only when the run has ended.
// Whatever should happen during the run is therefore set up before the call: ChooseOptions or
// OnOptions queues the answer to the options window, and Watch starts a timer that fires while the
// run pumps events. FindObject and Light then read the result from the terrain.
class GenerateShadowsTest : public EditorDemoTest
{
public:
    //! Runs act inside the options window's modal loop once it shows.
    static void OnOptions(std::function<void()> act)
    {
        // The dialog argument is dropped because the actions reach the window through the global
        // ShadForm.
        OnDialogs({[act](QDialog*) { act(); }});
    }

    //! What the progress window showed, sampled while the run pumps events.
    struct Sample
    {
        std::string label;
        int bar;
        bool mainEnabled;
        // Whether the application was holding frames back at the moment of the sample; the test of
        // a full run expects this in each sample.
        bool framesHeld;
    };

    //! Samples the progress window every 5 ms while it shows; act (when given) decides on
    //! each sample whether to press Cancel.
    static QTimer* Watch(std::vector<Sample>& samples, std::function<bool(const Sample&)> cancelWhen = nullptr)
    {
        // The timer has no parent, so the caller owns it and must delete it. It has to go before
        // the samples vector does, because the callback keeps a reference to that vector.
        auto* timer = new QTimer();
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout,
                         [&samples, cancelWhen]()
                         {
                             // Ticks before the window opens or after it closes add nothing, so an
                             // empty list means the window was never seen.
                             if (!ProgressForm->isVisible())
                                 return;
                             samples.push_back({ProgressForm->Label1->text().toStdString(),
                                                ProgressForm->ProgressBar1->value(), MainForm->isEnabled(),
                                                EditorApplication::FramesHeld()});
                             // The decision is made on the sample just stored, so the state that
                             // led to Cancel is also in the list.
                             if (cancelWhen && cancelWhen(samples.back()))
                                 ProgressForm->Button1->click();
                         });
        timer->start();
        return timer;
    }

    //! Chooses the resolution and Output TGA, then OK.
    static void ChooseOptions(const char* resolution, bool outputTga)
    {
        // The capture copies the resolution pointer and not its text, so the string must live
        // until the dialog has run. The literals passed by the tests do.
        OnOptions(
            [=]()
            {
                ShadForm->ComboBox1->setCurrentText(resolution);
                ShadForm->CheckBox1->setChecked(outputTga);
                ShadForm->Button1->click();
            });
    }

    // Walks the terrain's linked list and returns the first object whose library entry has this
    // name, or null when there is none. Objects without an entry are passed over.
    static qTerrainObject* FindObject(const char* name)
    {
        for (qTerrainObject* object = ViewForm->terrain->objects; object != nullptr; object = object->next)
        {
            const qTerrainDB* entry = object->GetEntry();
            if (entry != nullptr && std::string(FixedText(entry->entry->name)) == name)
                return object;
        }
        return nullptr;
    }

    //! Brightest channel of the baked light at the ground under x, z.
    static int Light(float x, float z)
    {
        // Starts at zero, so a lookup that writes nothing counts as black.
        ARGB colour = 0;
        ViewForm->terrain->GetLightmapColor(Vector3(x, 0.0f, z), &colour, false);
        // The top byte is left out, so alpha can't pass for light. For example 0xFF204060 gives
        // max(32, 64, 96) = 96.
        return std::max({int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)});
    }
};
} // namespace

TEST_F(GenerateShadowsTest, DemoAreaAt16ReplacesItsLightmapWhichTheTerrainReads)
{
    OpenDemoArea();
    const std::string old = Read("EdData/area.lmp");
    // Removed first, so the picture read further down can only come from this run.
    std::filesystem::remove("EdData/area.tga");

    std::vector<Sample> samples;
    // Sampling has to start before the command, which does not return until the run is over.
    QTimer* watch = Watch(samples);
    ChooseOptions("16", true);
    MainForm->GenerateShadows1Click();
    // Stops the sampling before the list is examined.
    delete watch;

    // The bar rose under "Generating Shadows" while the main window took no commands and no
    // frame was drawn.
    std::vector<int> bars;
    // Each sample must show the main window disabled and frames held, whatever its label. Only
    // those labelled "Generating Shadows" go into the check of the bar's order.
    for (const Sample& sample : samples)
    {
        EXPECT_FALSE(sample.mainEnabled);
        EXPECT_TRUE(sample.framesHeld);
        if (sample.label == "Generating Shadows")
            bars.push_back(sample.bar);
    }
    // A rise needs at least two readings; with fewer, the comparison of last and first would prove
    // nothing.
    ASSERT_GE(bars.size(), 2u);
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
    EXPECT_GT(bars.back(), bars.front());
    EXPECT_LE(bars.back(), 90);
    EXPECT_TRUE(MainForm->isEnabled());
    EXPECT_FALSE(EditorApplication::FramesHeld());
    EXPECT_FALSE(ProgressForm->isVisible());

    ASSERT_EQ(shown.size(), 1u);
    // regex_match has to cover the whole message, so extra text fails. The number is left open
    // because the run time varies.
    EXPECT_TRUE(std::regex_match(shown[0], std::regex("Time: Time: [0-9]+ seconds"))) << shown[0];

    const std::string made = Read("EdData/area.lmp");
    // Makes sure there are enough bytes before the start of the file is cut out and compared.
    ASSERT_GE(made.size(), 28u);
    EXPECT_NE(made, old);
    // The length is given explicitly because the literal begins with a zero byte; without it the
    // expected string would end there and be empty.
    EXPECT_EQ(made.substr(0, 20), std::string("\x00\x01\x00\x00\x00\x01\x00\x00\x10\x00\x00\x00\x10\x00\x00\x00"
                                              "\x10\x00\x00\x00",
                                              20));
    ASSERT_TRUE(ViewForm->terrain->lightmap.IsOpen());
    // Read from the terrain's own open lightmap and not from the file, so it shows that the
    // terrain has switched to the resolution chosen in the dialog.
    EXPECT_EQ(ViewForm->terrain->lightmap.Header().texSize, 16);

    // The shadow map as a picture: 16 texels a patch, 16 patches a side.
    const std::string tga = Read("EdData/area.tga");
    // A TGA header is 18 bytes long, so this covers the reads of bytes 12 to 15 below.
    ASSERT_GE(tga.size(), 18u);
    // Width and then height, each stored low byte first. 16 texels x 16 patches = 256, which is
    // the bytes 0 and 1: 0 | 1 << 8.
    EXPECT_EQ(uint8_t(tga[12]) | uint8_t(tga[13]) << 8, 256);
    EXPECT_EQ(uint8_t(tga[14]) | uint8_t(tga[15]) << 8, 256);

    // Behind the cabin, away from the sun, the ground is darker than open ground before it.
    const qTerrainObject* cabin = FindObject("Cabin");
    ASSERT_NE(cabin, nullptr);
    const float* sun = ViewForm->terrain->sunLight->direction;
    const float across = std::hypot(sun[0], sun[2]);
    // A light shining straight down has no horizontal part, and the division below would be by
    // zero.
    ASSERT_GT(across, 0.0f);
    // Scales the horizontal part of the direction to length 1, so the distances below are in map
    // units. Parts of 3 and 4 have length 5 and give 0.6 and 0.8.
    const float dx = sun[0] / across, dz = sun[2] / across;
    const float x = cabin->instance->x, z = cabin->instance->z;
    // Starts at the brightest value Light can return, then takes the darkest of six points 4 to 24
    // units along the light's direction. One point in the shadow is enough, so its exact shape
    // does not matter.
    int behind = 255;
    for (float d = 4.0f; d <= 24.0f; d += 4.0f)
        behind = std::min(behind, Light(x + dx * d, z + dz * d));
    // The same line followed the other way, towards the sun, where the cabin's own shadow does not
    // fall.
    const int before = Light(x - dx * 40.0f, z - dz * 40.0f);
    // A margin of 40 out of 255 keeps slight shading from passing as a shadow: with 80 behind, the
    // open ground must be at least 121.
    EXPECT_LT(behind + 40, before) << "behind " << behind << ", before " << before;
    WaitFrames(3);
}

TEST_F(GenerateShadowsTest, CancelKeepsTheOldLightmapAndShowsNoTime)
{
    OpenDemoArea();
    const std::string old = Read("EdData/area.lmp");
    std::vector<Sample> samples;
    // Cancel is pressed at the first sample with this label, so it lands once generating has begun
    // and not during an earlier step.
    QTimer* watch = Watch(samples, [](const Sample& sample) { return sample.label == "Generating Shadows"; });
    ChooseOptions("16", false);
    MainForm->GenerateShadows1Click();
    delete watch;
    // With no sample the window was never seen and Cancel was never pressed, so the checks below
    // would not be about cancelling.
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(shown, std::vector<std::string>{});
    EXPECT_EQ(Read("EdData/area.lmp"), old);
    // The old lightmap is read again.
    EXPECT_TRUE(ViewForm->terrain->lightmap.IsOpen());
    EXPECT_TRUE(MainForm->isEnabled());
    WaitFrames(3);
}

TEST_F(GenerateShadowsTest, NonNumericBoxesAreRefusedBeforeAnythingChanges)
{
    OpenDemoArea();
    const std::string old = Read("EdData/area.lmp");
    OnOptions(
        []()
        {
            ShadForm->BaseBox->setText("dark");
            ShadForm->Button1->click();
        });
    MainForm->GenerateShadows1Click();
    // The form keeps its text after the command returns, so a number is put back; otherwise the
    // next run would be refused as well.
    ShadForm->BaseBox->setText("90");
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Error: Shadow Darkness Level and Sun Brightness Level must be whole numbers"}));
    EXPECT_EQ(Read("EdData/area.lmp"), old);
    EXPECT_TRUE(ViewForm->terrain->lightmap.IsOpen());
}

TEST_F(GenerateShadowsTest, NewMapWithPlacedObjectsKeepsEverythingAndDrawsItsLightmap)
{
    // Leftovers of an earlier run are removed, so both files must be made by this test.
    std::filesystem::remove("maps/shadowed.mpb");
    std::filesystem::remove("maps/shadowed.lmp");
    chosenFile = "maps/shadowed";
    OnDialogs({[](QDialog*) { NewMapForm->Button1->click(); }});
    MainForm->New1Click();
    ASSERT_EQ(shown, std::vector<std::string>{});
    ASSERT_EQ(MainForm->currentMap, "maps/shadowed.mpb");
    qTerrain* terrain = ViewForm->terrain;
    // Tile 1 is painted below and tile 0 is expected elsewhere, so the map needs at least these
    // two.
    ASSERT_GE(terrain->tileCount, 2);

    // Tiles painted (exactly the tile, without its variations), a tree type imported and
    // placed all over.
    MainForm->VarCheck->setChecked(false);
    // Paints columns and rows 100 to 119. After reloading, (110, 110) lies inside this square and
    // (10, 10) outside it.
    for (int32_t row = 100; row < 120; ++row)
        for (int32_t column = 100; column < 120; ++column)
            MainForm->PaintTile(column, row, 1);
    chosenFile = "Objects/Trees/Birch.tesk";
    // The import opens two dialogs in turn, the group first and then the object's name, and the
    // actions are listed in that order.
    OnDialogs({[](QDialog* library)
               {
                   LibraryForm->ComboBox1->setEditText("Trees");
                   library->accept();
               },
               [](QDialog* prompt)
               {
                   AddPropForm->Edit1->setText("Birch");
                   prompt->accept();
               }});
    MainForm->Button16Click();
    ASSERT_EQ(terrain->libraryCount, 1);
    // The library holds just the imported type, so its index is 0.
    MainForm->SelectObjectType(0);
    OnDialogs({[](QDialog* place)
               {
                   RandPlaceForm->TrackBar1->setValue(60);
                   place->accept();
               }});
    MainForm->Button9Click();
    // Kept for the comparison after the map has been saved and opened again.
    const int placed = ObjectCount();
    ASSERT_GT(placed, 20);

    ChooseOptions("16", false);
    MainForm->GenerateShadows1Click();
    ASSERT_EQ(shown.size(), 1u) << shown[0];
    // rfind from position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(shown[0].rfind("Time: Time: ", 0), 0u) << shown[0];
    ASSERT_FALSE(Read("maps/shadowed.lmp").empty());
    // The trees cast shadows: some patch is not one colour.
    ASSERT_TRUE(terrain->lightmap.IsOpen());
    bool textured = false;
    // One patch with a texture is enough; which patches get one depends on where the trees landed.
    for (int32_t patch = 0; patch < terrain->lightmap.PatchCount(); ++patch)
        textured = textured || terrain->lightmap.HasTexture(patch);
    EXPECT_TRUE(textured);

    // The time message would otherwise still be in the list when it is expected to be empty after
    // opening.
    shown.clear();
    SaveMapAs("maps/shadowed.mpb");
    chosenFile = "maps/shadowed.mpb";
    MainForm->FileOpen();
    ASSERT_EQ(shown, std::vector<std::string>{});
    // Taken from ViewForm again, because the pointer held so far dates from before the map was
    // opened.
    terrain = ViewForm->terrain;
    EXPECT_EQ(ObjectCount(), placed);
    EXPECT_EQ(terrain->libraryCount, 1);
    EXPECT_EQ(terrain->GetTile(110, 110), 1);
    EXPECT_EQ(terrain->GetTile(10, 10), 0);
    ASSERT_TRUE(terrain->lightmap.IsOpen());
    EXPECT_EQ(terrain->lightmap.Header().texSize, 16);
    // Drawn: the patches in view made their lightmap textures.
    MainForm->TopRButton->click();
    WaitFrames(5);
    // A non-null head means that at least one patch texture was made while the frames were drawn.
    EXPECT_NE(terrain->lightmapTextures.textureCache.head, nullptr);
    MainForm->WalkRButton->click();
    WaitFrames(2);
}
