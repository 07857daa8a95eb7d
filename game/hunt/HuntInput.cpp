// The hunt's keys and mouse: every event goes through the active tool first; then the hunt's
// own keys (movement toggles, views, quick slots, the backpack, pointer mode, the ESC menu),
// the end-of-hunt answer, dragging items between the quick bar and the pack, and clicks on
// carcasses, people and parked vehicles.

#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "driver/qMaterial.h"
#include "game/equipment/AreaObjects.h"
#include "game/equipment/ItemTable.h"
#include "game/equipment/Tool.h"
#include "game/equipment/Vehicle.h"
#include "game/hunt/ChildList.h"
#include "game/hunt/Creature.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/platform/InputSystem.h"
#include "game/platform/Sound2D.h"
#include "game/shell/ConversationPanel.h"
#include "game/shell/GameApp.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/SummaryScreen.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "render/qMesh.h"
#include "render/qSprite.h"
#include "terrain/TerrainRayHit.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainDB.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

// Where the next search starts for each of the statuses 0, 1 and 2; see Teleport. Being static,
// the values are shared between sessions.
int32_t HuntSession::teleportIndexes[3] = {};

namespace
{
//! Guards only the single-player cheats.
constexpr const char* kCheatWord = "plumbwater";
// These are virtual-key codes, as the key events deliver them.
constexpr int32_t kShiftKey = 16, kCtrlKey = 17, kEscapeKey = 27, kSpaceKey = 32;
constexpr int32_t kF1 = 112, kF7 = 118, kF8 = 119;
// Unlike the codes above, these are keyboard scan codes, which GetKeyState of the input system
// takes.
constexpr int32_t kLeftCtrlScan = 29, kRightCtrlScan = 157;
constexpr int32_t kLeftButton = 0, kRightButton = 1, kMiddleButton = 2;
constexpr int32_t kKeepStored = -2000;
// The hunter has an eighth quick slot, index 7, under F8. It has no cell in this hit test, so
// nothing can be dragged to or from it.
constexpr int32_t kBarCells = 7;
constexpr int32_t kPackColumns = 4;
//! Squared pixels the pointer moves before a press becomes a drag.
constexpr int32_t kDragStartSquared = 4;
//! Squared reach of a talk, and the reach of boarding a parked vehicle.
constexpr float kTalkReachSquared = 400.0f;
// A plain distance, while the talk reach above is squared: 400 stands for 20 units.
constexpr float kBoardReach = 30.0f;
constexpr int32_t kWardenIndex = 25, kExpertIndex = 26;

//! The back buffer's cell scale: 2 on a 320-pixel-wide back buffer, else 1.
int32_t CellScale(qDevice* device)
{
    // The layout numbers are meant for scale 1; at 2 they are halved, so a 64-pixel cell becomes
    // 32.
    qBitmap* back = device->GetBackBuffer();
    return back && back->GetWidth() == 320 ? 2 : 1;
}

//! The quick-bar cell under (x, y), -1 for none; strict bounds.
int32_t BarCellAt(int32_t x, int32_t y, int32_t s, int32_t width, int32_t height)
{
    // At 640 by 480 and scale 1, c is 64 and left is 0, so cell 0 takes x 65 to 127 and y 417 to
    // 479. Pixel 128 lies on a border and belongs to no cell.
    const int32_t c = 64 / s;
    if (!(height - c < y && y < height))
        return -1;
    const int32_t left = width / 2 - 320 / s;
    for (int32_t i = 0; i < kBarCells; ++i)
        if (left + (i + 1) * c < x && x < left + (i + 2) * c)
            return i;
    return -1;
}

//! The pack cell under (x, y) for the pack picture at (packX, packY), -1 for none.
int32_t PackCellAt(int32_t x, int32_t y, int32_t s, int32_t packX, int32_t packY)
{
    const int32_t c = 64 / s;
    for (int32_t i = 0; i < Hunter::kPackSlots; ++i)
    {
        // The product is formed before the division so that rounding does not add up: at scale 2,
        // row 2 lies at 2 * 55 / 2 = 55, not 2 * 27 = 54. Cells are 64 wide but only 56 apart, so
        // neighbours overlap, and in the overlap the lower index wins.
        const int32_t left = packX + 15 / s + (i % kPackColumns) * 56 / s;
        const int32_t top = packY + 60 / s + (i / kPackColumns) * 55 / s;
        if (left < x && x < left + c && top < y && y < top + c)
            return i;
    }
    return -1;
}

//! The face a range target turns to from its texture's name, or null to keep it.
const char* NextTargetFace(const char* name)
{
    // The names tested here end in no digit, so they are matched whole and start the cycle at face
    // 2.
    if (std::strcmp(name, "../Range1/sh_targ.tga") == 0 || std::strcmp(name, "../Range1/low/sh_targ.tga") == 0)
        return "Objects/Range1/targ2.tga";
    // Directory and extension are cut off and the last character decides:
    // "Objects/Range1/targ2.tga" leaves "targ2", which leads to targ3.
    std::string stem = name;
    if (const size_t slash = stem.find_last_of("/\\"); slash != std::string::npos)
        stem.erase(0, slash + 1);
    if (const size_t dot = stem.rfind('.'); dot != std::string::npos)
        stem.erase(dot);
    // back() must not be called on an empty string.
    if (stem.empty())
        return nullptr;
    switch (stem.back())
    {
    case '1':
        return "Objects/Range1/targ2.tga";
    case '2':
        return "Objects/Range1/targ3.tga";
    case '3':
        return "Objects/Range1/targ1.tga";
    default:
        return nullptr;
    }
}

//! The vehicle a parked object's "VEHICLES" line names, false for another word.
bool VehicleOf(const char* line, SetupTool* out)
{
    // The first word is the property's key and is ignored; the second must match a table entry
    // exactly, capitals included. "VEHICLES BOAT" gives Boat. On false, out is not written.
    std::string text = line;
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    std::istringstream words(text);
    std::string key, word;
    if (!(words >> key >> word))
        return false;
    const struct
    {
        const char* word;
        SetupTool tool;
    } kVehicles[] = {{"BOAT", SetupTool::Boat},
                     {"ATV", SetupTool::Atv},
                     {"TRUCK", SetupTool::Truck},
                     {"SNOMO", SetupTool::Snowmobile}};
    for (const auto& vehicle : kVehicles)
        if (word == vehicle.word)
        {
            *out = vehicle.tool;
            return true;
        }
    return false;
}
} // namespace

