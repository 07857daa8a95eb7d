// The object library, the detail-object table and the patch visibility table.
#include "AreaFixture.h"

#include "core/TeskError.h"
#include "model/qOctMesh.h"
#include "model/qVisual.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrainDB.h"
#include "terrain/qTerrainPatch.h"
#include "terrain/qTerrainSky.h"
#include "tools/model/ModelShapes.h"
#include "tools/octree/OctreeWriter.h"

#include <fstream>
#include <string>
#include <vector>

namespace
{
//! A file of two visuals: a small box (visual 1) and a tall one (visual 0, the file's last).
ModelFile TwoBoxFile()
{
    // The heights 40 and 2 are far apart so that the top of a mesh tells which visual an entry
    // got: at a tenth of the size they become 4.0 and 0.2.
    ModelFile file;
    file.visuals.push_back(BoxModel("Small", Vector3(2, 2, 2), ModelMaterial{}));
    file.visuals.push_back(BoxModel("Tall", Vector3(2, 40, 2), ModelMaterial{}));
    return file;
}

// Walks the document's linked list from its head and copies each name, so the result holds the
// entries in document order and stays valid when an entry is deleted later. An empty list gives an
// empty vector.
std::vector<std::string> DocumentModels(const AreaFile& area)
{
    std::vector<std::string> names;
    for (const AreaEntry* entry = area.entries; entry != nullptr; entry = entry->next)
        names.emplace_back(FixedText(entry->name));
    return names;
}
} // namespace

// Loads three entries that name one file, two of them asking for the same visual number, and
// compares pointers to see what is shared. `shared` is 0 on the entry that comes first and 1 on
// the one that reuses its visual.
TEST_F(AreaFixture, EntriesOfOneModelFileShareItsVisualAndEachPartIsScaledOnce)
{
    WriteModel("boxes.tesk", TwoBoxFile());
    AddEntry("boxes.tesk", 0);
    // The upper-case name must still match the file loaded for the entry before it; names are
    // compared without regard to case.
    AddEntry("BOXES.TESK", 1);
    AddEntry("boxes.tesk", 0);
    Load();
    ASSERT_EQ(terrain->libraryCount, 3);
    qTerrainDB** library = terrain->library;
    EXPECT_EQ(library[0]->shared, 0);
    EXPECT_EQ(library[1]->shared, 1);
    EXPECT_EQ(library[1]->visual, library[0]->visual);
    // Entries 0 and 2 both ask for part 0 and get the same part. Scaling it once for each entry
    // would shrink the tall box twice, from 40 to 4 to 0.4, and the 4.0 expected below would fail.
    EXPECT_EQ(library[2]->GetPart(), library[0]->GetPart());
    // Both parts in world units: a tenth of the model's size, merged.
    for (int k : {0, 1})
    {
        const qMesh* mesh = library[k]->GetPart()->mesh;
        EXPECT_EQ(mesh->meshKind, qMesh::kMergedMesh) << k;
        EXPECT_NEAR(mesh->bounds.max.y, k == 0 ? 4.0f : 0.2f, 1e-5f) << k;
    }
}

#if !defined(TESK_BUILD_GAME)
// Deletes the entry that comes first among the sharers, then the last one, and checks the library
// and the document's list after each step, since both must lose the same entry.
TEST_F(AreaFixture, DeletingAnEntryHandsItsVisualToTheNextSharerAndRemovesExactlyThatEntry)
{
    WriteModel("boxes.tesk", TwoBoxFile());
    AddEntry("boxes.tesk", 0);
    // All three entries name the same file, so the names "second" and "third" are what tells them
    // apart in the document once one is gone.
    SetFixedText(AddEntry("boxes.tesk", 1)->name, "second");
    SetFixedText(AddEntry("boxes.tesk", 0)->name, "third");
    Load();
    // Kept from before the deletion, because slot 0 holds another entry afterwards and the test
    // must know that the visual itself survived.
    qVisual* visual = terrain->library[0]->visual;

    terrain->DeleteLibraryEntry(0);
    ASSERT_EQ(terrain->libraryCount, 2);
    // The entries move down one slot: the old entry 1 is now entry 0 and takes over the visual
    // with `shared` 0, while the one behind it still shares.
    EXPECT_EQ(terrain->library[0]->shared, 0);
    EXPECT_EQ(terrain->library[0]->visual, visual);
    EXPECT_EQ(terrain->library[1]->shared, 1);
    // The new entry 0 kept its own part, visual 1 with its top at 0.2, and did not inherit the
    // tall part of the deleted entry.
    EXPECT_NEAR(terrain->library[0]->GetPart()->mesh->bounds.max.y, 0.2f, 1e-5f);
    EXPECT_EQ(DocumentModels(area), (std::vector<std::string>{"second", "third"}));

    // The third names the same file as the second: the document must lose the third.
    terrain->DeleteLibraryEntry(1);
    EXPECT_EQ(DocumentModels(area), std::vector<std::string>{"second"});
    EXPECT_EQ(terrain->library[0]->entry, area.entries);
    // The deleted entry was the tail of the list, so `lastEntry` has to move back to the survivor,
    // which is now both head and tail.
    EXPECT_EQ(area.lastEntry, area.entries);
}
#endif

