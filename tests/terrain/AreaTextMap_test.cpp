// The text map file (editor build): export and import of an area without its maps.
#include "AreaTestSupport.h"

#include "terrain/AreaFile.h"
#include "terrain/FixedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The smallest text map that reads: every header, empty bodies.
const std::string kGlobalSections = "[Global.Day]\n[Global.Night]\n[Global.DawnDusk]\n[Global.DayWeather]\n"
                                    "[Global.NightWeather]\n";

//! A text map with the given [Global] body, library block and placed objects.
std::string TextMap(const std::string& global, const std::string& library, const std::string& placed)
{
    // A section's body runs up to the next header, so the [Global] body goes in front of the other
    // global headers. The global and library texts must be empty or end in a newline, or the next
    // header would be glued to their last line and not be found.
    return "[Global]\n" + global + kGlobalSections + "[Solid.DB]\n" + library + "[Solid.MAP]\n" + placed;
}

struct ReadResult
{
    std::unique_ptr<AreaFile> area;
    bool read;
};

// The new document holds no maps, so a MAPSIZE in the text is not checked against any; tests that
// read over existing maps build the document themselves.
ReadResult ReadText(const std::string& text)
{
    std::filesystem::path path = TestFolder() / "area.map";
    WriteText(path, text);
    ReadResult result{std::make_unique<AreaFile>(), false};
    result.read = result.area->ReadMapText(path.c_str());
    return result;
}

// Keeps the list's own order, which after a read is that of the lines in the file. The pointers
// still belong to the document and must not outlive it.
std::vector<AreaInstance*> Instances(const AreaFile& area)
{
    std::vector<AreaInstance*> list;
    for (AreaInstance* at = area.instances; at; at = at->next)
        list.push_back(at);
    return list;
}

// A position in this list is the index that AreaInstance::entry holds: with Pine, Rock, Pine in
// the library, a placed Rock has entry 1.
std::vector<AreaEntry*> Entries(const AreaFile& area)
{
    std::vector<AreaEntry*> list;
    for (AreaEntry* at = area.entries; at; at = at->next)
        list.push_back(at);
    return list;
}

void ExpectNear(float actual, float expected)
{
    // Two decimals: at most half a hundredth off, and a float a little more.
    EXPECT_NEAR(actual, expected, 0.0051f);
}
} // namespace

