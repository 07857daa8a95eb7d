/*
 * Runs the folding area map: it draws the panel with its markers and turns clicks and keys into
 * flag edits or a truck move. Activate saves the hunter's control mode and switches to the
 * pointer, and Deactivate puts the saved mode back. In between, the mode field decides what a
 * click on the map does, and Render shows the matching button or the edit box. Flags live in the
 * career record and are read from it anew at each use, while text being typed stays in two line
 * buffers until Enter. Drawing and hit tests share MapPoint, so a truck stop is clicked where it
 * is seen.
 */
#include "game/equipment/AreaMap.h"

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "driver/qBitmap.h"
#include "game/equipment/AreaObjects.h"
#include "game/equipment/ItemTable.h"
#include "game/equipment/LandVehicle.h"
#include "game/hunt/CareerRecord.h"
#include "game/hunt/Creature.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/GameApp.h"
#include "game/shell/PanelHold.h"
#include "props/MarkerProps.h"
#include "props/qTerrainObject.h"
#include "render/qSprite.h"
#include "terrain/qTerrain.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

namespace
{
constexpr int32_t kGpsItem = 27;
constexpr int32_t kEscKey = 27, kEnterKey = 13, kBackspaceKey = 8, kSpaceKey = 32;
constexpr float kTextScale = 0.5f;
constexpr float kCreatureScale = 0.6f;
constexpr int32_t kHintX = 115, kHintY = 360;
constexpr int32_t kHunterMarkerOffset = 16;
constexpr float kHunterLift = 5.0f;
constexpr const char* kStopHint = "Click here to drive to this truck stop";
constexpr const char* kTooFar = "Your truck is too far away!";
//! Career area value whose map is "map0.tga": the pictures count from the area before the first.
constexpr int32_t kFirstMapArea = -1;
//! Map records hold a screen point and two texts.
constexpr size_t kFlagRecordSize = 8 + 2 * MapFlag::kTextSize;
// 4 + 4 + 256 + 256 = 520 bytes. Read and Write copy this many bytes from and to a career record,
// so the two sizes may only change together.
static_assert(kFlagRecordSize == CareerRecord::kMapMarkSize);

//! The sprite at the scale, centred on the point.
void CentreSprite(qSprite& sprite, const Vector3& point, float scale)
{
    sprite.scale = scale;
    // Half the scaled size is taken off: a sprite 32 wide at scale 0.6 on x 200 starts at 200 -
    // 9.6, cut to 190.
    sprite.x = static_cast<int32_t>(point.x - static_cast<float>(SpriteWidth(sprite)) * scale * 0.5f);
    sprite.y = static_cast<int32_t>(point.y - static_cast<float>(SpriteHeight(sprite)) * scale * 0.5f);
}

bool StrictlyInside(int32_t x, int32_t y, int32_t left, int32_t top, int32_t width, int32_t height)
{
    // The edges themselves do not count: with left 460 and width 40, x from 461 to 499 is inside.
    return x > left && x < left + width && y > top && y < top + height;
}

int32_t Width(qBitmap* picture)
{
    return picture ? picture->GetWidth() : 0;
}

int32_t Height(qBitmap* picture)
{
    return picture ? picture->GetHeight() : 0;
}

//! Whether a release at (x, y) lies strictly inside the panel button whose top is at top.
bool OnButton(qBitmap* picture, int32_t top, int32_t x, int32_t y)
{
    // A button whose picture is not loaded cannot be pressed.
    return picture && StrictlyInside(x, y, AreaMap::kButtonX, top, Width(picture), Height(picture));
}

void Blit(qBitmap* picture, int32_t x, int32_t y, qDevice* device)
{
    if (picture)
        picture->Blit(x, y, device->GetBackBuffer());
}

void DeleteSprite(qSprite*& sprite)
{
    delete sprite;
    sprite = nullptr;
}

void CopyText(char (&to)[MapFlag::kTextSize], const char* from)
{
    // Longer text is cut to 255 characters, and the end zero is written in either case.
    std::snprintf(to, sizeof to, "%s", from);
}
} // namespace

