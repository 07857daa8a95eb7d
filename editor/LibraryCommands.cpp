// The Object page's object library: the group box and the type list, Import Object, the
// group buttons and the list's pop-up commands. What they do to the library is
// ObjectLibrary's; here are the dialogs and the terrain's half of the library.
#include "Mapunit.h"

#include "Addpropunit.h"
#include "EditorFileDialog.h"
#include "EditorMessageBox.h"
#include "Libraryunit.h"
#include "ObjectLibrary.h"
#include "Objinfounit.h"
#include "Propeditunit.h"
#include "RelativePath.h"
#include "Viewunit.h"

#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "driver/qMaterial.h"
#include "driver/qPrimitive.h"
#include "model/qVisual.h"
#include "props/qTerrainObject.h"
#include "render/qMesh.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainDB.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>

#include <cstring>
#include <filesystem>

namespace
{
// Made anew for each use over the view's document, which is where changes to the library persist
// between commands.
ObjectLibrary Library()
{
    return ObjectLibrary(ViewForm->mapDocument);
}

// The length is passed along, so the view needs no terminating zero; the bytes are read as UTF-8.
QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

//! The file name of a model path without its folders and extension.
std::string TypeNameOf(const std::string& path)
{
    // Both separators count, and just the last dot is cut: "props\tree.old.x" gives "tree.old". A
    // name that begins with its sole dot is kept whole, as it would otherwise be empty.
    const size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

//! Fills the group chooser with the map's groups, selecting group.
void FillLibraryForm(int32_t group)
{
    LibraryForm->ComboBox1->clear();
    for (const std::string& name : Library().GroupNames())
        LibraryForm->ComboBox1->addItem(Text(name));
    // A group of -1, or one past the end, leaves the chooser with nothing selected.
    LibraryForm->ComboBox1->setCurrentIndex(group < LibraryForm->ComboBox1->count() ? group : -1);
}
} // namespace

// Refills the groups and, through ComboBox1Change and ListBox1Click, the type list and the
// selected type. Commands that change the library end here, or in ComboBox1Change when the groups
// are unaffected.
void TMainForm::RefillGroupBox(int32_t keep)
{
    ComboBox1->clear();
    for (const std::string& name : Library().GroupNames())
        ComboBox1->addItem(Text(name));
    // An index that no longer exists falls back to the first group: keep 3 with three groups left
    // selects 0, and with no groups the box gets -1.
    ComboBox1->setCurrentIndex(keep >= 0 && keep < ComboBox1->count() ? keep : (ComboBox1->count() > 0 ? 0 : -1));
    ComboBox1Change();
}

void TMainForm::ComboBox1Change()
{
    // Clearing and filling would otherwise signal row changes from a half-filled list. With the
    // signals held back, the type is selected once, by the explicit call at the end.
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    for (const std::string& name : Library().TypeNames(ComboBox1->currentIndex()))
        ListBox1->addItem(Text(name));
    ListBox1->setCurrentRow(ListBox1->count() > 0 ? 0 : -1);
    ListBox1Click();
}

void TMainForm::ListBox1Click()
{
    // The list holds one group's types, so its row is not a library index; group and row together
    // are turned into one.
    SelectObjectType(Library().TypeOfItem(ComboBox1->currentIndex(), ListBox1->currentRow()));
}

void TMainForm::ListBox1MouseDown(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::RightButton)
        return;
    const QSignalBlocker quiet(ListBox1);
    // The item under the pointer is selected on the press, so that the menu opened on the release
    // acts on it. Over empty space itemAt is null and the row becomes -1.
    ListBox1->setCurrentRow(ListBox1->row(ListBox1->itemAt(x, y)));
    ListBox1Click();
}

void TMainForm::ListBox1MouseUp(Qt::MouseButton button, int x, int y)
{
    // The position is relative to the list's viewport, not the list widget, so it is mapped from
    // there.
    if (button == Qt::RightButton)
        PopupMenu1->popup(ListBox1->viewport()->mapToGlobal(QPoint(x, y)));
}

// Gives the terrain its half of a type just appended to the document. The entry must still be the
// last one, because a failure is undone by removing the last; groupsBefore is the group count from
// before the append.
bool TMainForm::LoadAppendedType(AreaEntry* entry, int32_t groupsBefore)
{
    try
    {
        ViewForm->terrain->ImportObject(entry, false);
        return true;
    }
    catch (const TeskError& error)
    {
        // The two lists stay in step: the type goes again, and the editor keeps running.
        Library().RemoveLastEntry(groupsBefore);
        ShowMessageBox(nullptr, error.what(), "Error Importing Object");
        return false;
    }
}

