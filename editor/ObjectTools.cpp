// The Object page's bulk object tools: Global Place, Object Paint, the height commands,
// Clear All Objects, and the type list's Remove From Map, Replace, Reset Rotations, Reset
// Scales and Trim Object. What they compute is ObjectPlacement's, ObjectPainter's and
// ObjectToolRules'; here are the questions, the dialogs and the terrain's objects.
#include "Mapunit.h"

#include "CameraControl.h"
#include "EditorFileDialog.h"
#include "EditorMessageBox.h"
#include "ObjectLibrary.h"
#include "ObjectPainter.h"
#include "ObjectPlacement.h"
#include "ObjectToolRules.h"
#include "Objpaintunit.h"
#include "Randplaceunit.h"
#include "TerrainPlacer.h"
#include "Trimobjectsunit.h"
#include "Viewunit.h"
#include "Waitunit.h"

#include "core/Random.h"
#include "driver/qDevice.h"
#include "platform/os/FolderGuard.h"
#include "platform/os/Path.h"
#include "props/qTerrainObject.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

#include <functional>
#include <unistd.h>
#include <vector>

namespace
{
//! The wait window for the length of a command, painted now and then while it runs.
class WaitWindow
{
public:
    // The window is shown for the life of this object, so a command that leaves early still hides
    // it. Copying is deleted because a copy's destructor would hide the window while the first is
    // still in use.
    WaitWindow() { WaitForm->ShowWaiting("Please Wait..."); }
    ~WaitWindow() { WaitForm->HideWaiting(); }
    WaitWindow(const WaitWindow&) = delete;
    WaitWindow& operator=(const WaitWindow&) = delete;
    static void Tick() { WaitForm->Tick(); }
};

//! The map's folder as the working folder while objects are placed, for their properties'
//! files; false when the folder has gone since the map was read.
bool EnterMapFolder()
{
    // A map without a folder counts as success and leaves the working folder as it is.
    const std::string folder(FixedText(ViewForm->mapDocument.folder));
    return folder.empty() || chdir(NativePath(folder).c_str()) == 0;
}

//! Runs a placing command on the terrain with the wait window shown and the map's folder
//! the working folder.
void PlaceWithWait(const PlacementOptions& options,
                   const std::function<void(qTerrain&, CandidatePlacer&, const PlacementOptions&)>& place)
{
    TerrainPlacer placer(*ViewForm->terrain);
    WaitWindow wait;
    // Made before EnterMapFolder changes the working folder, so the guard starts from the folder
    // that was in use before the command.
    FolderGuard folder;
    // When the folder can't be entered nothing is placed, and the wait window closes again without
    // a message.
    if (EnterMapFolder())
        place(*ViewForm->terrain, placer, options);
}

//! Whether the object is one of type's.
bool OfType(const qTerrainObject* object, int32_t type)
{
    // An object without an instance matches no type, so callers may use the instance of a match
    // without checking it again.
    return object->instance != nullptr && object->instance->entry == type;
}

//! The placed objects in list order.
std::vector<qTerrainObject*> PlacedObjects()
{
    // A snapshot of the list, so a caller can remove objects while looping without reading the
    // next pointer of one already removed.
    std::vector<qTerrainObject*> objects;
    for (qTerrainObject* object = ViewForm->terrain->objects; object != nullptr; object = object->next)
        objects.push_back(object);
    return objects;
}
} // namespace

PlacementOptions TMainForm::PagePlacementOptions(bool underWater) const
{
    PlacementOptions options;
    options.selectedType = selectedType;
    // The groups go in by list order, for all entries and not just those of the selected group;
    // RandomGroupEntry receives them with the selected type and one draw.
    for (const AreaEntry* entry = ViewForm->mapDocument.entries; entry; entry = entry->next)
        options.entryGroups.push_back(entry->library);
    options.randomGroup = RandGroupCheck->isChecked();
    options.randomRotate = RandRotCheck->isChecked();
    options.randomScale = RandScaleCheck->isChecked();
    options.scaleMinPercent = randomScaleMin;
    options.scaleMaxPercent = randomScaleMax;
    options.underWater = underWater;
    return options;
}