void HuntSession::Message(const char* text, int32_t ms)
{
    // The text goes through "%s", so a percent sign in it is harmless, and it is cut to the
    // buffer's size. A new message replaces the old one at once.
    std::snprintf(hudMessage, sizeof hudMessage, "%s", text);
    hudMessageTime = ms;
}

void HuntSession::CentrePointer()
{
    qDevice* device = gGameApp->device;
    gGameApp->SetMousePos(device->GetScreenWidth() / 2, device->GetScreenHeight() / 2);
}

// Entering mouse look closes the backpack and centres the pointer. Going to pointer mode changes
// nothing else.
void HuntSession::ToggleControlMode()
{
    if (!hunter)
        return;
    if (hunter->controlMode != Hunter::kMouseLook)
    {
        hunter->controlMode = Hunter::kMouseLook;
        hunter->backpackOpen = 0;
        CentrePointer();
    }
    else
        hunter->controlMode = Hunter::kPointer;
}

// Collects letters, digits and spaces and flips cheat mode when the word appears anywhere in the
// buffer. Other keys neither count nor interrupt the word. True is returned only for the key that
// completes it.
bool HuntSession::TypeKey(int32_t key)
{
    const bool letter = key >= 'A' && key <= 'Z';
    if (!letter && !(key >= '0' && key <= '9') && key != kSpaceKey)
        return false;
    // A full buffer starts afresh. The terminator can land at index kTypedKeys, so the array needs
    // at least one more byte than that.
    size_t length = std::strlen(typedKeys);
    if (length >= kTypedKeys)
        length = 0;
    // Letter keys arrive as capitals; without Shift they are stored in lower case.
    typedKeys[length] =
        letter && !gGameApp->ShiftDown() ? static_cast<char>(std::tolower(key)) : static_cast<char>(key);
    typedKeys[length + 1] = '\0';
    if (!std::strstr(typedKeys, kCheatWord))
        return false;
    cheatMode = !cheatMode;
    Message(cheatMode ? "You cheater!" : "Cheats off", 2000);
    // Emptied, or the word would be found again at the next key and flip the mode back.
    typedKeys[0] = '\0';
    return true;
}