// Fills the library to its limit with imports after a load of two entries, then checks that one
// more is refused without changing the count or the current folder.
TEST_F(AreaFixture, TheLibraryHoldsAThousandImportsBeyondTheArea)
{
    WriteModel("box.tesk", BoxFile());
    AddEntry("box.tesk");
    AddEntry("box.tesk");
    Load();
    char library[kAreaTextSize] = "Props";
    AreaEntry* extra = area.AddEntry("box.tesk", "extra", library);
    // ImportObject returns the slot of the new object. Slots 0 and 1 belong to the area, so the
    // first import gets 2 and the last gets kLibraryReserve + 1.
    for (int k = 0; k < qTerrain::kLibraryReserve; ++k)
        EXPECT_EQ(terrain->ImportObject(extra, false), 2 + k);
    // The exception is caught by hand to compare its exact text; ADD_FAILURE reports the case
    // where nothing is thrown.
    try
    {
        terrain->ImportObject(extra, false);
        ADD_FAILURE() << "import beyond the library";
    }
    catch (const TeskError& error)
    {
        EXPECT_STREQ(error.what(), "Can't import any more objects this session");
    }
    EXPECT_EQ(terrain->libraryCount, 2 + qTerrain::kLibraryReserve);
    // The current folder belongs to the whole process, so an import that left it changed would
    // break relative paths in whatever runs next.
    EXPECT_EQ(std::filesystem::current_path(), root);
}

// The area has no entries of its own, so the count must stay 0 after each failure. The test writes
// none of the three models, which have three different file extensions.
TEST_F(AreaFixture, AFailedImportLeavesTheLibraryAndTheFolderAsTheyWere)
{
    Load();
    char library[kAreaTextSize] = "Props";
    for (const char* model : {"gone.tesk", "house.oct", "tree.3ds"})
    {
        AreaEntry* entry = area.AddEntry(model, model, library);
        EXPECT_THROW(terrain->ImportObject(entry, false), TeskError) << model;
        EXPECT_EQ(terrain->libraryCount, 0);
        EXPECT_EQ(std::filesystem::current_path(), root);
    }
}

TEST_F(AreaFixture, OctreeObjectsGetTheirOwnPartWithAnOctree)
{
    OctFile house;
    house.materials.push_back("stone");
    house.lightmaps.push_back(OctWriterLightmap::Solid(0x808080));
    house.AddQuad(Vector3(-2, 0, 0), Vector3(-2, 3, 0), Vector3(2, 3, 0), 0, 0);
    // Without the file on disk the later checks would fail for the wrong reason, so a failed save
    // ends the test here.
    ASSERT_TRUE(house.Save((root / "area" / "house.oct").string()));
    AddPicture("stone.tga", 16, 16, kFormatRGB24);
    AddEntry("house.oct");
    area.AddInstance(0, 0, 0, 0, 0, 0, 0, 1, 1);
    Load();
    const qVisual* part = terrain->library[0]->GetPart();
    ASSERT_NE(part, nullptr);
    // The cast gives null for a mesh of another kind; the assertion after it must come before
    // `root` is read.
    auto* mesh = dynamic_cast<qOctMesh*>(part->mesh);
    ASSERT_NE(mesh, nullptr);
    EXPECT_NE(mesh->root, nullptr);
    EXPECT_NE(terrain->objects, nullptr);
}