// Writes the sample as text, reads it into a second document and compares the two. What the text
// carries must match the source; what it leaves out must stay as it was in the second document.
// Floats are compared exactly where the sample's value survives two decimals.
TEST(AreaTextMap, ExportThenImportGivesBackWhatTheTextCarries)
{
    std::filesystem::path folder = TestFolder();
    std::filesystem::path path = folder / "export.map";
    auto source = std::make_unique<AreaFile>();
    MakeSampleArea(*source);
    // Values that two decimals round.
    source->detailTile = 6.499f;
    source->lastInstance->x = 0.126f;
    ASSERT_TRUE(source->WriteMapText(path.c_str())) << source->LastError().what();

    // Export changes blanks in entry and library names in the document itself.
    EXPECT_STREQ(source->entries->next->name, "Grey_Rock");
    // An entry line is split at blanks, so Grey Rock written as it stands would read back as a
    // name and a library. The source now holds the underscores too, so the comparisons below can
    // use its names directly.
    EXPECT_STREQ(source->libraryNames[1], "Big_Stones");

    auto area = std::make_unique<AreaFile>();
    // The maps must have the sample's 16 by 16 size, because a read refuses a MAPSIZE that
    // disagrees with maps already held. Reset(false) then puts the settings back to their start
    // values but keeps the maps.
    FillMaps(*area, 16, 16);
    std::vector<uint8_t> heights = area->heightMap;
    area->Reset(false);
    ASSERT_TRUE(area->ReadMapText(path.c_str())) << area->LastError().what();

    EXPECT_EQ(std::string(area->folder), folder.string() + "/");
    EXPECT_EQ(std::string(area->fileName), path.string());
    EXPECT_EQ(area->heightMap, heights) << "the text carries no maps";
    EXPECT_STREQ(area->heightName, "height.tga") << "nor map file names";
    EXPECT_STREQ(area->waterName, "../Water/water");
    EXPECT_EQ(area->weather[1], 70) << "nor the reserved integers";

    EXPECT_STREQ(area->name, "Sample Area");
    EXPECT_EQ(area->width, 16);
    EXPECT_EQ(area->height, 16);
    EXPECT_STREQ(area->tilesDir, "Tiles/");
    EXPECT_STREQ(area->objTexDir, "ObjTex");
    EXPECT_STREQ(area->cloudsName, "../Sky/clouds2.tga");
    // 6.499 was written as 6.50, and 6.5 is exact in a float, so plain equality holds.
    EXPECT_EQ(area->detailTile, 6.5f);
    EXPECT_EQ(area->heightScale, 0.75f);
    for (int i = 0; i < 6; ++i)
        ExpectNear(area->start[i], source->start[i]);
    EXPECT_EQ(area->clip, 1500.0f);
    EXPECT_EQ(area->fpp, 12.5f);
    for (int s = 0; s < kAreaSectionCount; ++s)
    {
        SCOPED_TRACE(s);
        EXPECT_STREQ(area->skyName[s], source->skyName[s]);
        ExpectNear(area->fogStart[s], source->fogStart[s]);
        ExpectNear(area->cloudAlpha[s], source->cloudAlpha[s]);
        for (int c = 0; c < 3; ++c)
        {
            ExpectNear(area->fogColor[s][c], source->fogColor[s][c]);
            ExpectNear(area->ambient[s][c], source->ambient[s][c]);
            ExpectNear(area->sun[s][c], source->sun[s][c]);
        }
        // The sound arrays take the sound first and the section second, the reverse of the colors
        // above.
        for (int n = 0; n < kAreaSoundCount; ++n)
        {
            EXPECT_STREQ(area->soundName[n][s], source->soundName[n][s]);
            EXPECT_EQ(area->soundMin[n][s], source->soundMin[n][s]);
            EXPECT_EQ(area->soundMax[n][s], source->soundMax[n][s]);
        }
    }

    ASSERT_EQ(area->libraryCount, source->libraryCount);
    for (int i = 0; i < source->libraryCount; ++i)
        EXPECT_STREQ(area->libraryNames[i], source->libraryNames[i]);
    std::vector<AreaEntry*> read = Entries(*area), written = Entries(*source);
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_STREQ(read[i]->modelFile, written[i]->modelFile);
        EXPECT_STREQ(read[i]->name, written[i]->name);
        EXPECT_EQ(read[i]->library, written[i]->library);
        EXPECT_EQ(read[i]->visual, written[i]->visual);
        for (int p = 0; p < kPropertyLineCount; ++p)
            EXPECT_STREQ(read[i]->props[p], written[i]->props[p]);
    }
    std::vector<AreaInstance*> placed = Instances(*area), original = Instances(*source);
    ASSERT_EQ(placed.size(), original.size());
    EXPECT_EQ(area->instanceCount, source->instanceCount);
    for (size_t i = 0; i < placed.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(placed[i]->entry, original[i]->entry);
        ExpectNear(placed[i]->x, original[i]->x);
        ExpectNear(placed[i]->y, original[i]->y);
        ExpectNear(placed[i]->z, original[i]->z);
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(placed[i]->rotation[q], original[i]->rotation[q]);
        EXPECT_EQ(placed[i]->scale, original[i]->scale);
    }
    EXPECT_EQ(placed.back()->x, 0.13f);
}