MapFlag MapFlag::Read(const CareerRecord& career, int32_t n)
{
    // The fields are read in the order Write puts them down. The caller must keep n between 0 and
    // kMapMarks - 1, as it is not checked here.
    BinaryReader reader(career.areaMapMarks[n], kFlagRecordSize, "the career's map flags");
    MapFlag flag;
    flag.x = reader.I32("x");
    flag.y = reader.I32("y");
    // Texts are cut at their first zero or at their width.
    for (char* text : {flag.text1, flag.text2})
    {
        reader.Bytes(text, kTextSize, "text");
        // A record may fill all 256 bytes without a zero, so the last byte is given up to end the
        // text.
        text[kTextSize - 1] = '\0';
    }
    return flag;
}

void MapFlag::Write(CareerRecord& career, int32_t n) const
{
    BinaryWriter writer;
    writer.I32(x);
    writer.I32(y);
    writer.Text(text1, kTextSize);
    writer.Text(text2, kTextSize);
    // Relies on the writer holding exactly kFlagRecordSize bytes: two numbers and two texts at
    // full width.
    std::memcpy(career.areaMapMarks[n], writer.Data().data(), kFlagRecordSize);
}

AreaMap::AreaMap()
{
    allowsRunning = 1;
    movable = 1;
}

AreaMap::~AreaMap()
{
    AreaMap::Release();
}

void AreaMap::Load(qDevice* device)
{
    LoadIcon(device, "GameData/Items/Map1/icon.tga");
    char mapPath[64];
    // Subtracting -1 adds one: area 0 loads "map1.tga", and area -1 loads "map0.tga".
    std::snprintf(mapPath, sizeof mapPath, "GameData/Items/Map1/map%d.tga", gHuntSession->career.area - kFirstMapArea);
    const struct
    {
        qBitmap** slot;
        const char* path;
    } pictures[] = {{&mapPicture, mapPath},
                    {&panel, "GameData/Items/Map1/intface.tga"},
                    {&placeButton, "GameData/Items/Map1/PlaceD.tga"},
                    {&deleteButton, "GameData/Items/Map1/DelD.tga"},
                    {&editButton, "GameData/Items/Map1/EditD.tga"},
                    {&doneButton, "GameData/Items/Map1/DoneD.tga"},
                    {&editBox, "GameData/Items/Map1/editText.tga"},
                    {&hunterMarker, "GameData/Items/Map1/guyeth.tga"}};
    const struct
    {
        qSprite** slot;
        const char* path;
    } sprites[] = {{&truckStopMarker, "GameData/Items/Map1/truck.tga"},
                   {&truckStopHover, "GameData/Items/Map1/trucks.tga"},
                   {&blueFlag, "GameData/Items/Map1/flagB.tga"},
                   {&greenFlag, "GameData/Items/Map1/flagG.tga"}};
    // What loaded before a failure is freed by the destructor's Release.
    for (const auto& picture : pictures)
        *picture.slot = LoadPanelPicture(picture.path);
    // The slots are overwritten without freeing what they held, so Release must come before a
    // second Load.
    for (const auto& sprite : sprites)
        *sprite.slot = new qSprite(device, sprite.path);
    // Forgets the object of the area before, so that the next opening searches again.
    truckObject = nullptr;
}

void AreaMap::Release()
{
    // A picture or sprite added to Load must be listed here too, or it is not freed.
    for (qBitmap** picture :
         {&mapPicture, &panel, &placeButton, &deleteButton, &editButton, &doneButton, &editBox, &hunterMarker})
        ReleasePanelPicture(*picture);
    for (qSprite** sprite : {&truckStopMarker, &truckStopHover, &blueFlag, &greenFlag})
        DeleteSprite(*sprite);
    Tool::Release();
}

bool AreaMap::Activate()
{
    Hunter* hunter = gHuntSession->hunter;
    // The inUse test also protects savedControlMode: opening twice would save kPointer, and
    // closing would then leave the hunter in pointer control.
    if (!hunter || hunter->motionState == Hunter::kFixed || inUse)
    {
        gHuntSession->SetActiveTool(nullptr);
        return false;
    }
    savedControlMode = hunter->controlMode;
    hunter->controlMode = Hunter::kPointer;
    hunter->backpackOpen = 0;
    // A map closed in the middle of typing or placing opens again in browse mode.
    mode = kBrowse;
    // Searched only while unknown. If the area has no such object, each opening tries again, and
    // the truck stops are neither drawn nor clickable.
    if (!truckObject)
        truckObject = FindAreaObject("TRUCK");
    if (auto* truck = dynamic_cast<LandVehicle*>(GetSetupTool(SetupTool::Truck)))
        truck->parkedObject = truckObject;
    blinkTimer = kBlinkMs;
    blinkOn = 1;
    inUse = 1;
    return false;
}