// Feeds the parser two good groups and eight that it must skip. After the radius on the first
// line, a group is four lines: first tile, last tile, density with optional smallest and largest
// scale, and library name. Line ends may be CR LF or LF alone, and library names match in any
// case.
TEST_F(AreaFixture, DetailFileFillsTheTilesOfGoodGroupsAndLogsTheRest)
{
    WriteTiles(8);
    WriteModel("box.tesk", BoxFile());
    // The ten Grass entries take library slots 0 to 9, so the Rocks entry lands in slot 10. Ten
    // are also enough to fill a tile's object list up to kMaxObjects.
    for (int k = 0; k < 10; ++k)
        AddEntry("box.tesk", 0, "Grass");
    AddEntry("box.tesk", 0, "Rocks");
    char empty[kAreaTextSize] = "Empty";
    // Adds the library name alone, with no entry using it, which AddEntry could not produce.
    SetFixedText(area.libraryNames[area.libraryCount++], FixedText(empty));
    WriteAreaFile("tiles/DetailObj.def", "35.5\r\n"
                                         "1\r\n2\r\n3 0.5 2\r\nGRASS\r\n" // good: tiles 1, 2
                                         "6\n6\n1.5\nrocks\n"             // good: tile 6, default scales
                                         "4\n4\n0\nGrass\n"               // density 0
                                         "5\n3\n2\nGrass\n"               // range 5 to 3 sets nothing
                                         "-1\n2\n2\nGrass\n"              // start below 0
                                         "0\n8\n2\nGrass\n"               // end beyond the tiles
                                         "0\n0\n2\nTrees\n"               // no such group
                                         "7\n7\n2\nEmpty\n"               // a group without entries
                                         "0\n0\n\nGrass\n"                // no density: skipped silently
                                         "0\n0\n2\n");                    // cut short
    Load();
    EXPECT_EQ(terrain->detailOn, 1);
    EXPECT_EQ(terrain->detailRadius, 35.5f);
    // A reference and not a copy: the checks after the deletion at the end must see the terrain's
    // own table change.
    const std::vector<DetailRecord>& table = terrain->detailTable;
    ASSERT_EQ(table.size(), 8u);
    for (int tile : {1, 2})
    {
        EXPECT_EQ(table[tile].density, 3.0f);
        EXPECT_EQ(table[tile].minScale, 0.5f);
        EXPECT_EQ(table[tile].maxScale, 2.0f);
        EXPECT_EQ(table[tile].objectCount, DetailRecord::kMaxObjects);
        // The list holds pointers to library entries in library order, so object 7 is library slot
        // 7.
        EXPECT_EQ(table[tile].objects[7], terrain->library[7]);
    }
    EXPECT_EQ(table[6].density, 1.5f);
    // The line "1.5" gives only a density, so the scales fall back to 0.9 and 1.1.
    EXPECT_EQ(table[6].minScale, 0.9f);
    EXPECT_EQ(table[6].maxScale, 1.1f);
    ASSERT_EQ(table[6].objectCount, 1);
    EXPECT_EQ(table[6].objects[0], terrain->library[10]);
    for (int tile : {0, 3, 4, 5, 7})
        EXPECT_EQ(table[tile].density, 0.0f) << tile;
    // Four groups are logged, in file order. The reversed range, the library without entries, the
    // missing density and the cut-short group leave no line. An end of 8 is refused because eight
    // tiles are numbered 0 to 7.
    EXPECT_EQ(device.debugLines,
              (std::vector<std::string>{"DetailObj.def: Can't have density of zero",
                                        "DetailObj.def: Tile start less than zero or higher than max tiles",
                                        "DetailObj.def: Tile end less than zero or higher than max tiles",
                                        "DetailObj.def: Can't find library Trees"}));
    ASSERT_NE(terrain->detailMaterial, nullptr);
    EXPECT_EQ(terrain->detailMaterial->lighting, 0);
    EXPECT_EQ(terrain->detailVertices.size(), size_t(qTerrain::kDetailVertexCapacity));
    EXPECT_EQ(terrain->detailIndices.size(), size_t(qTerrain::kDetailIndexCapacity));

#if !defined(TESK_BUILD_GAME)
    // Deleting entries of a group leaves the table only the entries still there.
    terrain->DeleteLibraryEntry(10);
    // Entry 10 was the only object of tile 6. With its list empty the density goes back to 0, the
    // same value as a tile that was never filled.
    EXPECT_EQ(table[6].density, 0.0f);
    EXPECT_EQ(table[6].objectCount, 0);
#endif
}

// Without the file the table stays empty altogether, rather than holding a record of density 0 for
// each tile.
TEST_F(AreaFixture, NoDetailFileSwitchesDetailObjectsOff)
{
    Load();
    EXPECT_EQ(terrain->detailOn, 0);
    EXPECT_TRUE(terrain->detailTable.empty());
}

