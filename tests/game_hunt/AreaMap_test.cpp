// The area map on the hunter's generated terrain (2048 units across) and the recording
// device: the world-to-map transform, the blinking hunter marker with and without a GPS,
// placing, typing, editing and deleting flags in the career record, the panel buttons'
// bounds, the label's wrapping, and calling the truck to a stop.
#include "HunterFixture.h"

#include "core/Quaternion.h"
#include "driver/VertexFormat.h"
#include "game/equipment/AreaMap.h"
#include "game/equipment/ItemTable.h"
#include "game/hunt/Creature.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/platform/BitmapFont.h"
#include "props/MarkerProps.h"
#include "props/qTerrainObject.h"
#include "render/qSprite.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
// The key prefix for the pictures put into the recording device's file table, and the start of the
// names that show up in its blit log.
constexpr const char* kMapFolder = "GameData/Items/Map1/";
// MarkerBlits looks for this full path in the logged blits, so it must match the name under which
// the map loads "guyeth".
constexpr const char* kMarker = "GameData/Items/Map1/guyeth.tga";
constexpr int32_t kGpsItem = 27, kMapItem = 2;
// The buttons' pressed pictures are 72 by 80 (done: 72 by 32); markers 20 by 20.
constexpr int32_t kButtonWidth = 72, kButtonHeight = 80, kDoneHeight = 32, kStopSize = 20;

// Puts the map item and its pictures on top of the hunter fixture and drives the map through its
// own entry points. Results are read from three places: the map's fields, the career record
// through Flag, and the device's log and draw list through MarkerBlits and Drawn. The last two
// keep growing until Clear, so a check on one frame needs Clear before Render.
class AreaMapTest : public HunterTest
{
protected:
    void SetUp() override
    {
        HunterTest::SetUp();
        ProvideItemFiles();
        struct Picture
        {
            const char* name;
            int32_t width, height;
        };
        // The career's area is 0: its map is "map1.tga".
        const Picture pictures[] = {
            {"icon", 64, 64},   {"map1", 332, 332}, {"intface", 450, 410}, {"PlaceD", 72, 80}, {"DelD", 72, 80},
            {"EditD", 72, 80},  {"DoneD", 72, 32},  {"editText", 300, 56}, {"guyeth", 32, 32}, {"truck", 20, 20},
            {"trucks", 20, 20}, {"flagB", 32, 32},  {"flagG", 32, 32}};
        // The files have to be in place before the map item is created below, because a picture
        // that cannot be found makes the map's Load throw. The sizes matter to the tests: a flag's
        // clickable square and the marker's centring follow from 32 by 32.
        for (const Picture& picture : pictures)
            host.device.files[std::string(kMapFolder) + picture.name + ".tga"] =
                PictureFile{picture.width, picture.height, kFormatARGB32, true};
        Place(0.0f, 0.0f);
        // The cast yields null if item 2 is not an area map. The ASSERT then ends SetUp, and the
        // test framework skips the test body that would use the pointer.
        map = dynamic_cast<AreaMap*>(ProvideItemInstance(&host.device, kMapItem));
        ASSERT_NE(map, nullptr);
        // Writes a blank flag into each record, so that the first flag a test places lands in
        // record 0 and Used() is false for the rest.
        for (int32_t n = 0; n < CareerRecord::kMapMarks; ++n)
            MapFlag().Write(hunt->career, n);
    }