bool AreaMap::Deactivate()
{
    // Without this test, a call while the map is closed would put an old control mode back on the
    // hunter.
    if (!inUse)
        return false;
    if (Hunter* hunter = gHuntSession->hunter)
    {
        hunter->controlMode = savedControlMode;
        // The pointer may have been left anywhere on the map, so mouse look starts again from the
        // middle of the screen.
        if (savedControlMode == Hunter::kMouseLook)
        {
            qDevice* device = gGameApp->device;
            gGameApp->SetMousePos(device->GetScreenWidth() / 2, device->GetScreenHeight() / 2);
        }
    }
    // Cleared before the tool is dropped, so that a call coming back into Deactivate ends at its
    // first test.
    inUse = 0;
    gHuntSession->SetActiveTool(nullptr);
    return false;
}

Vector3 AreaMap::MapPoint(const Vector3& world) const
{
    const qTerrain* terrain = AreaTerrain();
    const float extentX = terrain ? terrain->cellSize * static_cast<float>(terrain->width) : 0.0f;
    const float extentZ = terrain ? terrain->cellSize * static_cast<float>(terrain->height) : 0.0f;
    // Without a terrain the extents are 0. The map's top left corner is returned instead of
    // dividing by them.
    if (extentX <= 0.0f || extentZ <= 0.0f)
        return Vector3(static_cast<float>(kMapX), static_cast<float>(kMapY), 0.0f);
    const float w = static_cast<float>(Width(mapPicture)), h = static_cast<float>(Height(mapPicture));
    // The world's origin is the middle of the picture, and z grows upwards on it. With extents of
    // 1000 and a picture 332 wide and high, the world point x 250, z 250 gives 114 + 0.75 * 332 =
    // 363 and 13 + 0.25 * 332 = 96.
    return Vector3(static_cast<float>(kMapX) + (extentX * 0.5f + world.x) / extentX * w,
                   static_cast<float>(kMapY) + (1.0f - (extentZ * 0.5f + world.z) / extentZ) * h, 0.0f);
}

TruckStopProp* AreaMap::StopAt(int32_t x, int32_t y) const
{
    if (!truckStopMarker)
        return nullptr;
    for (qListNode<TruckStopProp>* node = TruckStopProp::registry.head; node; node = node->next)
    {
        const TruckStopProp* stop = node->item;
        const Vector3 point = MapPoint(Vector3(stop->position[0], stop->position[1], stop->position[2]));
        const int32_t width = SpriteWidth(*truckStopMarker), height = SpriteHeight(*truckStopMarker);
        // The same rectangle as CentreSprite gives at scale 1, which Render uses for the stops.
        // Change one and the other must follow, or clicks miss the drawn marker. Where markers
        // overlap, the first stop in the registry wins.
        const int32_t left = static_cast<int32_t>(point.x - static_cast<float>(width) * 0.5f);
        const int32_t top = static_cast<int32_t>(point.y - static_cast<float>(height) * 0.5f);
        if (StrictlyInside(x, y, left, top, width, height))
            return node->item;
    }
    return nullptr;
}

int32_t AreaMap::FlagAt(int32_t x, int32_t y) const
{
    for (int32_t n = 0; n < CareerRecord::kMapMarks; ++n)
    {
        const MapFlag flag = MapFlag::Read(gHuntSession->career, n);
        // The stored point is the square's top left corner, not its middle: a flag at (200, 100)
        // answers from (201, 101) to (231, 131).
        if (flag.Used() && StrictlyInside(x, y, flag.x, flag.y, kFlagSize, kFlagSize))
            return n;
    }
    return -1;
}

