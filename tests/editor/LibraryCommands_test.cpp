// The Object page's library and the File menu's import and export, on the demo session.
#include "EditorDemoSession.h"
#include "editor/Addpropunit.h"
#include "editor/Libraryunit.h"
#include "editor/Mapunit.h"
#include "editor/ObjectLibrary.h"
#include "editor/Viewunit.h"

#include "DemoArea2.h"
#include "driver/TextureFormat.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "props/qTerrainObject.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainDB.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Tests drive the main form's handlers directly. Answers are set beforehand through chosenFile,
// replaceAnswer and OnDialogs, and what the editor said or asked is then read from shown and
// asked.
class LibraryCommandsTest : public EditorDemoTest
{
public:
    // Made anew over the current document on each call, so no test keeps one across a command that
    // changes the library.
    static ObjectLibrary Library() { return ObjectLibrary(ViewForm->mapDocument); }
    static void ChooseGroup(const char* name)
    {
        // A name that is not in the list gives index -1, which leaves no group selected.
        MainForm->ComboBox1->setCurrentIndex(MainForm->ComboBox1->findText(name));
        // The handler is called directly, so the list is refilled without relying on a signal from
        // the change made in code.
        MainForm->ComboBox1Change();
    }
    //! A picture read back through the device: format, size and its rows tightly packed.
    struct Picture
    {
        // These values remain when the picture does not load, so a failed load can't match an
        // expected format or size.
        int32_t format = -1, width = 0, height = 0;
        std::vector<uint8_t> bytes;
    };
    static Picture Load(const std::string& path)
    {
        Picture picture;
        qBitmap* bitmap = nullptr;
        ViewForm->device->CreateBitmap(&bitmap);
        if (bitmap->Load(path.c_str(), 0, 0) >= 0)
        {
            picture.format = bitmap->GetFormat();
            picture.width = bitmap->GetWidth();
            picture.height = bitmap->GetHeight();
            // The pitch may be wider than the pixels of a row, so rows are copied one by one
            // without the padding. The bytes can then be compared directly with a map array.
            const size_t row = size_t(picture.width) * size_t(bitmap->GetBytesPerPixel());
            const auto* pixels = static_cast<const uint8_t*>(bitmap->Lock(2));
            for (int32_t y = 0; y < picture.height; ++y)
                picture.bytes.insert(picture.bytes.end(), pixels + y * bitmap->GetPitch(),
                                     pixels + y * bitmap->GetPitch() + row);
            bitmap->Unlock();
        }
        // Released whether or not the load succeeded; the picture holds its own copy of the
        // pixels.
        bitmap->Release();
        return picture;
    }
};