// Compares the written text exactly up to the end of [Global.Day] and again from
// [Global.NightWeather] on; the three sections between are left to the round trip test. Apart from
// one entry and one placed object the document holds start values, so changing one of those can
// change the expected text.
TEST(AreaTextMap, TheWriterWritesEachLineInItsFormat)
{
    auto area = std::make_unique<AreaFile>();
    area->Reset(true);
    char library[kAreaTextSize] = "My Trees";
    AreaEntry* entry = area->AddEntry("Objects/oak.tesk", "Old Oak", library);
    entry->visual = 3;
    SetFixedText(entry->props[0], "LIGHT 1 2 3");
    // props[1] is left empty and the writer stops at the first empty line, so the block holds
    // LIGHT 1 2 3 alone.
    SetFixedText(entry->props[2], "never written: it follows an empty line");
    area->AddInstance(0, 1.0f, -2.5f, 3.333f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    std::filesystem::path path = TestFolder() / "out.map";
    ASSERT_TRUE(area->WriteMapText(path.c_str()));
    std::vector<uint8_t> bytes = ReadBytes(path);
    std::string text(bytes.begin(), bytes.end());

    std::string day = "[Global.Day]\nSKY ../Sky/sky1.tga\nFOGSTART 0.50\nFOGCOLOR 0.20 0.70 1.00\nCLOUDALPHA 1.00\n"
                      "AMBIENT 0.80 0.80 0.80\nSUN 1.00 1.00 1.00\nSOUND1 - 0 0\nSOUND2 - 0 0\nSOUND3 - 0 0\n"
                      "SOUND4 - 0 0\nSOUND5 - 0 0\n";
    // The written [Global] section has no VERSION line. Without one, placed objects are read as a
    // position, four rotation numbers and a scale, which is the layout the writer uses.
    std::string expectedStart = "[Global]\nNAME Unnamed\nMAPSIZE 0 0\nTILES ./\nOBJTEXDIR .\n"
                                "CLOUDS ../Sky/clouds.tga\nDETAILTILE 4.00\nHEIGHTSCALE 1.00\n"
                                "START 0.00 0.00 0.00 0.00 0.00 0.00\nCLIP 1000.00\nFPP 15.00\n" +
                                day;
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    std::string expectedEnd = "[Global.NightWeather]\nSKY ../Sky/sky1.tga\nFOGSTART 0.50\nFOGCOLOR 0.80 0.80 1.00\n"
                              "CLOUDALPHA 0.65\nAMBIENT 0.40 0.40 0.60\nSUN 0.80 0.80 1.00\nSOUND1 - 0 0\n"
                              "SOUND2 - 0 0\nSOUND3 - 0 0\nSOUND4 - 0 0\nSOUND5 - 0 0\n"
                              "[Solid.DB]\nObjects/oak.tesk 3 Old_Oak My_Trees {\nLIGHT 1 2 3\n}\n"
                              "[Solid.MAP]\nOld_Oak 1.00 -2.50 3.33 0.00 0.00 0.00 1.00 1.00\n";
    // The subtraction below is unsigned: with a shorter text it would wrap to a huge offset and
    // substr would throw.
    ASSERT_GE(text.size(), expectedEnd.size());
    EXPECT_EQ(text.substr(text.size() - expectedEnd.size()), expectedEnd);
}

// The word after the model file is the visual index if it starts with a digit; otherwise the
// visual is 0 and that word is already the name. The library follows, or is Imported when the
// brace comes straight after the name.
TEST(AreaTextMap, EntryLinesGiveVisualNameAndLibrary)
{
    struct Case
    {
        const char* line;
        int visual;
        const char* name;
        const char* library;
    };
    // In the third case 3 is taken from 3Oaks as the visual, the rest of the word is dropped, and
    // Big and Grove become name and library. In the fourth the brace counts although text follows
    // it. The fifth has no brace but names its library, which is enough; its block still starts on
    // the next line.
    const Case cases[] = {
        {"tree.tesk 2 Pine Forest {", 2, "Pine", "Forest"}, {"tree.tesk Pine {", 0, "Pine", "Imported"},
        {"tree.tesk 3Oaks Big Grove {", 3, "Big", "Grove"}, {"tree.tesk 0 Pine {anything", 0, "Pine", "Imported"},
        {"tree.tesk Pine Forest", 0, "Pine", "Forest"},     {"  tree.tesk\t4  Pine   Forest  {  ", 4, "Pine", "Forest"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        ReadResult r = ReadText(TextMap("", std::string(c.line) + "\nLIGHT 1\n}\n", ""));
        ASSERT_TRUE(r.read) << r.area->LastError().what();
        ASSERT_NE(r.area->entries, nullptr);
        EXPECT_STREQ(r.area->entries->modelFile, "tree.tesk");
        EXPECT_EQ(r.area->entries->visual, c.visual);
        EXPECT_STREQ(r.area->entries->name, c.name);
        EXPECT_STREQ(r.area->libraryNames[r.area->entries->library], c.library);
        EXPECT_STREQ(r.area->entries->props[0], "LIGHT 1");
        EXPECT_EQ(r.area->readCursor, r.area->entries);
    }
}

// Without a VERSION, or with 1.17, a line holds a position, four rotation numbers with w last, and
// a scale that is 1 when left out. In 1.16 and 1.0 it holds a position, three angles in radians
// and a scale, and the read converts the angles to the four numbers.
TEST(AreaTextMap, PlacedObjectLinesFollowTheVersion)
{
    const float h = std::sqrt(0.5f); // sin and cos of a quarter turn's half
    struct Case
    {
        const char* global;
        const char* line;
        float position[3];
        float rotation[4];
        float scale;
    };
    // Older positions move by minus two cells in x and plus one in z. With FPP 10, x 100 becomes
    // 100 - 2 * 10 = 80 and z 200 becomes 200 + 10 = 210, while y stays 5. The last case sets no
    // FPP, so the start value 15 gives -30 and 15. The angles turn about z, y and x in that order,
    // so a quarter turn in the first one shows up in the third rotation number.
    const Case cases[] = {
        {"", "Pine 1 2 3 0 0.6 0 0.8 2.5", {1, 2, 3}, {0, 0.6f, 0, 0.8f}, 2.5f},
        {"", "Pine 1 2 3 0 0.6 0 0.8", {1, 2, 3}, {0, 0.6f, 0, 0.8f}, 1.0f},
        {"VERSION 1.17\n", "Pine 1 2 3 0 0 0 1 3", {1, 2, 3}, {0, 0, 0, 1}, 3.0f},
        // Older maps: Euler angles and a scale, positions shifted by the cell size.
        {"VERSION 1.16\nFPP 10\n", "Pine 100 5 200 0 0 0 2", {80, 5, 210}, {0, 0, 0, 1}, 2.0f},
        {"VERSION 1.16\nFPP 10\n", "Pine 0 0 0 1.5707964 0 0 1", {-20, 0, 10}, {0, 0, h, h}, 1.0f},
        {"VERSION 1.16\nFPP 10\n", "Pine 0 0 0 0 1.5707964 0 1", {-20, 0, 10}, {0, h, 0, h}, 1.0f},
        {"VERSION 1.0\n", "Pine 0 0 0 0 0 1.5707964 1", {-30, 0, 15}, {h, 0, 0, h}, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.global) + c.line);
        ReadResult r = ReadText(TextMap(c.global, "pine.tesk Pine {\n}\n", std::string(c.line) + "\n"));
        ASSERT_TRUE(r.read) << r.area->LastError().what();
        ASSERT_EQ(r.area->instanceCount, 1);
        const AreaInstance* placed = r.area->instances;
        EXPECT_EQ(placed->entry, 0);
        EXPECT_FLOAT_EQ(placed->x, c.position[0]);
        EXPECT_FLOAT_EQ(placed->y, c.position[1]);
        EXPECT_FLOAT_EQ(placed->z, c.position[2]);
        for (int q = 0; q < 4; ++q)
            EXPECT_NEAR(placed->rotation[q], c.rotation[q], 1e-6f) << q;
        EXPECT_EQ(placed->scale, c.scale);
    }
}

// Of two entries with the same name the first is taken. A line that names no entry or has bad
// numbers is skipped and the read goes on, unlike a fault in the library, which ends it.
TEST(AreaTextMap, PlacedObjectsFindTheFirstEntryOfTheirNameAndSkipTheRest)
{
    std::string library = "a.tesk Pine {\n}\nb.tesk Rock {\n}\nc.tesk Pine {\n}\n";
    std::string placed = "Rock 1 1 1 0 0 0 1\n"
                         "Pine 2 2 2 0 0 0 1\n"
                         "Birch 3 3 3 0 0 0 1\n"   // no such entry
                         "Pine 4 4 4 0 0 0\n"      // a number short
                         "Pine 5 5 5 0 0 zero 1\n" // not a number
                         "Pine nan 5 5 0 0 0 1\n"  // not a finite number
                         "pine 6 6 6 0 0 0 1\n"    // names are exact
                         "Pine 7 7 7 0 0 0 1\n";
    ReadResult r = ReadText(TextMap("", library, placed));
    ASSERT_TRUE(r.read) << r.area->LastError().what();
    std::vector<AreaInstance*> list = Instances(*r.area);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->entry, 1);
    EXPECT_EQ(list[0]->x, 1.0f);
    EXPECT_EQ(list[1]->entry, 0);
    EXPECT_EQ(list[1]->x, 2.0f);
    EXPECT_EQ(list[2]->entry, 0);
    EXPECT_EQ(list[2]->x, 7.0f);
}