bool AreaMap::Render(qDevice* device)
{
    int32_t mouseX = 0, mouseY = 0;
    gGameApp->GetMousePos(&mouseX, &mouseY);
    Blit(panel, kPanelX, kPanelY, device);
    Blit(mapPicture, kMapX, kMapY, device);
    std::string hint;

    // The overlay state is switched off for the stop markers and back on after the loop, so no
    // return may be added between the two calls.
    device->SetOverlayState(false);
    if (truckObject && truckStopMarker && truckStopHover)
    {
        // Asked once for the whole frame, so at most one stop is highlighted even where markers
        // overlap.
        TruckStopProp* hovered = StopAt(mouseX, mouseY);
        for (qListNode<TruckStopProp>* node = TruckStopProp::registry.head; node; node = node->next)
        {
            const TruckStopProp* stop = node->item;
            const Vector3 point = MapPoint(Vector3(stop->position[0], stop->position[1], stop->position[2]));
            qSprite* look = truckStopMarker;
            if (node->item == hovered)
            {
                look = truckStopHover;
                hint = kStopHint;
            }
            CentreSprite(*look, point, 1.0f);
            look->Draw(device);
        }
    }
    device->SetOverlayState(true);

    const Hunter* hunter = gHuntSession->hunter;
    // The blinking position needs the GPS item. Without it the map shows stops and flags but not
    // the hunter.
    if (hunter && GetItemInstance(kGpsItem) && blinkOn && hunterMarker)
    {
        const Vector3 point = MapPoint(hunter->position);
        Blit(hunterMarker, static_cast<int32_t>(point.x) - kHunterMarkerOffset,
             static_cast<int32_t>(point.y) - kHunterMarkerOffset, device);
    }

    if (blueFlag)
        for (int32_t n = 0; n < CareerRecord::kMapMarks; ++n)
        {
            const MapFlag flag = MapFlag::Read(gHuntSession->career, n);
            if (!flag.Used())
                continue;
            blueFlag->x = flag.x;
            blueFlag->y = flag.y;
            blueFlag->scale = 1.0f;
            blueFlag->Draw(device);
        }

    if (gHuntSession->cheatMode)
        DrawCreatures(device);

    // The timer restarts at the full 400 ms and drops any excess, so one very long frame toggles
    // the mark once, not several times.
    blinkTimer -= device->GetFrameTime();
    if (blinkTimer <= 0)
    {
        blinkOn = !blinkOn;
        blinkTimer = kBlinkMs;
    }

    GameApp& app = *gGameApp;
    BitmapFont* font = app.fonts[GameApp::kSmallFont];
    switch (mode)
    {
    case kPlaceFlag:
        Blit(placeButton, kButtonX, kPlaceButtonY, device);
        app.SetCursorImage(nullptr);
        // The flag hangs from the pointer by its top left corner, the same point MouseUp stores,
        // so it lands where it is shown.
        if (greenFlag)
        {
            greenFlag->x = mouseX;
            greenFlag->y = mouseY;
            greenFlag->Draw(device);
        }
        break;
    case kDeleteFlag:
        Blit(deleteButton, kButtonX, kDeleteButtonY, device);
        app.SetCursorImage(app.cursorImages[GameApp::kArrowCursor]);
        break;
    case kEditFlag:
        Blit(editButton, kButtonX, kEditButtonY, device);
        app.SetCursorImage(app.cursorImages[GameApp::kArrowCursor]);
        break;
    case kBrowse:
        app.SetCursorImage(app.cursorImages[GameApp::kArrowCursor]);
        break;
    case kTyping:
        if (editBox)
        {
            const int32_t boxX = (device->GetScreenWidth() - editBox->GetWidth()) / 2;
            const int32_t boxY = (device->GetScreenHeight() - editBox->GetHeight()) / 2;
            Blit(editBox, boxX, boxY, device);
            if (font)
            {
                // The underscore follows the line that typingLine names and blinks in step with
                // the hunter marker, as both use blinkOn.
                const bool mark = blinkOn != 0;
                font->PrintScaledF(device, boxX + 6, boxY + 25, kTextScale, "%s%s", line1,
                                   mark && typingLine == 0 ? "_" : "");
                font->PrintScaledF(device, boxX + 6, boxY + 35, kTextScale, "%s%s", line2,
                                   mark && typingLine == 1 ? "_" : "");
            }
        }
        break;
    default:
        break;
    }

    // Comes after the truck stops, so where both lie under the mouse the flag's text replaces the
    // stop's hint.
    if (const int32_t n = FlagAt(mouseX, mouseY); n >= 0)
    {
        const MapFlag flag = MapFlag::Read(gHuntSession->career, n);
        hint = std::string(flag.text1) + "\n" + flag.text2;
    }

    if (!hint.empty() && font)
    {
        device->SetOverlayState(false);
        font->red = font->green = font->blue = 1.0f;
        // The text goes through "%s" because a percent sign in a flag's label must not be read as
        // a format.
        font->PrintScaledF(device, kHintX, kHintY, kTextScale, "%s", hint.c_str());
        device->SetOverlayState(true);
    }
    return true;
}