TEST_F(LibraryCommandsTest, GroupsListTheirTypesAndARightClickPopsTheMenu)
{
    OpenDemoArea();
    ChooseGroup("Trees");
    std::vector<std::string> listed;
    for (int i = 0; i < MainForm->ListBox1->count(); ++i)
        listed.push_back(MainForm->ListBox1->item(i)->text().toStdString());
    // Compares order as well as content, because the commands turn a row number into a type
    // through the same group.
    EXPECT_EQ(listed, Library().TypeNames(MainForm->ComboBox1->currentIndex()));
    ASSERT_GE(listed.size(), 3u);
    EXPECT_EQ(listed.front(), "PineTall");
    // Choosing a group also selects the first type in it.
    EXPECT_EQ(MainForm->selectedType, Library().TypeOfItem(MainForm->ComboBox1->currentIndex(), 0));
    EXPECT_NE(MainForm->selectedVisual, nullptr);

    // The rectangle is in viewport coordinates, which is why the click goes to the viewport and
    // not to the list itself.
    const QRect third = MainForm->ListBox1->visualItemRect(MainForm->ListBox1->item(2));
    QTest::mouseClick(MainForm->ListBox1->viewport(), Qt::RightButton, {}, third.center());
    EXPECT_EQ(MainForm->ListBox1->currentRow(), 2);
    EXPECT_EQ(MainForm->selectedType, Library().TypeOfItem(MainForm->ComboBox1->currentIndex(), 2));
    // The menu appears through the event loop, so the test waits for it instead of checking at
    // once.
    ASSERT_TRUE(QTest::qWaitFor([] { return MainForm->PopupMenu1->isVisible(); }, 5000));
    std::vector<std::string> items;
    for (QAction* action : MainForm->PopupMenu1->actions())
        items.push_back(action->text().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"Edit Properties", "Information", "Move To Group...", "Remove From Map",
                                               "Reset Heights", "Rename", "Replace", "Reset Rotations", "Reset Scales",
                                               "Trim Object", "Delete"}));
    MainForm->PopupMenu1->close();

    // Below the last item nothing is selected, and the commands do nothing.
    ASSERT_TRUE(QTest::qWaitFor([] { return !MainForm->PopupMenu1->isVisible(); }, 5000));
    ChooseGroup("Collision");
    // With a single item, the click two pixels above the bottom edge is sure to land on empty
    // space.
    ASSERT_EQ(MainForm->ListBox1->count(), 1);
    QTest::mouseClick(MainForm->ListBox1->viewport(), Qt::RightButton, {},
                      QPoint(5, MainForm->ListBox1->viewport()->height() - 2));
    ASSERT_EQ(MainForm->selectedType, -1);
    MainForm->PopupMenu1->close();
    MainForm->Information1Click();
    MainForm->Delete1Click();
    // Delete would ask before removing a type, so an empty list shows that it stopped earlier, for
    // want of a selection.
    EXPECT_TRUE(asked.empty());
}

TEST_F(LibraryCommandsTest, ImportObjectAsksForAFreeNameAndKeepsTheNewType)
{
    OpenDemoArea(true);
    ChooseGroup("Rocks");
    const int32_t types = Library().EntryCount();
    chosenFile = "Objects/Trees/Birch.tesk";

    // A name in use, and Cancel at the prompt: nothing added.
    std::string prefilled, caption;
    // The actions write into local variables by reference; this works because both dialogs run
    // inside Button16Click, before it returns.
    OnDialogs({[](QDialog* library) { library->accept(); },
               [&](QDialog* prompt)
               {
                   prefilled = AddPropForm->Edit1->text().toStdString();
                   caption = prompt->windowTitle().toStdString();
                   prompt->reject();
               }});
    MainForm->Button16Click();
    EXPECT_EQ(shown,
              std::vector<std::string>{"Name in use: Object name in use, rename it or press cancel to abort import"});
    // The prompt starts with the name taken from the model file, which is the one already in use.
    EXPECT_EQ(prefilled, "Birch");
    EXPECT_EQ(caption, "Object Name");
    // The form carries the caption "Object Name" only during the prompt and has its usual title
    // back afterwards, even after Cancel.
    EXPECT_EQ(AddPropForm->windowTitle(), "Property Edit");
    EXPECT_EQ(Library().EntryCount(), types);

    // A new name in a new group typed into the Library box: added, the shown group kept.
    shown.clear();
    OnDialogs({[](QDialog* library)
               {
                   LibraryForm->ComboBox1->setEditText("Imports");
                   library->accept();
               },
               [](QDialog* prompt)
               {
                   AddPropForm->Edit1->setText("BirchCopy");
                   prompt->accept();
               }});
    MainForm->Button16Click();
    // The file still suggests the name in use, so the message comes up once more before the new
    // name is entered.
    EXPECT_EQ(shown.size(), 1u);
    ASSERT_EQ(Library().EntryCount(), types + 1);
    // New types are added at the end, so the old count is the index of the new one.
    const AreaEntry* added = Library().Entry(types);
    EXPECT_EQ(FixedText(added->name), "BirchCopy");
    EXPECT_EQ(FixedText(added->modelFile), "..\\Objects/Trees/Birch.tesk");
    EXPECT_EQ(FixedText(ViewForm->mapDocument.libraryNames[added->library]), "Imports");
    // The terrain keeps a library of its own beside the document's, and both must grow together
    // because objects refer to types by index.
    EXPECT_EQ(ViewForm->terrain->libraryCount, types + 1);
    EXPECT_EQ(MainForm->ComboBox1->currentText(), "Rocks");

    SaveMapAs("maps/imported.mpb");
    chosenFile = "maps/imported.mpb";
    MainForm->FileOpen();
    ASSERT_EQ(Library().EntryCount(), types + 1);
    EXPECT_EQ(FixedText(Library().Entry(types)->name), "BirchCopy");
    // The type came back with its model loaded and not just as a name in the document.
    EXPECT_NE(ViewForm->terrain->library[types]->GetPart(), nullptr);
}