// The file is one row of bytes for each patch, in patch order, with one byte for each patch it may
// see. It is used only if its size fits the grid.
TEST_F(AreaFixture, PatchVisibilityFileGivesEachPatchItsRow)
{
    // 2 by 2 patches: 4 rows of 4 bytes.
    const std::string rows = {1, 0, 0, 1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0};
    WriteAreaFile("area.ocl", rows);
    Load();
    for (int32_t index = 0; index < 4; ++index)
    {
        // Patch 1 is column 1, row 0 and gets bytes 4 to 7 (0, 1, 1, 0); patch 2 is column 0, row
        // 1.
        const qTerrainPatch* patch = terrain->PatchAt(index % 2, index / 2);
        EXPECT_EQ(std::string(patch->visibility, patch->visibility + 4), rows.substr(index * 4, 4)) << index;
    }

    terrain->Unload();
    // One byte short of 4 × 4. The file is then ignored as a whole and the patches see everything.
    // Patch 3 had a row of zeros in the first load, so its four ones cannot be left over from
    // there.
    WriteAreaFile("area.ocl", rows.substr(0, 15));
    Load();
    EXPECT_EQ(std::string(terrain->PatchAt(1, 1)->visibility, terrain->PatchAt(1, 1)->visibility + 4),
              std::string(4, '\1'));
    EXPECT_EQ(device.debugLines.back(), "Warning: area.ocl does not hold the visibility of 4 patches; ignored");
}

// Reloads the tiles and then the sky of a loaded terrain. The time of day is moved first, so that
// a new sky which forgot the current section would show.
TEST_F(AreaFixture, ReloadedTilesAndSkyComeBackFromTheAreaFolder)
{
    Load();
    terrain->SetTimeOfDay(kSectionDawnDusk);
    qMaterial* oldTile = terrain->tileMaterials[0];
    // Taken before the reload, since the terrain's own pointers are replaced by it; the old
    // picture must have been freed.
    qBitmap* oldTexture = oldTile->texture;
    WriteTiles(3);
    terrain->ReloadTiles();
    EXPECT_EQ(terrain->tileCount, 3);
    EXPECT_TRUE(static_cast<RecordingBitmap*>(oldTexture)->Freed());
    // Index 2 exists only after the reload: the area started with two tiles, and the folder now
    // has three.
    EXPECT_EQ(terrain->tileBlendMaterials[2]->srcBlend, 5);

    terrain->ResetSky();
    EXPECT_EQ(terrain->sky->layerTextureA, kSectionDawnDusk);
    EXPECT_EQ(std::filesystem::current_path(), root);
}

// Tile 0 has an alpha channel and tile 1 is overwritten with a picture that has none, so one load
// shows both kinds of material side by side.
TEST_F(AreaFixture, TilesWithAlphaAreBlendedAndTwoSided)
{
    WriteTiles(2, kFormatARGB32);
    AddPicture("tiles/1.tga", 16, 16, kFormatRGB24);
    // Has to be set before Load, because the tile pictures are read there; the loop at the end
    // looks at the recorded Load calls.
    terrain->tileMipMaps = 0;
    Load();
    const qMaterial* alpha = terrain->tileMaterials[0];
    const qMaterial* plain = terrain->tileMaterials[1];
    EXPECT_EQ(std::make_pair(alpha->srcBlend, alpha->dstBlend), std::make_pair(5, 6));
    EXPECT_EQ(alpha->flags & kMaterialTwoSided, kMaterialTwoSided);
    EXPECT_EQ(alpha->texture->GetFormat(), kFormatARGB4444);
    EXPECT_EQ(std::make_pair(plain->srcBlend, plain->dstBlend), std::make_pair(2, 1));
    EXPECT_EQ(plain->texture->GetFormat(), kFormatRGB565);
    EXPECT_EQ(plain->lighting, 0);
    // The blend material of a tile uses the pair 5, 6 even when the tile's own picture has no
    // alpha.
    EXPECT_EQ(terrain->tileBlendMaterials[1]->srcBlend, 5);
    EXPECT_EQ(terrain->tileBlendMaterials[1]->dstBlend, 6);
    // Without mip levels while tileMipMaps is clear.
    for (const RecordedCall& call : device.log.calls)
        if (call.name == "Load" && call.args[0].rfind("tiles/", 0) == 0)
            EXPECT_EQ(call.args[2], "2") << call.Text();
}