// NAME and SKY take the rest of the line, while TILES and CLOUDS take a single word. After NAME
// one blank separates the key, and further blanks belong to the name. Number keys are all or
// nothing: START 9 9 9 changes none of the six values, not even the first three.
TEST(AreaTextMap, KeysTakeWordsOrTheRestOfTheLine)
{
    std::string global = "NAME  My  Big Area \n"
                         "TILES Tiles Two/\n"
                         "OBJTEXDIR Tex\n"
                         "CLOUDS ../Sky/c.tga extra\n"
                         "MAPSIZE 32 48\n"
                         "DETAILTILE 2.5\n"
                         "HEIGHTSCALE 0.5\n"
                         "START 1 2 3 4 5 6\n"
                         "CLIP 800\n"
                         "FPP 7.5\n"
                         "CLIP\n"           // a number short: ignored
                         "FPP x\n"          // not a number: ignored
                         "START 9 9 9\n"    // too few: ignored
                         "name lower\n"     // keys have their case
                         "UNKNOWN 1 2 3\n"; // other keys are skipped
    std::string night = "[Global.Night]\n"
                        "SKY ../Sky/night sky.tga\n"
                        "FOGSTART 0.25\n"
                        "FOGCOLOR 0.1 0.2 0.3\n"
                        "CLOUDALPHA 0.4\n"
                        "AMBIENT 0.5 0.6 0.7\n"
                        "SUN 0.7 0.8 0.9\n"
                        "SOUND1 owl.wav 5 50\n"
                        "SOUND2 wind.wav\n"
                        "SOUND3\n"
                        "SOUND4 frog.wav 7\n"
                        "SOUND6 nothing.wav 1 1\n";
    // TextMap does not fit here: its kGlobalSections already has an empty [Global.Night], and
    // since the first of two equal headers counts, the filled one would not be read.
    std::string text = "[Global]\n" + global + "[Global.Day]\n[Global.DawnDusk]\n[Global.DayWeather]\n" +
                       "[Global.NightWeather]\n" + night + "[Solid.DB]\n[Solid.MAP]\n";
    ReadResult r = ReadText(text);
    ASSERT_TRUE(r.read) << r.area->LastError().what();
    const AreaFile& a = *r.area;
    EXPECT_STREQ(a.name, " My  Big Area ");
    EXPECT_STREQ(a.tilesDir, "Tiles");
    EXPECT_STREQ(a.objTexDir, "Tex");
    EXPECT_STREQ(a.cloudsName, "../Sky/c.tga");
    EXPECT_EQ(a.width, 32);
    EXPECT_EQ(a.height, 48);
    EXPECT_EQ(a.detailTile, 2.5f);
    EXPECT_EQ(a.heightScale, 0.5f);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(a.start[i], static_cast<float>(i + 1));
    EXPECT_EQ(a.clip, 800.0f);
    EXPECT_EQ(a.fpp, 7.5f);

    const int s = kSectionNight;
    EXPECT_STREQ(a.skyName[s], "../Sky/night sky.tga");
    EXPECT_EQ(a.fogStart[s], 0.25f);
    EXPECT_EQ(a.fogColor[s][2], 0.3f);
    EXPECT_EQ(a.cloudAlpha[s], 0.4f);
    EXPECT_EQ(a.ambient[s][1], 0.6f);
    EXPECT_EQ(a.sun[s][0], 0.7f);
    EXPECT_STREQ(a.soundName[0][s], "owl.wav");
    EXPECT_EQ(a.soundMin[0][s], 5);
    EXPECT_EQ(a.soundMax[0][s], 50);
    EXPECT_STREQ(a.soundName[1][s], "wind.wav");
    // Numbers missing after a sound name end up 0: SOUND2 has neither, SOUND4 has a minimum of 7
    // and no maximum. SOUND3 without a name leaves the start value, a dash.
    EXPECT_EQ(a.soundMin[1][s], 0);
    EXPECT_STREQ(a.soundName[2][s], "-");
    EXPECT_STREQ(a.soundName[3][s], "frog.wav");
    EXPECT_EQ(a.soundMin[3][s], 7);
    EXPECT_EQ(a.soundMax[3][s], 0);
    // The other sections keep their start values.
    EXPECT_STREQ(a.skyName[kSectionDay], "../Sky/sky1.tga");
    EXPECT_EQ(a.cloudAlpha[kSectionDawnDusk], 0.3f);
}