// The order decides who gets a key: the typed word, the camera adjustment, the first switch, the
// active tool, then the second switch. A tool that returns false keeps the key from the second
// switch only, so run and crouch still work with any tool in hand.
void HuntSession::KeyDown(int32_t key)
{
    if (!areaLoaded || inputBlocked)
        return;
    if (TypeKey(key))
        return;
    if (hunter)
        hunter->CameraAdjustKey(key);
    InputSystem* input = gGameApp->input;
    // The top bit of a key's state means it is down; either Ctrl key will do. Without an input
    // system Ctrl counts as up.
    const bool ctrl = input && ((input->GetKeyState(kLeftCtrlScan) | input->GetKeyState(kRightCtrlScan)) & 0x80) != 0;
    FirstKeySwitch(key, ctrl);
    if (activeTool && !activeTool->KeyDown(key))
        return;
    SecondKeySwitch(key, ctrl);
}

// Shift and Ctrl work for everyone; every branch after the cheatMode test is reached in cheat mode
// only.
void HuntSession::FirstKeySwitch(int32_t key, bool ctrl)
{
    if (key == kShiftKey && hunter)
        hunter->ToggleRun();
    else if (key == kCtrlKey && hunter)
        hunter->ToggleCrouch();
    else if (!cheatMode)
        return;
    else if (key == 'P' && !ctrl)
    {
        wardenOff = !wardenOff;
        Message(wardenOff ? "Wardon will not stop the hunt."
                          : "Warden will stop the hunt if too many penalties accumulate.",
                3000);
    }
    else if (key == 'P' && creatures.head)
        ListNearestAnimals();
    else if (key == 'W' && ctrl && career.missionResult != -1)
    {
        career.missionResult = 1;
        // With a dialog already standing only the result changes, so no second one is put over it.
        if (endDialog)
            return;
        SetActiveTool(nullptr);
        endDialog = gGameApp->AddDialog(-1, -1, "You have accomplished\nall the objectives", MessageDialog::kOk);
        // Neither 1 nor 0: if the answer stays so, AnswerEndDialog just closes the box and lets
        // the hunt go on.
        if (endDialog)
            endDialog->answer = -5;
        if (hunter)
            hunter->controlMode = Hunter::kPointer;
        gGameApp->SetCursorImage(gGameApp->cursorImages[GameApp::kArrowCursor]);
        // AnswerEndDialog lifts the pause again.
        huntPaused = 1;
    }
    else if (key == kF1 + 10)
        showDebugLine = !showDebugLine;
}

// The cheats run first and do not use the key up, so it can also reach the branches below. That is
// why those for '1' to '3', 'C', 'F' and F1 to F6 demand that Ctrl is up. F7 works with Ctrl too,
// as the cheats end at F6.
void HuntSession::SecondKeySwitch(int32_t key, bool ctrl)
{
    if (cheatMode)
        CheatKey(key, ctrl);
    if (!hunter)
        return;
    if (key == kEscapeKey)
    {
        hudMessageTime = 0;
        // Normal areas open the ESC menu. An area below -1, where MouseUp also serves the range
        // buttons, is left at once: tool away, area unloaded, then the screen changed.
        if (career.area >= -1)
        {
            if (Tool* menu = GetSetupTool(SetupTool::EscMenuPanel))
                SetActiveTool(menu);
            return;
        }
        SetActiveTool(nullptr);
        UnloadArea(true);
        gGameApp->SetScreen(returnScreen);
    }
    else if (key == kSpaceKey)
    {
        hudMessageTime = 0;
        SetActiveTool(nullptr);
        ToggleControlMode();
    }
    else if (key == 'B')
    {
        hudMessageTime = 0;
        SetActiveTool(nullptr);
        // Opening the pack forces pointer mode so its cells can be clicked. Closing it leaves the
        // mode as it is.
        hunter->backpackOpen = !hunter->backpackOpen;
        if (hunter->backpackOpen)
        {
            hunter->controlMode = Hunter::kPointer;
            if (packOpenSound)
                packOpenSound->Play(kKeepStored, kKeepStored);
        }
    }
    else if (key >= '1' && key <= '3' && !ctrl && !activeTool)
        hunter->SetViewMode(key - '1', true);
    else if (key == '4' && !activeTool)
        hunter->SetViewMode(3, true);
    else if (key == 'C' && !ctrl && !activeTool)
        hunter->NextView();
    else if (key == 'F' && !ctrl)
    {
        SetActiveTool(nullptr);
        hunter->SetViewMode(0, true);
    }
    else if (key >= kF1 && key <= kF7 && (!ctrl || key == kF7))
    {
        hudMessageTime = 0;
        // F1 to F7 map to slots 0 to 6. Pressing the key of the tool in hand puts it away, and an
        // empty slot changes nothing.
        Tool* slot = hunter->quickSlots[key - kF1];
        if (slot && slot == activeTool)
            SetActiveTool(nullptr);
        else if (slot)
            SetActiveTool(slot);
    }
    else if (key == kF8)
    {
        hudMessageTime = 0;
        // Unlike F1 to F7, F8 works only with empty hands; it neither swaps tools nor puts one
        // away.
        if (!activeTool && hunter->quickSlots[7])
            SetActiveTool(hunter->quickSlots[7]);
    }
}