void TMainForm::Button9Click()
{
    if (!ViewForm->TerrainLoaded() || RandPlaceForm->exec() != QDialog::Accepted)
        return;
    // Seeding comes after the dialog is accepted and before PlaceWithWait, where the placing draws
    // from Random::Global().
    SeedRand(ViewForm->device->GetTime());
    const int32_t density = RandPlaceForm->TrackBar1->value();
    PlaceWithWait(PagePlacementOptions(RandPlaceForm->CheckBox1->isChecked()),
                  [density](qTerrain& terrain, CandidatePlacer& placer, const PlacementOptions& options)
                  {
                      GlobalPlace(placer, Random::Global(), options, density, terrain.width, terrain.height,
                                  terrain.cellSize, WaitWindow::Tick);
                  });
}

void TMainForm::Button10Click()
{
    // Qt gives -1 as the index of a combo box with nothing chosen.
    if (ComboBox1->currentIndex() < 0)
    {
        ShowMessageBox(this, "You must select a group to use object paint", "Error");
        return;
    }
    if (!ViewForm->TerrainLoaded() || ObjPaintForm->exec() != QDialog::Accepted)
        return;
    PlaceWithWait(PagePlacementOptions(ObjPaintForm->WaterCheck->isChecked()),
                  [](qTerrain& terrain, CandidatePlacer& placer, const PlacementOptions& options)
                  {
                      // The form outlives its dialog run, so the density layer painted there can
                      // still be read after OK.
                      PaintObjects(ObjPaintForm->painting.Layer(), placer, Random::Global(), options, terrain.cellSize,
                                   WaitWindow::Tick);
                  });
}

// A negative type means the objects of all types; objects without an instance are skipped either
// way.
void TMainForm::ResetObjectHeights(int32_t type)
{
    if (!ViewForm->TerrainLoaded() || !AskYesNo(this, "Are you sure?", "Confirmation"))
        return;
    // Text that is no number reads as 0.
    const float offset = SetPosCheck->isChecked() ? ReadCoordinate(Edit5->text().toStdString()) : 0.0f;
    qTerrain* terrain = ViewForm->terrain;
    WaitWindow wait;
    for (qTerrainObject* object = terrain->objects; object != nullptr; object = object->next)
    {
        if (object->instance == nullptr || (type >= 0 && !OfType(object, type)))
            continue;
        AreaInstance* at = object->instance;
        // The offset is added to the traced ground and not to the old height: ground at 120 with
        // offset 5 gives 125, wherever the object stood. The old height still matters as the start
        // of the trace.
        at->y = terrain->TraceGround(Vector3(at->x, at->y, at->z), nullptr, nullptr) + offset;
        WaitWindow::Tick();
    }
}

void TMainForm::Button4Click()
{
    ResetObjectHeights(-1);
}

void TMainForm::ResetHeights1Click()
{
    // The guard is essential: with no type selected, -1 would reach ResetObjectHeights and mean
    // all objects.
    if (selectedType >= 0)
        ResetObjectHeights(selectedType);
}

void TMainForm::Button5Click()
{
    if (!ViewForm->TerrainLoaded() || !AskYesNo(this, "Are you sure?", "Confirmation"))
        return;
    // The selection is dropped while its object still exists.
    ViewForm->DeselectObject();
    qTerrain* terrain = ViewForm->terrain;
    {
        WaitWindow wait;
        // Takes the head of the list until none is left, so it relies on RemoveObject unlinking
        // that head; otherwise the loop would not end. The enclosing braces hide the wait window
        // as soon as the list is empty.
        while (terrain->objects != nullptr)
        {
            terrain->RemoveObject(terrain->objects);
            WaitWindow::Tick();
        }
    }
    selectedVisual = nullptr;
}

void TMainForm::RemoveFromMap1Click()
{
    if (selectedType < 0 || !ViewForm->TerrainLoaded())
        return;
    if (!AskYesNo(this, "This will delete all objects of this type placed on the map, continue?", "Warning"))
        return;
    // Textures are unbound and the selection dropped before the first object goes, the same order
    // TrimObject1Click uses.
    UnbindObjectTextures();
    ViewForm->DeselectObject();
    for (qTerrainObject* object : PlacedObjects())
        if (OfType(object, selectedType))
            ViewForm->terrain->RemoveObject(object);
    selectedVisual = nullptr;
    // Reset after the loop, which still compares against it. From here the commands on a type
    // return at once until another type is selected.
    selectedType = -1;
}