// Turns the chosen file into the path stored in the library, relative to the map's folder. An
// empty result means the message has been shown and the caller must stop.
std::string TMainForm::ModelPathInMap(const std::string& chosen, const char* caption)
{
    const std::string folder(FixedText(ViewForm->mapDocument.folder));
    // A map folder that is itself relative is taken from the directory the editor started in, not
    // from the current one.
    const std::string base = IsAbsolutePath(folder.c_str()) ? folder : startDirectory + "\\" + folder;
    std::error_code failed;
    // This overload reports failure through the error code instead of throwing; the chosen path is
    // then used as it came.
    const std::string absolute = std::filesystem::absolute(chosen, failed).string();
    char modelFile[256];
    MakeRelativePath(modelFile, sizeof modelFile, failed ? chosen.c_str() : absolute.c_str(), base.c_str());
    // The entry's text field needs room for the terminating zero, so a path of exactly
    // kAreaTextSize characters is already too long.
    if (modelFile[0] == 0 || std::strlen(modelFile) >= kAreaTextSize)
    {
        ShowMessageBox(nullptr, "The path of " + chosen + " is too long to keep", caption);
        return {};
    }
    return modelFile;
}

void TMainForm::UnbindObjectTextures()
{
    // Nothing of a type's textures may stay bound on the device while its objects go.
    qDevice* device = ViewForm->device;
    device->SetMaterial(nullptr, 1);
    device->SetTexture(nullptr, 0);
    device->SetTexture(nullptr, 1);
}

// Asks for the file, the group and the name before it touches the library, so giving up at the
// file or the name leaves nothing to undo.
void TMainForm::Button16Click()
{
    if (!ViewForm->TerrainLoaded())
        return;
    const std::string chosen = RunFileDialog(this, FileDialogKind::Open, kModelFilesFilter);
    if (chosen.empty())
        return;
    AreaFile& document = ViewForm->mapDocument;
    const std::string modelFile = ModelPathInMap(chosen, "Error Importing Object");
    if (modelFile.empty())
        return;

    FillLibraryForm(-1);
    qVisual* selected = selectedVisual;
    // No type's visual is selected while the modal group chooser runs; the earlier selection is
    // put back once it closes.
    selectedVisual = nullptr;
    LibraryForm->exec();
    selectedVisual = selected;
    char group[kAreaTextSize];
    SetFixedText(group, LibraryForm->ComboBox1->currentText().toStdString());

    ObjectLibrary library = Library();
    std::string name = TypeNameOf(modelFile);
    // The first callback tells that the name is taken, the second asks for another and returns
    // false on cancel. The accepted name comes back in name.
    const bool named = library.ChooseImportName(
        name,
        [this]
        { ShowMessageBox(this, "Object name in use, rename it or press cancel to abort import", "Name in use"); },
        [](std::string& text) { return AddPropForm->Ask("Object Name", text); });
    if (!named)
        return;

    const int32_t shown = ComboBox1->currentIndex();
    // Must be read before AddEntry, which can create the group as well as the entry.
    const int32_t groupsBefore = document.libraryCount;
    AreaEntry* entry = document.AddEntry(modelFile.c_str(), name.c_str(), group);
    if (!entry)
    {
        ShowMessageBox(this, ObjectLibrary::kTooManyGroups, "Failed");
        return;
    }
    if (!LoadAppendedType(entry, groupsBefore))
        return;
    RefillGroupBox(shown);
}

void TMainForm::Button18Click()
{
    ObjectLibrary library = Library();
    const int32_t group = library.FindGroup(ComboBox1->currentText().toStdString());
    if (group < 0)
        return;
    // An empty string means the group was deleted; any other text is the reason for the refusal
    // and is shown as it is.
    const std::string refused = library.DeleteGroup(group);
    if (!refused.empty())
    {
        ShowMessageBox(this, refused, "Failed");
        return;
    }
    RefillGroupBox(0);
}

void TMainForm::Button17Click()
{
    ObjectLibrary library = Library();
    const int32_t group = library.FindGroup(ComboBox1->currentText().toStdString());
    if (group < 0)
        return;
    // Serves as the dialog's initial text and receives the edited one. The index is valid because
    // FindGroup did not return a negative number.
    std::string name = library.GroupNames()[static_cast<size_t>(group)];
    if (AddPropForm->Ask("Rename Group", name))
        library.RenameGroup(group, name);
    RefillGroupBox(ComboBox1->currentIndex());
}