TEST_F(LibraryCommandsTest, AModelThatDoesNotLoadLeavesTheLibraryAsItWas)
{
    OpenDemoArea();
    const int32_t types = Library().EntryCount(), groups = ViewForm->mapDocument.libraryCount;
    chosenFile = "Objects/Trees/Walker.qmf";
    // Only the group dialog is answered: the import fails before it asks for a name.
    OnDialogs({[](QDialog* library)
               {
                   LibraryForm->ComboBox1->setEditText("Morphs");
                   library->accept();
               }});
    MainForm->Button16Click();
    EXPECT_EQ(shown,
              std::vector<std::string>{"Error Importing Object: Unrecognized file type: ..\\Objects/Trees/Walker.qmf"});
    EXPECT_EQ(Library().EntryCount(), types);
    EXPECT_EQ(ViewForm->terrain->libraryCount, types);
    // The group "Morphs" was typed into the dialog, but a failed import must not leave it behind.
    EXPECT_EQ(ViewForm->mapDocument.libraryCount, groups);
    EXPECT_FALSE(EditorDemoSession::editor->Terminated());
}

TEST_F(LibraryCommandsTest, DeletingATypeRemovesItsObjectsAndRenumbersTheRest)
{
    OpenDemoArea();
    ChooseGroup("Rocks");
    const int32_t type = MainForm->selectedType;
    ASSERT_GE(type, 0);
    const int32_t types = Library().EntryCount();
    // The type after the deleted one has to move down into its place, so its name and number of
    // objects are noted first.
    const std::string later(FixedText(Library().Entry(type + 1)->name));
    int ofType = 0, total = ObjectCount(), ofLater = 0;
    for (qTerrainObject* object = ViewForm->terrain->objects; object; object = object->next)
    {
        ofType += object->instance->entry == type;
        ofLater += object->instance->entry == type + 1;
    }
    ASSERT_GT(ofType, 0);

    // Answering no must leave all objects in place.
    replaceAnswer = false;
    MainForm->Delete1Click();
    EXPECT_EQ(asked, std::vector<std::string>{
                         "This will delete all objects of this type placed on the map as well.  Continue?"});
    EXPECT_EQ(ObjectCount(), total);

    replaceAnswer = true;
    MainForm->Delete1Click();
    EXPECT_EQ(ObjectCount(), total - ofType);
    EXPECT_EQ(Library().EntryCount(), types - 1);
    EXPECT_EQ(ViewForm->terrain->libraryCount, types - 1);
    // Entries after the deleted one move down by one, so the next type now stands at the same
    // index.
    EXPECT_EQ(FixedText(Library().Entry(type)->name), later);
    int nowAtType = 0;
    for (qTerrainObject* object = ViewForm->terrain->objects; object; object = object->next)
    {
        // With one type fewer, the highest valid index is types - 2; an object still holding the
        // old last index would point past the end.
        EXPECT_LT(object->instance->entry, types - 1);
        nowAtType += object->instance->entry == type;
    }
    // The objects have to follow their type: if type 4 is deleted, those that referred to 5 must
    // now refer to 4.
    EXPECT_EQ(nowAtType, ofLater);
    EXPECT_EQ(MainForm->selectedType, Library().TypeOfItem(MainForm->ComboBox1->currentIndex(), 0));
    // A type and its objects are gone by now, which the tests that follow should not inherit.
    OpenDemoArea(true);
}