void AreaMap::DrawCreatures(qDevice* device)
{
    qSprite* const* markers = gHuntSession->indicatorSprites;
    for (qListNode<Creature>* node = gHuntSession->creatures.head; node; node = node->next)
    {
        const Creature* creature = node->item;
        const int32_t status = creature->species ? creature->species->status : kSpeciesGame;
        // The session's markers by status; the dead animals' one is not used here.
        qSprite* marker = status == kSpeciesVarmint     ? markers[2]
                          : status == kSpeciesProtected ? markers[3]
                                                        : markers[0];
        const Vector3 point = MapPoint(creature->position);
        if (marker)
        {
            CentreSprite(*marker, point, kCreatureScale);
            marker->Draw(device);
            // These sprites belong to the session, so the map's smaller scale is taken off again
            // after drawing.
            marker->scale = 1.0f;
        }
        // Protected animals get a marker but no line to where they are heading.
        if (status != kSpeciesProtected && creature->waypoint)
        {
            const float* at = creature->waypoint->position;
            const Vector3 destination = MapPoint(Vector3(at[0], at[1], at[2]));
            device->GetBackBuffer()->DrawLine(point.x, point.y, destination.x, destination.y, kTravelLineColor);
        }
    }
}

void AreaMap::DriveToStop(const TruckStopProp& stop)
{
    Hunter* hunter = gHuntSession->hunter;
    if (!hunter || !truckObject || !truckObject->instance)
        return;
    const AreaInstance* truck = truckObject->instance;
    const Vector3 delta = hunter->position - Vector3(truck->x, truck->y, truck->z);
    // The distance counts height as well, and the limit itself is too far: a truck 120 away in x
    // and 160 in z, at the same height, is exactly 200 away and is refused.
    if (std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z) >= kTruckReach)
    {
        std::snprintf(gHuntSession->hudMessage, sizeof gHuntSession->hudMessage, "%s", kTooFar);
        gHuntSession->hudMessageTime = kTooFarMs;
        return;
    }
    // The height is 0 only until the ground at this x and z has been looked up.
    Vector3 beside(stop.position[0] - kBesideStop, 0.0f, stop.position[2]);
    const qTerrain* terrain = AreaTerrain();
    // Without a terrain the stop's own height serves as the ground. The lift puts the hunter 5
    // above it.
    beside.y = (terrain ? terrain->GetHeightAt(beside) : stop.position[1]) + kHunterLift;
    hunter->position = beside;
    hunter->SetAngles(0.0f, std::numbers::pi_v<float> / 2.0f, 0.0f);
    ParkAtTruckStop(truckObject, stop);
}

bool AreaMap::MouseUp(int32_t button, int32_t x, int32_t y)
{
    // The right button only closes the map: a click meant to dismiss it must not also
    // place, delete or edit a flag, or move the truck.
    if (button == 1)
    {
        gHuntSession->SetActiveTool(nullptr);
        return false;
    }

    // Pressing the button of the mode already on goes back to browsing.
    if (OnButton(placeButton, kPlaceButtonY, x, y))
        mode = mode == kPlaceFlag ? kBrowse : kPlaceFlag;
    if (OnButton(deleteButton, kDeleteButtonY, x, y))
        mode = mode == kDeleteFlag ? kBrowse : kDeleteFlag;
    if (OnButton(editButton, kEditButtonY, x, y))
        mode = mode == kEditFlag ? kBrowse : kEditFlag;

    CareerRecord& career = gHuntSession->career;
    // The map ends at x 446 and the buttons begin at 460, so the click that picks place mode
    // cannot also place a flag.
    if (mode == kPlaceFlag && x > kMapX && x < kMapRight && y > kMapY && y < kMapBottom)
    {
        // With every flag in use the click places nothing and the map stays in place mode.
        for (int32_t n = 0; n < CareerRecord::kMapMarks; ++n)
        {
            if (MapFlag::Read(career, n).Used())
                continue;
            MapFlag flag;
            flag.x = x;
            flag.y = y;
            // The record is taken at once, with empty texts. Enter fills them in later, and ESC
            // frees the record again.
            flag.Write(career, n);
            newFlag = n;
            // At most one of newFlag and editedFlag names a record: starting one clears the other,
            // so Enter writes to a single flag.
            editedFlag = -1;
            line1[0] = line2[0] = '\0';
            typingLine = 0;
            mode = kTyping;
            break;
        }
    }

    // A flag placed just above has already set kTyping, so this same click cannot delete or edit a
    // neighbour it overlaps.
    if (const int32_t n = FlagAt(x, y); n >= 0)
    {
        MapFlag flag = MapFlag::Read(career, n);
        if (mode == kDeleteFlag)
        {
            // Setting x to -1 is all it takes to free a record. The old texts stay in it until a
            // new flag overwrites them.
            flag.x = -1;
            flag.Write(career, n);
            mode = kBrowse;
        }
        else if (mode == kEditFlag)
        {
            editedFlag = n;
            newFlag = -1;
            CopyText(line1, flag.text1);
            CopyText(line2, flag.text2);
            // Editing goes on in the second line if that already holds text.
            typingLine = line2[0] != '\0' ? 1 : 0;
            mode = kTyping;
        }
    }

    if (truckObject)
        if (TruckStopProp* stop = StopAt(x, y))
        {
            DriveToStop(*stop);
            // The map closes even when the truck was too far away, which leaves the message to be
            // read on the screen.
            gHuntSession->SetActiveTool(nullptr);
            return false;
        }

    if (OnButton(doneButton, kDoneButtonY, x, y))
        gHuntSession->SetActiveTool(nullptr);
    return false;
}