void HuntSession::KeyUp(int32_t)
{
    // Once AnswerEndDialog has set stopRequested, releasing any key ends the hunt and shows the
    // summary.
    if (!areaLoaded || inputBlocked || !stopRequested)
        return;
    SetActiveTool(nullptr);
    UnloadArea(true);
    gGameApp->SetScreen(gSummaryScreen);
}

void HuntSession::MouseDown(int32_t button, int32_t x, int32_t y)
{
    if (!areaLoaded || inputBlocked)
        return;
    // The press position is kept before the tool sees the event, because MouseMove measures a drag
    // from it.
    pressX = x;
    pressY = y;
    // False means the tool has used the press. The button is then not marked as down, so no drag
    // can start from it.
    if (activeTool && !activeTool->MouseDown(button, x, y))
        return;
    if (button < 0 || button >= static_cast<int32_t>(std::size(buttonsDown)))
        return;
    buttonsDown[button] = 1;
    // With the pack closed the right button returns to mouse look on the press. With it open
    // nothing happens here, and MouseUp closes the pack on the release.
    if (button == kRightButton && hunter && hunter->controlMode == Hunter::kPointer && !hunter->backpackOpen)
    {
        hunter->controlMode = Hunter::kMouseLook;
        CentrePointer();
    }
}

void HuntSession::MouseMove(int32_t x, int32_t y)
{
    if (!areaLoaded || inputBlocked || draggedTool || !buttonsDown[kLeftButton] || !hunter)
        return;
    const int32_t dx = x - pressX, dy = y - pressY;
    // A move of (2, 0) gives 4 and is still a click; (2, 1) gives 5 and is a drag.
    if (dx * dx + dy * dy <= kDragStartSquared)
        return;
    qDevice* device = gGameApp->device;
    const int32_t s = CellScale(device);
    const int32_t cell = BarCellAt(x, y, s, device->GetScreenWidth(), device->GetScreenHeight());
    // The cell is the one under the pointer now, not where the button went down. The tool leaves
    // its cell while dragged, and a filled bar cell ends the search even if its tool cannot be
    // moved.
    if (cell >= 0 && hunter->quickSlots[cell])
    {
        if (hunter->quickSlots[cell]->IsMovable())
        {
            draggedTool = hunter->quickSlots[cell];
            hunter->quickSlots[cell] = nullptr;
            dragSource = cell;
        }
        return;
    }
    if (!hunter->backpackOpen || !packPicture)
        return;
    const int32_t packCell = PackCellAt(x, y, s, packPicture->x, packPicture->y);
    if (packCell >= 0 && hunter->pack[packCell] && hunter->pack[packCell]->IsMovable())
    {
        draggedTool = hunter->pack[packCell];
        hunter->pack[packCell] = nullptr;
        // One number names both kinds of source: bar cells are 0 and up, pack cells are -1 and
        // down. Pack cell 3 becomes -4, and DropDraggedTool gets it back as -1 - (-4) = 3.
        dragSource = -1 - packCell;
    }
}