    // Makes the map the active tool. A failed ASSERT here leaves this helper but not the calling
    // test. In a stand or blind the map refuses to open, so tests of that case call SetActiveTool
    // directly.
    void Open()
    {
        hunt->SetActiveTool(map);
        ASSERT_EQ(map->inUse, 1);
    }
    // Empties both recordings: the text log read by MarkerBlits and the DrawLine check, and the
    // vertex draws read by Drawn.
    void Clear()
    {
        host.device.log.Clear();
        host.device.draws.clear();
    }
    //! Where the hunter marker was blitted in the last frames.
    std::vector<std::string> MarkerBlits() const
    {
        std::vector<std::string> blits;
        for (const std::string& blit : host.device.log.Texts("Blit"))
            if (blit.find(kMarker) != std::string::npos)
                blits.push_back(blit);
        return blits;
    }
    //! Top-left corners of the sprite's quads since the last clear.
    std::vector<std::pair<int, int>> Drawn(const qSprite* sprite) const
    {
        std::vector<std::pair<int, int>> corners;
        // A draw is matched to its sprite by the address of the material, so two sprites loaded
        // from the same file would still be told apart.
        for (const DrawnArrays& drawn : host.device.draws)
            if (drawn.material == &sprite->material)
            {
                // Vertex 0 is taken as the quad's top-left corner. Adding 0.5 before the cast
                // rounds to the nearest pixel for coordinates that are not negative: 275.2 gives
                // 275.
                const ScreenVertex v = drawn.VertexAt<ScreenVertex>(0);
                corners.emplace_back(static_cast<int>(v.x + 0.5f), static_cast<int>(v.y + 0.5f));
            }
        return corners;
    }
    // Sends key codes, not characters: letters go in as capitals and come out in lower case unless
    // host.shiftDown is set. KeyDown returns false for a key the map keeps to itself, and that
    // also holds for a key dropped because the line is full.
    void Type(const char* keys)
    {
        for (const char* key = keys; *key; ++key)
            EXPECT_FALSE(map->KeyDown(*key)) << *key;
    }
    // Decodes the record afresh at each call, so a check sees what is stored in the career and not
    // a copy held by the map.
    MapFlag Flag(int32_t n) const { return MapFlag::Read(hunt->career, n); }
    //! A click released at the centre of the button whose top is at y.
    void ClickButton(int32_t top, int32_t height = kButtonHeight)
    {
        // Halving the size gives a point well inside: for a button 80 high, 40 pixels below its
        // top. The edges themselves do not count as inside.
        EXPECT_FALSE(map->MouseUp(0, AreaMap::kButtonX + kButtonWidth / 2, top + height / 2));
    }
    //! Place mode, a click on the map at (x, y), the label typed and kept.
    void PlaceFlag(int32_t x, int32_t y, const char* label)
    {
        ClickButton(AreaMap::kPlaceButtonY);
        ASSERT_EQ(map->mode, AreaMap::kPlaceFlag);
        map->MouseUp(0, x, y);
        ASSERT_EQ(map->mode, AreaMap::kTyping);
        Type(label);
        map->KeyDown(13);
    }
    //! The small font with glyphs of the widths given; every other glyph 0 wide.
    BitmapFont& NarrowFont(std::initializer_list<std::pair<char, int32_t>> widths)
    {
        // This is the application's shared small font, so the change affects all text measured
        // with it for the rest of the test.
        BitmapFont& font = *app.fonts[GameApp::kSmallFont];
        for (FontGlyph& glyph : font.glyphs)
            glyph.width = 0;
        for (const auto& [c, width] : widths)
            font.glyphs[static_cast<uint8_t>(c)].width = width;
        // Without spacing, the width of a line is the plain sum of its glyph widths, which the
        // wrap test counts on.
        font.spacing = 0;
        font.spaceWidth = 1;
        return font;
    }

    // Null until SetUp has created the item.
    AreaMap* map = nullptr;
};

TEST_F(AreaMapTest, TheAreaSpansThePictureCornerToCorner)
{
    struct Case
    {
        float x, z, mapX, mapY;
    };
    // The terrain runs from -1024 to 1024 on both axes; north (+z) is the picture's top.
    for (const Case& c : {Case{-1024.0f, 1024.0f, 114.0f, 13.0f}, Case{1024.0f, -1024.0f, 446.0f, 345.0f},
                          Case{1024.0f, 1024.0f, 446.0f, 13.0f}, Case{0.0f, 0.0f, 280.0f, 179.0f},
                          Case{-512.0f, -512.0f, 197.0f, 262.0f}})
    {
        // The height of 40 is there to show that it has no influence on the map point.
        const Vector3 at = map->MapPoint(Vector3(c.x, 40.0f, c.z));
        EXPECT_FLOAT_EQ(at.x, c.mapX) << c.x << " " << c.z;
        EXPECT_FLOAT_EQ(at.y, c.mapY) << c.x << " " << c.z;
    }
}