// The placed objects stand before the library in this text, yet Pine finds its entry: the library
// is read first wherever it stands.
TEST(AreaTextMap, SectionsAreFoundAnywhereAndBodiesEndAtABlankLineOrHeader)
{
    // A blank line ends a body, so the second FOGSTART is not read. So does a line starting with a
    // bracket: [ignored cuts off CLIP 20 although it is no known header. Within an entry's block
    // neither rule holds, and lines belong to the entry until the closing brace.
    std::string text = "[Solid.MAP]\nPine 1 2 3 0 0 0 1\n"
                       "[Global.NightWeather]\n[Global.DayWeather]\n[Global.DawnDusk]\n[Global.Night]\n"
                       "[Global.Day]\nFOGSTART 0.9\n\nFOGSTART 0.1\n"
                       "[Global]\nNAME First\nCLIP 10\n[ignored\nCLIP 20\n"
                       "[Solid.DB]\npine.tesk Pine {\n\nLIGHT 1\n[not a header inside a block]\n}\n"
                       "[Global]\nNAME Second\n";
    ReadResult r = ReadText(text);
    ASSERT_TRUE(r.read) << r.area->LastError().what();
    EXPECT_STREQ(r.area->name, "First") << "the first of two equal headers counts";
    EXPECT_EQ(r.area->clip, 10.0f);
    EXPECT_EQ(r.area->fogStart[kSectionDay], 0.9f);
    ASSERT_NE(r.area->entries, nullptr);
    EXPECT_STREQ(r.area->entries->props[0], "LIGHT 1") << "empty lines in a block are skipped";
    EXPECT_STREQ(r.area->entries->props[1], "[not a header inside a block]");
    EXPECT_EQ(r.area->instanceCount, 1);
}