TEST_F(LibraryCommandsTest, MapImagesGoOutAndComeBackAsTgaPictures)
{
    OpenDemoArea();
    AreaFile& document = ViewForm->mapDocument;
    replaceAnswer = true;
    fs::create_directories("pictures");

    // Given without an extension; the export adds ".TGA" itself.
    chosenFile = "pictures/map";
    MainForm->ExportTerrain1Click();
    ASSERT_TRUE(fs::exists("pictures/map.TGA"));
    Picture heights = Load("pictures/map.TGA");
    EXPECT_EQ(heights.format, kFormatRGB24);
    EXPECT_EQ(heights.width, 256);
    EXPECT_EQ(heights.height, 256);
    // The picture must hold the height map byte for byte: 256 x 256 pixels of 3 bytes, or 196608
    // bytes.
    EXPECT_EQ(heights.bytes, document.heightMap);

    chosenFile = "pictures/water.tga";
    MainForm->WaterTGA1Click();
    Picture water = Load("pictures/water.tga");
    EXPECT_EQ(water.format, kFormatXRGB1555);
    EXPECT_EQ(water.width, 16);
    EXPECT_EQ(water.height, 16);

    chosenFile = "pictures/tiles.tga";
    MainForm->TileTGA1Click();
    const std::vector<uint16_t> tiles = document.colorMap;
    // Cleared so that the tiles compared below can only have come from the picture.
    std::fill(document.colorMap.begin(), document.colorMap.end(), uint16_t{0});
    MainForm->TileTGA2Click();
    EXPECT_EQ(document.colorMap, tiles);
    EXPECT_EQ(shown, std::vector<std::string>{});

    // A 16 x 16 picture is a water map, not a terrain.
    const std::vector<uint8_t> heightsBefore = document.heightMap;
    chosenFile = "pictures/water.tga";
    MainForm->Import1Click();
    // This picture has the wrong size as well, so the message shows that the depth is checked
    // first.
    EXPECT_EQ(shown, std::vector<std::string>{"Error: TGA must be 24bit"});
    shown.clear();
    chosenFile = "pictures/map.TGA";
    MainForm->TileTGA2Click();
    EXPECT_EQ(shown, std::vector<std::string>{"Error: TGA must be 16bit"});
    shown.clear();
    MainForm->WaterTGA2Click();
    EXPECT_EQ(shown, std::vector<std::string>{"Error: TGA must be 16bit"});
    shown.clear();
    // The same 24-bit picture that the tile and water imports refused is accepted here, since it
    // has the map's depth and size.
    MainForm->Import1Click();
    EXPECT_EQ(shown, std::vector<std::string>{});
    chosenFile = "pictures/small.tga";
    {
        qBitmap* small = nullptr;
        ViewForm->device->CreateBitmap(&small);
        // Has the right depth but is only 16 x 16, so it gets past the depth check and reaches the
        // one for size.
        ASSERT_GE(small->Create("small", 16, 16, kFormatRGB24, 0), 0);
        ASSERT_GE(small->SaveTGA("pictures/small.tga"), 0);
        small->Release();
    }
    MainForm->Import1Click();
    EXPECT_EQ(shown, std::vector<std::string>{"Error: TGA must have same dimensions as current map (256x256)"});
    // The refused pictures changed nothing, and the one accepted import wrote back the heights
    // that had been exported.
    EXPECT_EQ(document.heightMap, heightsBefore);
    shown.clear();
    chosenFile = "pictures/missing.tga";
    MainForm->Import1Click();
    ASSERT_EQ(shown.size(), 1u);
    // Only the start is compared; the rest of the message is left open.
    EXPECT_EQ(shown[0].rfind("Error: ", 0), 0u);

    // Only TGA is written: a BMP name writes nothing and says so.
    shown.clear();
    chosenFile = "pictures/map.bmp";
    MainForm->ExportTerrain1Click();
    EXPECT_FALSE(fs::exists("pictures/map.bmp"));
    EXPECT_EQ(shown, std::vector<std::string>{
                         "Error: Map images are exported as TGA only: nothing was written to pictures/map.bmp"});
}