TEST_F(AreaMapTest, OpensInPointerModeAndClosesBackToTheLook)
{
    hunter->controlMode = Hunter::kMouseLook;
    hunter->backpackOpen = 1;
    // Starts the cursor away from the middle, so that the jump to (320, 240) on closing can be
    // seen.
    host.mouseX = host.mouseY = 7;
    Open();
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    EXPECT_EQ(hunter->backpackOpen, 0);
    EXPECT_EQ(map->mode, AreaMap::kBrowse);
    // True means the key was not used by the map; 0x70 is F1. ESC just below returns false because
    // the map acts on it.
    EXPECT_TRUE(map->KeyDown(0x70)) << "a function key goes on to the hunt";
    EXPECT_FALSE(map->KeyDown(27));
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(map->inUse, 0);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
    EXPECT_EQ(std::make_pair(host.mouseX, host.mouseY), std::make_pair(320, 240));

    // In a stand or blind the map does not open.
    hunter->motionState = Hunter::kFixed;
    // The refusal must leave no trace: no active tool, the map not in use, and the control mode
    // still the look and not the pointer.
    hunt->SetActiveTool(map);
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(map->inUse, 0);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
}

TEST_F(AreaMapTest, TheHunterShowsOnlyWithAGpsBlinkingEvery400Ms)
{
    Open();
    host.device.frameTime = 100;
    Clear();
    // Eight frames of 100 ms cover 800 ms, both halves of a blink, so an empty log means no GPS
    // and not merely the dark phase.
    for (int frame = 0; frame < 8; ++frame)
        EXPECT_TRUE(map->Render(&host.device));
    EXPECT_TRUE(MarkerBlits().empty());

    ASSERT_NE(ProvideItemInstance(&host.device, kGpsItem), nullptr);
    hunter->position = Vector3(-512.0f, 3.0f, -512.0f);
    // The frames above may have moved the blink on, so the timer and phase are set to a known
    // start.
    map->blinkTimer = 400;
    map->blinkOn = 1;
    std::string shown;
    for (int frame = 0; frame < 10; ++frame)
    {
        // Clearing before each frame makes each character of the string stand for one frame: '#'
        // with the marker, '.' without.
        Clear();
        map->Render(&host.device);
        const std::vector<std::string> blits = MarkerBlits();
        shown += blits.empty() ? '.' : '#';
        if (!blits.empty())
        {
            // The position (-512, -512) maps to (197, 262); the 32 by 32 marker is centred there,
            // so its corner is 16 less on both axes.
            EXPECT_EQ(blits, std::vector<std::string>{std::string(kMarker) + ".Blit(181, 246, backbuffer)"});
        }
    }
    // At 100 ms a frame, 400 ms make four frames shown, four hidden, then shown again.
    EXPECT_EQ(shown, "####....##");
}