void TMainForm::MoveToGroup1Click()
{
    if (selectedType < 0)
        return;
    FillLibraryForm(ComboBox1->currentIndex());
    LibraryForm->exec();
    // The group is passed by its text rather than its index, and the move can fail for lack of
    // room for another group.
    if (!Library().MoveToGroup(selectedType, LibraryForm->ComboBox1->currentText().toStdString()))
        ShowMessageBox(this, ObjectLibrary::kTooManyGroups, "Failed");
    RefillGroupBox(ComboBox1->currentIndex());
}

void TMainForm::Rename1Click()
{
    if (selectedType < 0)
        return;
    ObjectLibrary library = Library();
    // Held in a local, so that the type checked and the type renamed are the same one whatever
    // happens to the selection during the dialogs.
    const int32_t type = selectedType;
    std::string name(FixedText(library.Entry(type)->name));
    const bool named = library.ChooseTypeName(
        type, name,
        [this]
        { ShowMessageBox(this, "Object name in use, rename it or press cancel to abort rename", "Name in use"); },
        [](std::string& text) { return AddPropForm->Ask("Rename Object", text); });
    if (!named)
        return;
    library.RenameType(type, name);
    // The groups are unchanged, so refilling the type list is enough; the selection returns to its
    // first row.
    ComboBox1Change();
}

// The order matters: bindings and selection are released first, then the placed objects are
// removed, and the library entry goes last.
void TMainForm::Delete1Click()
{
    if (selectedType < 0 || !ViewForm->TerrainLoaded())
        return;
    if (!AskYesNo(this, "This will delete all objects of this type placed on the map as well.  Continue?",
                  "Object Delete"))
        return;
    UnbindObjectTextures();
    ViewForm->DeselectObject();
    qTerrain* terrain = ViewForm->terrain;
    const int32_t type = selectedType;
    for (qTerrainObject* object = terrain->objects; object != nullptr;)
    {
        // Read before the removal, since the object may no longer exist afterwards.
        qTerrainObject* next = object->next;
        // Surviving objects must follow the library's new numbering: when type 3 goes, objects of
        // entry 3 are removed, entry 2 stays and entry 5 has to become 4. This runs while the
        // numbers still match the old library.
        if (object->instance && ObjectLibrary::RenumberForDelete(object->instance->entry, type))
            terrain->RemoveObject(object);
        object = next;
    }
    terrain->DeleteLibraryEntry(type);
    // Both still refer to the deleted type; they are reset before the refill selects one from the
    // remaining list.
    selectedVisual = nullptr;
    selectedType = -1;
    ComboBox1Change();
}

void TMainForm::EditProperties1Click()
{
    if (selectedType < 0)
        return;
    PropEditForm->exec();
}

void TMainForm::Information1Click()
{
    if (selectedType < 0)
        return;
    const AreaEntry* entry = Library().Entry(selectedType);
    if (!entry)
        return;
    std::vector<ObjectLibrary::PrimitiveFacts> primitives;
    std::vector<ObjectLibrary::TextureFacts> textures;
    // Without a selected visual or a mesh both lists stay empty, and the figures are worked out
    // from nothing.
    if (const qMesh* mesh = selectedVisual ? selectedVisual->mesh : nullptr)
    {
        for (int32_t k = 0; mesh->primitives && k < mesh->primitiveCount; ++k)
            if (qPrimitive* primitive = mesh->primitives[k])
                primitives.push_back({primitive->type, primitive->GetIndexCount(), primitive->GetVertexCount()});
        // The array ends with a null pointer and belongs to the caller: the array is freed below,
        // the materials in it are not.
        if (qMaterial** materials = mesh->GetMaterials())
        {
            for (qMaterial** material = materials; *material; ++material)
                for (qBitmap* texture : {(*material)->texture, (*material)->texture2})
                    if (texture)
                        textures.push_back({texture->GetName(), texture->GetWidth(), texture->GetHeight(),
                                            texture->GetBytesPerPixel(), texture->GetFlags()});
            delete[] materials;
        }
    }
    int32_t placed = 0;
    // Compares library indices, so it counts the placed objects of this type over the whole map,
    // not just those in view.
    for (const qTerrainObject* object = ViewForm->terrain->objects; object; object = object->next)
        placed += object->instance && object->instance->entry == selectedType;

    ObjInfoForm->Panel1->setText(Text(FixedText(entry->name)));
    ObjInfoForm->Panel2->setText(Text(FixedText(entry->modelFile)));
    ObjInfoForm->Panel3->setText(QString::number(ObjectLibrary::CountTriangles(primitives)));
    ObjInfoForm->Panel4->setText(Text(ObjectLibrary::KiloText(ObjectLibrary::TextureMemory(textures))));
    ObjInfoForm->Panel5->setNum(placed);
    ObjInfoForm->exec();
}