bool HuntSession::AnswerEndDialog(int32_t x, int32_t y)
{
    // A click beside the dialog leaves it standing.
    if (gGameApp->WidgetAt(x, y) != endDialog)
        return false;
    if (endDialog->answer == 1)
    {
        // Yes to the campaign question only confirms the end; yes to the other sets stopRequested,
        // which KeyUp acts on.
        if (campaignQuestion)
        {
            campaignQuestion = 0;
            endConfirmed = 1;
        }
        else
            stopRequested = 1;
    }
    else if (endDialog->answer == 0)
    {
        campaignQuestion = 0;
        tagsLeft = -1;
    }
    // Pause and input block are lifted after any answer, or the hunt would stay frozen behind a
    // closed dialog.
    huntPaused = 0;
    inputBlocked = 0;
    CentrePointer();
    gGameApp->RemoveWidget(endDialog);
    endDialog = nullptr;
    return true;
}

bool HuntSession::RangeButtonClick(int32_t x, int32_t y)
{
    Widget* widget = gGameApp->WidgetAt(x, y);
    // The widget is tested for null first, so a range button that does not exist cannot match a
    // click on nothing.
    if (!widget || (widget != rangeButtons[0] && widget != rangeButtons[1]))
        return false;
    if (projectiles)
        projectiles->DeleteAll();
    // Both buttons clear the projectiles; the second also changes the faces.
    if (widget == rangeButtons[1])
        TurnTargetFaces();
    return true;
}

void HuntSession::TurnTargetFaces()
{
    qTerrainObject* target = FindAreaObject("TARGET");
    qTerrainDB* entry = target ? target->GetEntry() : nullptr;
    qMesh* mesh = entry ? entry->GetMesh() : nullptr;
    if (!mesh)
        return;
    qDevice* device = gGameApp->device;
    // The array ends with a null pointer. It is freed here, but the materials in it are not.
    std::unique_ptr<qMaterial*[]> materials(mesh->GetMaterials());
    for (qMaterial** at = materials.get(); at && *at; ++at)
    {
        qMaterial* material = *at;
        const char* face = material->texture ? NextTargetFace(material->texture->GetName()) : nullptr;
        if (!face)
            continue;
        qBitmap* texture = nullptr;
        device->CreateTexture(&texture);
        if (!texture)
            continue;
        if (texture->Load(face, 4, 0) < 0)
        {
            // The face stays as it was rather than going blank.
            device->DebugLog("Warning: Can't load target face %s", face);
            texture->Release();
            continue;
        }
        // The old texture goes only after the new one has loaded. The material takes over the new
        // texture's reference, so that one is not released here.
        material->texture->Release();
        material->texture = texture;
    }
}

void HuntSession::DropDraggedTool(int32_t x, int32_t y)
{
    qDevice* device = gGameApp->device;
    const int32_t s = CellScale(device);
    // The cell the drag started from, empty since then. MouseUp has already made sure there is a
    // hunter.
    Tool*& source = dragSource >= 0 ? hunter->quickSlots[dragSource] : hunter->pack[-1 - dragSource];
    // An empty cell takes the tool; a movable one swaps with the drag's source; an immovable
    // one refuses, and the tool goes back.
    auto dropInto = [&](Tool*& cell)
    {
        if (!cell)
            cell = draggedTool;
        else if (cell->IsMovable())
        {
            source = cell;
            cell = draggedTool;
        }
        else
            return false;
        draggedTool = nullptr;
        return true;
    };
    const int32_t barCell = BarCellAt(x, y, s, device->GetScreenWidth(), device->GetScreenHeight());
    // The bar is tried first and the pack only if the tool is still in hand, so a drop lands in
    // one cell at most.
    if (barCell >= 0)
        dropInto(hunter->quickSlots[barCell]);
    if (draggedTool && hunter->backpackOpen && packPicture)
        if (const int32_t packCell = PackCellAt(x, y, s, packPicture->x, packPicture->y); packCell >= 0)
            dropInto(hunter->pack[packCell]);
    // Dropped outside the cells or refused, the tool returns to its old cell and is never lost.
    if (draggedTool)
        source = draggedTool;
    draggedTool = nullptr;
}

// The leading :: in the body picks the free function of the same name; without it the method would
// call itself.
void HuntSession::StartAreaConversation(const char* person)
{
    ::StartAreaConversation(person);
    hudMessageTime = 0;
}