TEST_F(AreaMapTest, APlacedFlagKeepsItsTypedLabelInTheCareerRecord)
{
    Open();
    // Without Shift the capital key codes sent by Type must end up as small letters.
    host.shiftDown = false;
    PlaceFlag(200, 100, "BUCK 2");
    EXPECT_EQ(map->mode, AreaMap::kBrowse);
    const MapFlag kept = Flag(0);
    EXPECT_EQ(kept.x, 200);
    EXPECT_EQ(kept.y, 100);
    EXPECT_STREQ(kept.text1, "buck 2");
    EXPECT_STREQ(kept.text2, "");
    // The stored record: x and y little-endian, then the texts at their full width.
    const uint8_t* record = hunt->career.areaMapMarks[0];
    // The shift binds tighter than the or, so this joins the low and high byte: 200 | 0 << 8 =
    // 200. The y value starts at byte 4 and the first text at byte 8.
    EXPECT_EQ(record[0] | record[1] << 8, 200);
    EXPECT_EQ(record[4] | record[5] << 8, 100);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 8), "buck 2");

    // Shift gives capitals; ESC drops the flag being made, and the first one stays.
    ClickButton(AreaMap::kPlaceButtonY);
    map->MouseUp(0, 300, 300);
    ASSERT_EQ(map->mode, AreaMap::kTyping);
    // The click already writes the flag to its record, before any label is typed. That is why ESC
    // has to free the record again and not just leave typing mode.
    EXPECT_TRUE(Flag(1).Used());
    host.shiftDown = true;
    Type("DOE");
    EXPECT_STREQ(map->line1, "DOE");
    EXPECT_FALSE(map->KeyDown(27));
    EXPECT_EQ(map->mode, AreaMap::kBrowse);
    EXPECT_FALSE(Flag(1).Used());
    EXPECT_EQ(hunt->activeTool, map) << "ESC while typing does not close the map";
    EXPECT_STREQ(Flag(0).text1, "buck 2");

    // The mouse over the flag shows its label.
    Clear();
    // The flag's square runs from (200, 100) to (232, 132), so (210, 110) is inside it.
    host.mouseX = 210;
    host.mouseY = 110;
    map->Render(&host.device);
    BitmapFont& font = *app.fonts[GameApp::kSmallFont];
    // The label is recognised by the white it leaves in the shared font; typing leaves a different
    // colour there.
    EXPECT_EQ(std::make_tuple(font.red, font.green, font.blue), std::make_tuple(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(Drawn(map->blueFlag), (std::vector<std::pair<int, int>>{{200, 100}}));
}

TEST_F(AreaMapTest, EditAndDeleteWorkOnTheFlagUnderTheClick)
{
    Open();
    PlaceFlag(200, 100, "BUCK");
    PlaceFlag(260, 150, "STAND");

    // Editing: the label comes back into the lines; Backspace and new letters change it.
    ClickButton(AreaMap::kEditButtonY);
    ASSERT_EQ(map->mode, AreaMap::kEditFlag);
    // A click that hits no flag keeps edit mode on, so the next click can try again. The flag's
    // corner (200, 100) counts as a miss and (201, 101) as a hit.
    map->MouseUp(0, 200, 100);
    EXPECT_EQ(map->mode, AreaMap::kEditFlag) << "the square's edge is not inside";
    map->MouseUp(0, 201, 101);
    ASSERT_EQ(map->mode, AreaMap::kTyping);
    // An edited flag is known by its record number while newFlag stays -1, which tells it apart
    // from a flag that is just being placed.
    EXPECT_EQ(map->editedFlag, 0);
    EXPECT_EQ(map->newFlag, -1);
    EXPECT_STREQ(map->line1, "buck");
    EXPECT_EQ(map->typingLine, 0);
    // Backspace (8) removes the last letter, "buck" to "buc", and the S then makes "bucs". The
    // position must survive the edit.
    map->KeyDown(8);
    Type("S");
    map->KeyDown(13);
    EXPECT_STREQ(Flag(0).text1, "bucs");
    EXPECT_EQ(Flag(0).x, 200);

    // Deleting the second flag frees its record and leaves the first.
    ClickButton(AreaMap::kDeleteButtonY);
    ASSERT_EQ(map->mode, AreaMap::kDeleteFlag);
    // The second flag spans 260 to 292 across and 150 to 182 down, so (291, 181) is the last pixel
    // strictly inside it. The first flag ends at 232 and cannot be hit here.
    map->MouseUp(0, 291, 181);
    EXPECT_EQ(map->mode, AreaMap::kBrowse);
    EXPECT_FALSE(Flag(1).Used());
    EXPECT_TRUE(Flag(0).Used());

    // A placed flag takes the first free record again.
    PlaceFlag(300, 300, "X");
    EXPECT_EQ(Flag(1).x, 300);
    EXPECT_STREQ(Flag(1).text1, "x");
}

TEST_F(AreaMapTest, ButtonsAnswerOnlyStrictlyInside)
{
    Open();
    struct Case
    {
        int32_t x, y;
        int32_t mode;
    };
    // The first coordinates past the picture. With a strict test on both sides, the clickable
    // columns run from kButtonX + 1 to right - 1.
    const int32_t right = AreaMap::kButtonX + kButtonWidth, bottom = AreaMap::kPlaceButtonY + kButtonHeight;
    for (const Case& c :
         {Case{AreaMap::kButtonX, 100, AreaMap::kBrowse}, Case{AreaMap::kButtonX + 1, 100, AreaMap::kPlaceFlag},
          Case{right, 100, AreaMap::kBrowse}, Case{right - 1, 100, AreaMap::kPlaceFlag},
          Case{500, AreaMap::kPlaceButtonY, AreaMap::kBrowse},
          Case{500, AreaMap::kPlaceButtonY + 1, AreaMap::kPlaceFlag}, Case{500, bottom, AreaMap::kBrowse},
          Case{500, bottom - 1, AreaMap::kPlaceFlag}, Case{500, AreaMap::kDeleteButtonY + 1, AreaMap::kDeleteFlag},
          Case{500, AreaMap::kEditButtonY + 1, AreaMap::kEditFlag}})
    {
        // Each case starts from browsing. Otherwise the mode left by the case before would hide a
        // miss, or a second hit on the same button would switch it off.
        map->mode = AreaMap::kBrowse;
        EXPECT_FALSE(map->MouseUp(0, c.x, c.y));
        EXPECT_EQ(map->mode, c.mode) << c.x << " " << c.y;
    }
    // A second press of the same button goes back to browsing.
    map->mode = AreaMap::kPlaceFlag;
    ClickButton(AreaMap::kPlaceButtonY);
    EXPECT_EQ(map->mode, AreaMap::kBrowse);

    // Done: its edge leaves the map open, inside closes it.
    map->MouseUp(0, 500, AreaMap::kDoneButtonY);
    EXPECT_EQ(map->inUse, 1);
    // The button is 32 high, so 31 below its top is the last row inside.
    map->MouseUp(0, 500, AreaMap::kDoneButtonY + kDoneHeight - 1);
    EXPECT_EQ(map->inUse, 0);
    EXPECT_EQ(hunt->activeTool, nullptr);
}

TEST_F(AreaMapTest, Line1WrapsAtHalfWidth289AndLine2StopsPast288)
{
    // 'a' is 16 pixels, 'b' 1: 36 a's are 576 wide (288 halved), one b more 577 (288), two 578 (289).
    NarrowFont({{'a', 16}, {'b', 1}});
    Open();
    ClickButton(AreaMap::kPlaceButtonY);
    map->MouseUp(0, 200, 200);
    const std::string wide(36, 'A');
    Type((wide + "B").c_str());
    Type("B");
    EXPECT_EQ(map->typingLine, 0) << "577 wide: still line 1";
    EXPECT_EQ(std::string(map->line1), std::string(36, 'a') + "bb");
    Type("B");
    EXPECT_EQ(map->typingLine, 1);
    EXPECT_EQ(std::string(map->line2), "b");

    // Line 2 takes characters up to 578 wide and none after.
    Type((wide + "B").c_str());
    EXPECT_EQ(std::string(map->line2), std::string("b") + std::string(36, 'a') + "b");
    // At 578 the half is 289, past the limit, so both keys are swallowed. There is no third line
    // for them to go to.
    Type("AB");
    EXPECT_EQ(std::string(map->line2), std::string("b") + std::string(36, 'a') + "b");
    const BitmapFont& font = *app.fonts[GameApp::kSmallFont];
    EXPECT_EQ(std::make_tuple(font.red, font.green, font.blue), std::make_tuple(0.96f, 1.0f, 0.62f));

    // Enter keeps both lines; the hint shows them on two lines.
    map->KeyDown(13);
    EXPECT_EQ(std::string(Flag(0).text2), std::string("b") + std::string(36, 'a') + "b");
}

TEST_F(AreaMapTest, TypedLinesStopAt255Characters)
{
    // Glyphs of no width never reach the wrap: the line's buffer bounds it.
    NarrowFont({});
    Open();
    ClickButton(AreaMap::kPlaceButtonY);
    map->MouseUp(0, 200, 200);
    for (int i = 0; i < 300; ++i)
        map->KeyDown('Z');
    EXPECT_EQ(std::strlen(map->line1), 255u);
    EXPECT_EQ(map->line2[0], '\0');
    map->KeyDown(13);
    // The stored text has room for the full line, so nothing is cut off when Enter writes the
    // record.
    EXPECT_EQ(std::strlen(Flag(0).text1), 255u);
}

TEST_F(AreaMapTest, ARightClickOnlyClosesAndAFullMapPlacesNothing)
{
    Open();
    // With place mode on, a left click at the same point would place a flag, so the empty record
    // shows that the right button is handled differently.
    map->mode = AreaMap::kPlaceFlag;
    EXPECT_FALSE(map->MouseUp(1, 200, 200));
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_FALSE(Flag(0).Used()) << "the right click placed a flag";

    for (int32_t n = 0; n < CareerRecord::kMapMarks; ++n)
    {
        MapFlag used;
        used.x = 120 + n;
        used.y = 20;
        used.Write(hunt->career, n);
    }
    // Copies the raw bytes of all records. The marks are an array of byte arrays, so sizeof gives
    // the number of bytes directly.
    const std::vector<uint8_t> before(&hunt->career.areaMapMarks[0][0],
                                      &hunt->career.areaMapMarks[0][0] + sizeof hunt->career.areaMapMarks);
    Open();
    map->mode = AreaMap::kPlaceFlag;
    map->MouseUp(0, 300, 300);
    // With no free record the click changes neither the mode nor the stored bytes, and typing does
    // not start.
    EXPECT_EQ(map->mode, AreaMap::kPlaceFlag);
    EXPECT_EQ(std::vector<uint8_t>(&hunt->career.areaMapMarks[0][0],
                                   &hunt->career.areaMapMarks[0][0] + sizeof hunt->career.areaMapMarks),
              before);
}

TEST_F(AreaMapTest, CheatModeShowsTheAnimalsAndWhereTheyHead)
{
    const char* const markerFiles[] = {"GameData/Indicate.tga", "GameData/IndicateDead.tga",
                                       "GameData/IndicateVarmint.tga", "GameData/IndicateHuman.tga"};
    std::vector<std::unique_ptr<qSprite>> markers;
    for (int i = 0; i < HuntSession::kIndicators; ++i)
    {
        host.device.files[markerFiles[i]] = PictureFile{16, 16, kFormatARGB32, true};
        markers.push_back(std::make_unique<qSprite>(&host.device, markerFiles[i]));
        // The session gets plain pointers to sprites owned by this test, so they must be taken
        // back before the test ends.
        hunt->indicatorSprites[i] = markers.back().get();
    }
    struct Animal
    {
        int32_t status;
        Vector3 at;
        bool heading;
    };
    // A game animal heading south-west, a varmint standing, a protected one heading away.
    const Animal animals[] = {{kSpeciesGame, {0.0f, 0.0f, 0.0f}, true},
                              {kSpeciesVarmint, {1024.0f, 0.0f, -1024.0f}, false},
                              {kSpeciesProtected, {-1024.0f, 0.0f, 1024.0f}, true}};
    // One waypoint serves both moving animals. It maps to (197, 262).
    WaypointProp destination;
    destination.position[0] = -512.0f;
    destination.position[2] = -512.0f;
    std::vector<std::unique_ptr<SpeciesInfo>> kinds;
    std::vector<std::unique_ptr<Creature>> creatures;
    for (const Animal& animal : animals)
    {
        kinds.push_back(std::make_unique<SpeciesInfo>());
        kinds.back()->status = animal.status;
        creatures.push_back(std::make_unique<Creature>());
        creatures.back()->species = kinds.back().get();
        creatures.back()->position = animal.at;
        creatures.back()->waypoint = animal.heading ? &destination : nullptr;
        // The hunt's list does not keep these creatures alive either; the unique_ptrs here own
        // them.
        hunt->creatures.AddHead(creatures.back().get());
    }
    Open();
    Clear();
    map->Render(&host.device);
    EXPECT_TRUE(Drawn(markers[0].get()).empty()) << "animals show only in cheat mode";

    hunt->cheatMode = 1;
    Clear();
    map->Render(&host.device);
    // Drawn at 0.6 (9.6 pixels), centred on the map point.
    EXPECT_EQ(Drawn(markers[0].get()), (std::vector<std::pair<int, int>>{{275, 174}}));
    EXPECT_EQ(Drawn(markers[2].get()), (std::vector<std::pair<int, int>>{{441, 340}}));
    EXPECT_EQ(Drawn(markers[3].get()), (std::vector<std::pair<int, int>>{{109, 8}}));
    // Marker 1, the one for dead animals, stays unused because none of the three is dead.
    EXPECT_TRUE(Drawn(markers[1].get()).empty());
    // A single line is expected although two animals have a waypoint: the protected one gets its
    // marker but no line. The line joins the map points of the animal and its waypoint.
    EXPECT_EQ(host.device.log.Texts("DrawLine"),
              (std::vector<std::string>{"backbuffer.DrawLine(280, 179, 197, 262, 0xFF00B200)"}));
    // The map borrows these sprites and draws them at 0.6, so it has to put the scale back after
    // drawing.
    for (const auto& marker : markers)
        EXPECT_EQ(marker->scale, 1.0f) << "the hunt's own markers keep their size";

    // The creatures and sprites are destroyed when this body ends, while the hunt lives on into
    // the fixture's teardown. Unlinking them here keeps the hunt from holding dangling pointers.
    for (const auto& creature : creatures)
        hunt->creatures.Remove(creature.get());
    for (qSprite*& marker : hunt->indicatorSprites)
        marker = nullptr;
}

// Adds a truck at (0, 0, 500) and one truck stop at (400, 2, -300), found by the names of their
// models.
class AreaMapTruckTest : public AreaMapTest
{
protected:
    void SetUp() override
    {
        AreaMapTest::SetUp();
        const int16_t truckModel = terrain->AddModel(2.0f, 1.0f, {"TRUCK"});
        const int16_t stopModel = terrain->AddModel(2.0f, 1.0f, {"TRUCKSTOP"});
        truck = terrain->Place(terrain->AddInstance(truckModel, 0.0f, 0.0f, 500.0f));
        AreaInstance* stopAt = terrain->AddInstance(stopModel, 400.0f, 2.0f, -300.0f);
        // A quarter turn about the vertical.
        const float half = std::sqrt(0.5f);
        const float turn[4] = {0.0f, half, 0.0f, half};
        std::memcpy(stopAt->rotation, turn, sizeof turn);
        ASSERT_NE(truck, nullptr);
        ASSERT_NE(terrain->Place(stopAt), nullptr);
        // Placing the stop's model has to enter it in the registry; the tests below read the
        // stop's rotation from its head.
        ASSERT_NE(TruckStopProp::registry.head, nullptr);
    }
    //! The stop's map point is (344.84, 227.63): its marker spans 334..354 and 217..237.
    static constexpr int32_t kStopX = 345, kStopY = 228;

    qTerrainObject* truck = nullptr;
};

TEST_F(AreaMapTruckTest, AStopMarksTheMapAndShowsItsHintUnderTheMouse)
{
    Open();
    // The truck was placed after the map item was created, so the map cannot have found it while
    // being set up.
    EXPECT_EQ(map->truckObject, truck);
    host.mouseX = 10;
    host.mouseY = 10;
    Clear();
    map->Render(&host.device);
    EXPECT_EQ(Drawn(map->truckStopMarker), (std::vector<std::pair<int, int>>{{334, 217}}));
    EXPECT_TRUE(Drawn(map->truckStopHover).empty());

    host.mouseX = kStopX;
    host.mouseY = kStopY;
    Clear();
    map->Render(&host.device);
    EXPECT_TRUE(Drawn(map->truckStopMarker).empty());
    // The hover picture replaces the plain marker at the same corner; the two are not drawn
    // together.
    EXPECT_EQ(Drawn(map->truckStopHover), (std::vector<std::pair<int, int>>{{334, 217}}));
}

TEST_F(AreaMapTruckTest, AStopNearerThan200PutsTheHunterBesideItAndTheTruckOnIt)
{
    // The hunter is 199 from the truck, just within reach. The distance that counts is to the
    // truck, not to the stop, which is much farther away.
    hunter->position = Vector3(0.0f, 0.0f, 500.0f - 199.0f);
    Open();
    EXPECT_FALSE(map->MouseUp(0, kStopX, kStopY));
    EXPECT_EQ(hunt->activeTool, nullptr);
    // The hunter is put 20 units short of the stop in x, 400 - 20, and 5 above the ground at that
    // point, not at the stop's own height.
    EXPECT_FLOAT_EQ(hunter->position.x, 380.0f);
    EXPECT_FLOAT_EQ(hunter->position.y, terrain->terrain->GetHeightAt(Vector3(380.0f, 0.0f, -300.0f)) + 5.0f);
    EXPECT_FLOAT_EQ(hunter->position.z, -300.0f);
    EXPECT_FLOAT_EQ(hunter->heading, std::numbers::pi_v<float> / 2.0f);
    EXPECT_EQ(hunter->lookPitch, 0.0f);
    EXPECT_EQ(std::make_tuple(truck->instance->x, truck->instance->y, truck->instance->z),
              std::make_tuple(400.0f, 2.0f, -300.0f));
    Matrix3 turned, wanted;
    truck->GetRotation(&turned);
    TruckStopProp::registry.head->item->object->GetRotation(&wanted);
    // Guards the comparison below: with an unturned stop, a truck whose rotation was never changed
    // would match as well.
    EXPECT_NEAR(std::fabs(wanted.m[2]), 1.0f, 1e-5f) << "the stop stands turned";
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(turned.m[k], wanted.m[k], 1e-5f) << k;
}

TEST_F(AreaMapTruckTest, AtATruck200AwayTheStopOnlySaysSo)
{
    // Exactly 200 from the truck already counts as too far, one unit more than in the test above.
    // The map still closes, but neither hunter nor truck moves.
    hunter->position = Vector3(200.0f, 0.0f, 500.0f);
    Open();
    map->MouseUp(0, kStopX, kStopY);
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_STREQ(hunt->hudMessage, "Your truck is too far away!");
    EXPECT_EQ(hunt->hudMessageTime, 3000);
    EXPECT_EQ(hunter->position.x, 200.0f);
    EXPECT_EQ(std::make_tuple(truck->instance->x, truck->instance->z), std::make_tuple(0.0f, 500.0f));
}

TEST_F(AreaMapTest, AMissingPictureStopsTheLoadWithItsError)
{
    host.device.files.erase(std::string(kMapFolder) + "DoneD.tga");
    // A fresh map is needed, since the fixture's own has its pictures already. It is left partly
    // loaded by the exception and is destroyed in that state at the end of the test.
    AreaMap other;
    EXPECT_THROW(other.Load(&host.device), TeskError);
    EXPECT_EQ(other.doneButton, nullptr);
}
} // namespace