TEST_F(LibraryCommandsTest, TheTextMapBringsBackTheSameMapAndObjects)
{
    OpenDemoArea();
    AreaFile& document = ViewForm->mapDocument;
    const std::vector<uint8_t> heights = document.heightMap;
    const std::vector<uint16_t> tiles = document.colorMap;
    struct Placed
    {
        std::string name;
        float x, z;
    };
    // Reads the document's list afresh on each call, once before the export and once after the
    // import. Types are taken by name, so the comparison does not depend on how the library is
    // numbered.
    auto objects = [&]
    {
        std::vector<Placed> list;
        for (const AreaInstance* instance = document.instances; instance; instance = instance->next)
            list.push_back({std::string(FixedText(Library().Entry(instance->entry)->name)), instance->x, instance->z});
        return list;
    };
    const std::vector<Placed> placed = objects();
    replaceAnswer = true;
    chosenFile = "maps/valley.map";
    MainForm->MAP1Click();
    ASSERT_TRUE(fs::exists("maps/valley.map"));

    // The current map gets another name before the text is read in, so the import does not work on
    // the demo area's own file.
    SaveMapAs("maps/fromtext.mpb");
    chosenFile = "maps/valley.map";
    MainForm->q1Click();
    EXPECT_EQ(shown, std::vector<std::string>{});
    EXPECT_EQ(document.heightMap, heights);
    EXPECT_EQ(document.colorMap, tiles);
    // The text map keeps positions to a hundredth.
    const std::vector<Placed> again = objects();
    // Must hold before the loop, which uses one index for both lists; it also means that the order
    // of the objects is kept.
    ASSERT_EQ(again.size(), placed.size());
    for (size_t k = 0; k < placed.size(); ++k)
    {
        EXPECT_EQ(again[k].name, placed[k].name) << k;
        // Rounding to a hundredth moves a value by at most 0.005; the remaining 0.001 allows for
        // float error.
        EXPECT_NEAR(again[k].x, placed[k].x, 0.006f) << k;
        EXPECT_NEAR(again[k].z, placed[k].z, 0.006f) << k;
    }
    // ObjectCount must agree with the number of instances in the document's list.
    EXPECT_EQ(ObjectCount(), static_cast<int>(placed.size()));
    OpenDemoArea(true);
}

TEST_F(LibraryCommandsTest, AnotherMapsLibraryAndObjectsJoinOnce)
{
    OpenDemoArea(true);
    const int32_t types = Library().EntryCount();
    const int objects = ObjectCount();
    chosenFile = "Area2/area.mpb";

    // The library goes first, so the type found only in the other map is there when its objects
    // are merged.
    MainForm->ImportDBFromMap1Click();
    EXPECT_EQ(shown, std::vector<std::string>{});
    // Just one type is added: those that both maps have are not taken in a second time.
    ASSERT_EQ(Library().EntryCount(), types + 1);
    EXPECT_EQ(FixedText(Library().Entry(types)->name), DemoLayout::kArea2OwnType);
    EXPECT_EQ(FixedText(Library().Entry(types)->modelFile), "../Objects/Rocks/RockMedium.tesk");
    ASSERT_EQ(ViewForm->terrain->libraryCount, types + 1);
    EXPECT_NE(ViewForm->terrain->library[types]->GetPart(), nullptr);
    EXPECT_GE(MainForm->ComboBox1->findText("Meadow"), 0);

    MainForm->MergeObjects1Click();
    EXPECT_EQ(shown, std::vector<std::string>{"Done: Added " + std::to_string(DemoLayout::kArea2NewPlaces) +
                                              " objects to current map"});
    // Only the places that are new to this map are added, and the count in the message has to
    // match the objects really there.
    EXPECT_EQ(ObjectCount(), objects + DemoLayout::kArea2NewPlaces);
    shown.clear();
    // Merging the same map again finds all its objects in place and adds none.
    MainForm->MergeObjects1Click();
    EXPECT_EQ(shown, std::vector<std::string>{"Done: Added 0 objects to current map"});

    shown.clear();
    // A map that can't be loaded gives an error message instead of a count.
    chosenFile = "Area2/missing.mpb";
    MainForm->MergeObjects1Click();
    EXPECT_EQ(shown, std::vector<std::string>{"Error: Error loading mpb"});
    shown.clear();
    OpenDemoArea(true);
}
} // namespace