void HuntSession::BoardVehicle(SetupTool which, qTerrainObject* parked)
{
    if (Tool* vehicle = GetSetupTool(which))
    {
        // A vehicle takes the clicked object's place and puts it back where it stops.
        if (auto* driven = dynamic_cast<Vehicle*>(vehicle))
            driven->parkedObject = parked;
        SetActiveTool(vehicle);
        hudMessageTime = 0;
    }
}

// True means the click is used up, and MouseUp then leaves the control mode alone. Creatures come
// before parked objects: a carcass within reach ends the search at once, while a conversation lets
// the loop go on.
bool HuntSession::WorldClick(int32_t x, int32_t y)
{
    if (!hunter || !hunter->camera)
        return false;
    RayHit ray;
    hunter->camera->PickRay(x, y, &ray);
    Vector3 at;
    HunterPosition(&at);
    bool talked = false;
    for (qListNode<Creature>* node = creatures.head; node; node = node->next)
    {
        Creature* creature = node->item;
        if (ClaimableInReach(creature, at))
        {
            // Every creature is tested with its own copy, so what one test writes into the ray
            // cannot affect the next.
            RayHit probe = ray;
            if (creature->RayHit(&probe))
            {
                ClaimTrophy(creature);
                return true;
            }
            continue;
        }
        const int32_t index = creature->species ? creature->species->index : -1;
        if (index != kWardenIndex && index != kExpertIndex)
            continue;
        const Vector3 offset = creature->position - at;
        RayHit probe = ray;
        // Both must hold: the ray meets the person and the hunter stands less than 20 units away.
        if (creature->RayHit(&probe) && Dot(offset, offset) < kTalkReachSquared)
        {
            StartAreaConversation(index == kWardenIndex ? "Warden" : "ExpertHunter");
            talked = true;
        }
    }
    // The conversation panel has taken the controls: the click does not flip them back.
    if (talked)
        return true;
    if (!terrain)
        return false;
    // Starts cleared, so a ray that meets nothing leaves the object null.
    TerrainRayHit hit = TerrainRayHit::Cleared();
    terrain->PickObjectRay(ray, &hit);
    if (!hit.object || !(hit.distance < kBoardReach))
        return false;
    const char* line = hit.object->FindPropertyLine("VEHICLES");
    if (!line)
        return false;
    SetupTool vehicle;
    // An object with a VEHICLES line but an unknown word still uses up the click.
    if (!VehicleOf(line, &vehicle))
        return true;
    BoardVehicle(vehicle, hit.object);
    return true;
}

// The release goes to the first taker in this order: end dialog, range buttons, a drop, the active
// tool, the HUD. Only what none of them used closes the pack, clicks into the world or changes the
// mode.
void HuntSession::MouseUp(int32_t button, int32_t x, int32_t y)
{
    // The end dialog's answer is taken even while input is blocked for it.
    if (endDialog)
    {
        AnswerEndDialog(x, y);
        return;
    }
    if (!areaLoaded || inputBlocked || !hunter)
        return;
    // Cleared before anyone can take the release, or a later mouse move would start a drag with no
    // button held.
    if (button >= 0 && button < static_cast<int32_t>(std::size(buttonsDown)))
        buttonsDown[button] = 0;
    if (career.area < -1 && RangeButtonClick(x, y))
        return;
    bool used = false;
    if (draggedTool && button == kLeftButton)
    {
        DropDraggedTool(x, y);
        used = true;
    }
    else if (activeTool && !activeTool->MouseUp(button, x, y))
        used = true;
    else if (hunter->HudClick(button, x, y))
        used = true;
    if (!used && button == kRightButton)
    {
        if (hunter->controlMode == Hunter::kPointer)
            hunter->backpackOpen = 0;
        return;
    }
    if (!used && button == kLeftButton)
    {
        // A left click in pointer mode tries the world first, and only a miss flips the mode. In
        // mouse look it flips at once.
        if (hunter->controlMode == Hunter::kPointer && WorldClick(x, y))
            return;
        ToggleControlMode();
        return;
    }
    // There is no test of used here: the middle button flips the mode even when the tool or the
    // HUD took the release.
    if (button == kMiddleButton)
        ToggleControlMode();
}