void TMainForm::Replace1Click()
{
    if (selectedType < 0 || !ViewForm->TerrainLoaded())
        return;
    AreaEntry* entry = ObjectLibrary(ViewForm->mapDocument).Entry(selectedType);
    if (entry == nullptr)
        return;
    const std::string chosen = RunFileDialog(this, FileDialogKind::Open, kModelFilesFilter);
    if (chosen.empty())
        return;
    // An empty path ends the command with the entry unchanged.
    const std::string modelFile = ModelPathInMap(chosen, "Error");
    if (modelFile.empty())
        return;
    // Changes the library entry's model file and leaves the placed objects alone, which is why a
    // restart is needed to see the new model.
    SetFixedText(entry->modelFile, modelFile);
    // Only a map that was written takes the new model at the next start.
    if (SaveCurrentMap())
        ShowMessageBox(this, "You must now close and restart Quelm for this change to take effect", "Warning");
}

void TMainForm::ResetRotations1Click()
{
    // The options are read once, before the question is asked, so all objects get the same
    // settings. With both boxes checked the set angle wins, though ResetRotation still makes a
    // random draw for each object.
    const bool randomRotate = RandRotCheck->isChecked();
    const bool setRotation = SetRotCheck->isChecked();
    const float degrees = ReadCoordinate(Edit3->text().toStdString());
    ChangeObjectsOfType(
        "This will reset the rotation of every object of this type on the map, are you sure?",
        [&](qTerrainObject* object)
        { object->SetRotation(ResetRotation(randomRotate, setRotation, degrees, Random::Global())); });
}

void TMainForm::ResetScales1Click()
{
    const bool randomScale = RandScaleCheck->isChecked();
    ChangeObjectsOfType("This will reset the scale of every object of this type on the map, are you sure?",
                        [&](qTerrainObject* object)
                        {
                            // ChangeObjectsOfType passes on just the objects OfType accepted, so
                            // the instance is not null here. Without Random Scale the result is 1,
                            // which undoes earlier scaling.
                            object->instance->scale =
                                ResetScale(randomScale, randomScaleMin, randomScaleMax, Random::Global());
                        });
}

// Checks the selection and terrain before asking, so no question appears when there is nothing to
// change. The change runs inside the list walk and must not remove its object, whose next pointer
// is read afterwards.
void TMainForm::ChangeObjectsOfType(const char* question, const std::function<void(qTerrainObject*)>& change)
{
    if (selectedType < 0 || !ViewForm->TerrainLoaded() || !AskYesNo(this, question, "Confirmation"))
        return;
    WaitWindow wait;
    for (qTerrainObject* object = ViewForm->terrain->objects; object != nullptr; object = object->next)
        if (OfType(object, selectedType))
        {
            change(object);
            WaitWindow::Tick();
        }
}

void TMainForm::TrimObject1Click()
{
    if (selectedType < 0 || !ViewForm->TerrainLoaded() || TrimObjectsForm->exec() != QDialog::Accepted)
        return;
    // Text without a leading number reads as 0 and is refused below, as are 1 and negative
    // amounts.
    const int32_t amount = ReadTrimAmount(TrimObjectsForm->TrimObjAmountEdit->text().toStdString());
    const std::string refusal = TrimAmountRefusal(amount);
    if (!refusal.empty())
    {
        ShowMessageBox(this, refusal, "Error");
        return;
    }
    UnbindObjectTextures();
    ViewForm->DeselectObject();
    WaitWindow wait;
    // The types are built parallel to this snapshot, so a position from TrimmedObjects indexes
    // both. Removing objects from the terrain doesn't shift those positions.
    const std::vector<qTerrainObject*> objects = PlacedObjects();
    std::vector<int32_t> types;
    // The -1 for an object without an instance can't match, since selectedType was checked to be 0
    // or more.
    for (const qTerrainObject* object : objects)
        types.push_back(object->instance ? object->instance->entry : -1);
    // With types 3, 5, 3, 3, 3, selected type 3 and amount 2, positions 2 and 4 go: the second and
    // fourth of that type.
    for (size_t k : TrimmedObjects(types, selectedType, amount))
        ViewForm->terrain->RemoveObject(objects[k]);
}