void AreaMap::Type(char c)
{
    char* line = typingLine == 0 ? line1 : line2;
    const size_t length = std::strlen(line);
    // The width rules alone do not bound a line of narrow glyphs: the buffer does.
    if (length + 1 >= static_cast<size_t>(MapFlag::kTextSize))
        return;
    line[length] = c;
    line[length + 1] = '\0';
}

bool AreaMap::KeyDown(int32_t key)
{
    CareerRecord& career = gHuntSession->career;
    if (key == kEscKey)
    {
        if (mode == kTyping)
        {
            mode = kBrowse;
            // Only a flag just created is freed. An edited one keeps its old texts, because its
            // record is not touched before Enter.
            if (newFlag >= 0)
            {
                MapFlag flag = MapFlag::Read(career, newFlag);
                flag.x = -1;
                flag.Write(career, newFlag);
            }
        }
        else
            gHuntSession->SetActiveTool(nullptr);
        return false;
    }
    if (key == kEnterKey)
    {
        if (mode == kTyping)
        {
            // The index that is -1 is skipped, so this writes the one flag being created or
            // edited.
            for (const int32_t n : {newFlag, editedFlag})
                if (n >= 0)
                {
                    MapFlag flag = MapFlag::Read(career, n);
                    CopyText(flag.text1, line1);
                    CopyText(flag.text2, line2);
                    flag.Write(career, n);
                }
            mode = kBrowse;
        }
        return false;
    }
    if (key == kBackspaceKey)
    {
        // Deletes from the second line until it is empty, then from the end of the first. No mode
        // is checked: placing and editing both refill the two lines before typing starts.
        char* line = line2[0] != '\0' ? line2 : line1;
        if (const size_t length = std::strlen(line); length > 0)
            line[length - 1] = '\0';
        return false;
    }

    BitmapFont* font = gGameApp->fonts[GameApp::kSmallFont];
    if (font)
    {
        // The colour stays on the shared font, so Render prints the typed lines in it until
        // something, such as a hint, sets another.
        font->red = 0.96f;
        font->green = 1.0f;
        font->blue = 0.62f;
        typingLine = font->GetTextWidth(line1) / 2 < kLine1Limit ? 0 : 1;
        // A full second line swallows the key instead of passing it on to the hunt.
        if (typingLine == 1 && font->GetTextWidth(line2) / 2 > kLine2Limit)
            return false;
    }
    if (key == kSpaceKey)
    {
        Type(' ');
        return false;
    }
    if (key >= '0' && key <= '9')
    {
        Type(static_cast<char>(key));
        return false;
    }
    if (key >= 'A' && key <= 'Z')
    {
        // Letter keys come as capitals: without Shift, 'H' (72) becomes 72 - 65 + 97 = 104, 'h'.
        // As with digits and spaces, the map takes them in every mode, not only while typing.
        Type(static_cast<char>(gGameApp->ShiftDown() ? key : key - 'A' + 'a'));
        return false;
    }
    return true;
}