TEST(AreaTextMap, LinesEndingInCarriageReturnsReadAlike)
{
    // Headers and the closing brace are matched as well as values, so a carriage return left on
    // them would lose a section or leave the block open, not just spoil a name.
    std::string text =
        TextMap("NAME Windows Map\nFPP 20\n", "a.tesk 1 Pine Trees {\nLIGHT 1\n}\n", "Pine 1 2 3 0 0 0 1 2\n");
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ReadResult r = ReadText(crlf);
    ASSERT_TRUE(r.read) << r.area->LastError().what();
    EXPECT_STREQ(r.area->name, "Windows Map");
    EXPECT_EQ(r.area->fpp, 20.0f);
    EXPECT_STREQ(r.area->entries->props[0], "LIGHT 1");
    EXPECT_STREQ(r.area->libraryNames[0], "Trees");
    EXPECT_EQ(r.area->instances->scale, 2.0f);
}

// The read takes [Global], its five subsections, the library and then the placed objects, and
// stops at the first fault. What was stored by then stays in the document, so after a false result
// the document is not to be taken for unchanged.
TEST(AreaTextMap, AFaultEndsTheReadAndKeepsWhatCameBefore)
{
    std::string sevenLines = "a.tesk Pine {\n1\n2\n3\n4\n5\n6\n}\n";
    struct Case
    {
        const char* what;
        std::string text;
        const char* message;
        int entries; // read before the fault
    };
    const std::string global = "NAME Kept\n";
    // An entry is added before its block is read, so a fault inside the block still counts it: b
    // and Pine make 2. A fault in the entry line itself adds nothing. In the block without its
    // end, [Solid.MAP] is taken as a property line and the text runs out before a brace. The
    // version is judged only when the placed objects are due, so the library is already there.
    const Case cases[] = {
        {"a header with a blank after it", "[Global] \nNAME Kept\n" + kGlobalSections + "[Solid.DB]\n[Solid.MAP]\n",
         "no [Global] section", 0},
        {"a header in lower case", TextMap(global, "", "").replace(0, 8, "[global]"), "no [Global] section", 0},
        {"no placed objects", "[Global]\nNAME Kept\n" + kGlobalSections + "[Solid.DB]\na.tesk A {\n}\n",
         "no [Solid.MAP] section", 1},
        {"no library", "[Global]\nNAME Kept\n[Global.Day]\n", "no [Global.Night] section", 0},
        {"six property lines", TextMap(global, "b.tesk B {\n}\n" + sevenLines, ""),
         "entry Pine has more than 5 property lines", 2},
        {"a block without its end", TextMap(global, "a.tesk Pine {\nLIGHT 1\n", ""), "entry Pine has no closing '}'",
         1},
        {"an entry line without a library", TextMap(global, "a.tesk 2 Pine\n}\n", ""),
         "the entry line \"a.tesk 2 Pine\" ends before its name or library", 0},
        {"an entry line without a name", TextMap(global, "a.tesk 2\n}\n", ""), "ends before its name", 0},
        {"placed objects of a newer version",
         TextMap(global + "VERSION 1.18\n", "a.tesk A {\n}\n", "A 1 2 3 0 0 0 1\n"),
         "placed objects of version 1.18 cannot be read", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ReadResult r = ReadText(c.text);
        EXPECT_FALSE(r.read);
        EXPECT_NE(std::string(r.area->LastError().what()).find(c.message), std::string::npos)
            << r.area->LastError().what();
        EXPECT_EQ(static_cast<int>(Entries(*r.area).size()), c.entries);
        EXPECT_EQ(r.area->instanceCount, 0);
        // This is a starts-with test. It leaves out the two cases whose [Global] header is not
        // recognised, where NAME is not read.
        if (c.text.rfind("[Global]\n", 0) == 0)
        {
            EXPECT_STREQ(r.area->name, "Kept");
        }
    }
}

// Reset(false) leaves the 32 by 32 maps in place with a size of 0 by 0, so the next text has to
// bring the size that fits them. A refused size is not stored, and the maps are left alone.
TEST(AreaTextMap, ASizeThatDisagreesWithTheKeptMapsIsRefused)
{
    std::filesystem::path path = TestFolder() / "area.map";
    auto area = std::make_unique<AreaFile>();
    FillMaps(*area, 32, 32);
    area->Reset(false);

    WriteText(path, TextMap("MAPSIZE 64 64\n", "", ""));
    EXPECT_FALSE(area->ReadMapText(path.c_str()));
    EXPECT_NE(std::string(area->LastError().what()).find("MAPSIZE 64 64 does not match the area's maps"),
              std::string::npos);
    EXPECT_EQ(area->width, 0);
    EXPECT_EQ(area->heightMap.size(), 32u * 32 * 3);

    area->Reset(false);
    WriteText(path, TextMap("MAPSIZE 32 32\n", "", ""));
    EXPECT_TRUE(area->ReadMapText(path.c_str())) << area->LastError().what();
    EXPECT_TRUE(area->MapsMatchSize());
}

// The loop includes the limit itself, so 129 entries name 129 libraries. Item0 to Item127 fill the
// 128 places and Item128 is refused. Unlike an entry with a fault in its block, it is not added to
// the list.
TEST(AreaTextMap, ALibraryBeyondItsLimitEndsTheRead)
{
    std::string library;
    for (int i = 0; i <= kAreaLibraryMax; ++i)
        library += "m.tesk Item" + std::to_string(i) + " Group" + std::to_string(i) + " {\n}\n";
    ReadResult r = ReadText(TextMap("", library, ""));
    EXPECT_FALSE(r.read);
    EXPECT_NE(std::string(r.area->LastError().what()).find("entry Item128 needs more than 128 library names"),
              std::string::npos)
        << r.area->LastError().what();
    EXPECT_EQ(r.area->libraryCount, kAreaLibraryMax);
    EXPECT_EQ(Entries(*r.area).size(), static_cast<size_t>(kAreaLibraryMax));
}

// A failed open leaves fileName at its start value. The create fails because the parent folder is
// missing, which the writer does not make; only the start of that message is compared.
TEST(AreaTextMap, FilesThatCannotBeOpenedOrCreatedAreReported)
{
    std::filesystem::path folder = TestFolder();
    auto area = std::make_unique<AreaFile>();
    std::string missing = (folder / "none.map").string();
    EXPECT_FALSE(area->ReadMapText(missing.c_str()));
    EXPECT_EQ(std::string(area->LastError().what()), "Can't open " + missing + ": No such file or directory");
    EXPECT_STREQ(area->fileName, "area.mpb");

    std::string unwritable = (folder / "no folder" / "out.map").string();
    EXPECT_FALSE(area->WriteMapText(unwritable.c_str()));
    EXPECT_EQ(std::string(area->LastError().what()).rfind("Can't create " + unwritable, 0), 0u);
}
