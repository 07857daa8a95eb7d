// The hunter's views: the four view modes with their sub-views, where the camera goes in
// each, and the developer camera adjustment that edits those places while the game runs.
#include "game/equipment/ItemTable.h"
#include "game/hunt/Hunter.h"

#include "game/hunt/HuntSession.h"
#include "game/platform/InputSystem.h"
#include "game/platform/MatrixHelpers.h"
#include "game/platform/RotationHelpers.h"
#include "game/shell/GameApp.h"
#include "qFrame/qCamera.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace
{
//! One 1/64 turn in radians.
constexpr float kTurn64 = 3.14159265f / 32.0f;
constexpr int32_t kLeftCtrl = 29, kRightCtrl = 157;
constexpr int32_t kLeftShift = 42, kRightShift = 54;
//! Virtual keys of the camera adjustment.
constexpr int32_t kOpenBracket = 0xDB, kCloseBracket = 0xDD, kSemicolon = 0xBA, kQuote = 0xDE;
constexpr int32_t kPeriod = 0xBE, kSlash = 0xBF;
constexpr int32_t kHome = 0x24, kEnd = 0x23, kArrowLeft = 0x25, kArrowRight = 0x27;
constexpr int32_t kPageUp = 0x21, kPageDown = 0x22;
constexpr int32_t kNumpad1 = 0x61, kNumpad3 = 0x63, kNumpad4 = 0x64, kNumpad6 = 0x66, kNumpad7 = 0x67, kNumpad9 = 0x69;
constexpr float kLeastIncrement = 0.05f, kMostIncrement = 1.0f;

//! The step of the position edits, for the rest of the run.
float increment = 1.0f;

bool Held(int32_t first, int32_t second)
{
    InputSystem* input = gGameApp->input;
    return input && ((input->GetKeyState(first) | input->GetKeyState(second)) & 0x80) != 0;
}

// Placement angles count 64ths of a turn: 32 becomes pi radians, half a turn.
Matrix3 Turned(const Vector3& angles)
{
    Matrix3 turn;
    EulerMatrix3(turn, angles.x * kTurn64, angles.y * kTurn64, angles.z * kTurn64);
    return turn;
}
} // namespace

// Rows are the view modes and columns their sub-views; spare columns stay zero. An entry holds the
// offset, the angles and the swings flag. In the last row the camera stands 10 above and 30 ahead
// of the hunter, and the angle of 32 is half a turn, so it looks back at him.
const CameraPlacement Hunter::kDefaultPlacements[kViewModes][3] = {
    {{{0.0f, 3.4f, 0.0f}, {}, 1}, {}, {}},
    {{{0.0f, 3.0f, -8.0f}, {}, 1}, {{0.0f, 3.0f, -16.0f}, {}, 0}, {{0.0f, 11.0f, -37.0f}, {}, 0}},
    {{{0.0f, 40.0f, -19.0f}, {12.0f, 0.0f, 0.0f}, 0}, {{0.0f, 3.0f, -13.0f}, {33.0f, -32.0f, 32.0f}, 0}, {}},
    {{{0.0f, 10.0f, 30.0f}, {-4.0f, 32.0f, 0.0f}, 0}, {}, {}},
};

// The working copies that PlaceCamera reads and AdjustCamera edits, while the defaults stay as
// they are. Keep them below the defaults: objects in one source file are initialised in the order
// of their definitions.
CameraPlacement Hunter::placements[kViewModes][3] = {
    {kDefaultPlacements[0][0], kDefaultPlacements[0][1], kDefaultPlacements[0][2]},
    {kDefaultPlacements[1][0], kDefaultPlacements[1][1], kDefaultPlacements[1][2]},
    {kDefaultPlacements[2][0], kDefaultPlacements[2][1], kDefaultPlacements[2][2]},
    {kDefaultPlacements[3][0], kDefaultPlacements[3][1], kDefaultPlacements[3][2]},
};

// With step set, asking for the current mode moves to its next sub-view and wraps to the first.
// Otherwise the mode is entered with a level look and keeps the sub-view it had before. A mode out
// of range changes nothing.
void Hunter::SetViewMode(int32_t mode, bool step)
{
    if (mode < 0 || mode >= kViewModes)
        return;
    if (mode == viewMode && step)
    {
        subView[mode] = (subView[mode] + 1) % kSubViews[mode];
        return;
    }
    // This must agree with the new mode, or the next PlaceCamera would switch between first and
    // third person to match the old wish.
    thirdPersonWanted = mode != 0;
    lookPitch = 0.0f;
    if (viewFrame)
    {
        // Modes 0 and 1 place the frame relative to the hunter, so it hangs on him; modes 2 and 3
        // compute world positions and need it free.
        if (mode <= 1)
            viewFrame->SetParent(this);
        else
            viewFrame->Detach();
    }
    viewMode = mode;
}

// Goes through the sub-views of a mode before moving to the next mode, and from the last mode back
// to mode 0.
void Hunter::NextView()
{
    if (subView[viewMode] < kSubViews[viewMode] - 1)
    {
        ++subView[viewMode];
        return;
    }
    const int32_t next = (viewMode + 1) % kViewModes;
    SetViewMode(next, false);
    // SetViewMode leaves the sub-view alone, so a mode reached by cycling is put on its first one
    // here.
    subView[next] = 0;
}

void Hunter::PlaceCamera(float seconds)
{
    // The tracking tool's flight owns the camera while it runs.
    if (gHuntSession && gHuntSession->activeTool && gHuntSession->activeTool == GetSetupTool(SetupTool::TrackFinder))
        return;
    // Other code, such as Motion in the fixed state, changes only the wish; the mode follows here,
    // before the placement is looked up.
    if (thirdPersonWanted && viewMode == 0)
        SetViewMode(1, false);
    else if (!thirdPersonWanted && viewMode != 0)
        SetViewMode(0, false);
    if (!viewFrame || !camera)
        return;
    const CameraPlacement& place = placements[viewMode][subView[viewMode]];
    switch (viewMode)
    {
    case 0:
        camera->position = Vector3();
        camera->orientation = IdentityMatrix3;
        // The crouch offset lowers or raises the eye on top of the placement, so edits to the
        // placement hold in both postures.
        viewFrame->position = place.offset + Vector3(0.0f, crouchEyeOffset, 0.0f);
        if (motionState == kFreeFlight)
            viewFrame->orientation = IdentityMatrix3;
        else
            EulerMatrix3(viewFrame->orientation, lookPitch, 0.0f, 0.0f);
        break;
    case 1:
        camera->orientation = IdentityMatrix3;
        if (place.swings)
        {
            // Far cameras swing less with the look pitch.
            const float swing = std::clamp((50.0f - Length(place.offset)) * 0.02f, 0.0f, 1.0f);
            // The offset sits on the camera and the rotation on its parent frame, so the camera
            // circles the hunter instead of turning on the spot.
            camera->position = place.offset;
            viewFrame->position = Vector3();
            EulerMatrix3(viewFrame->orientation, lookPitch * swing, 0.0f, 0.0f);
        }
        else
        {
            // A placement that does not swing discards the pitch each frame, so none builds up to
            // show later.
            lookPitch = 0.0f;
            camera->position = Vector3();
            viewFrame->position = place.offset;
            viewFrame->orientation = IdentityMatrix3;
        }
        break;
    case 2:
        camera->position = Vector3();
        camera->orientation = IdentityMatrix3;
        // The offset runs along the world axes, so this view follows the hunter's position but
        // does not turn with him.
        viewFrame->position = position + place.offset;
        viewFrame->orientation = Turned(place.angles);
        viewFrame->UpdateTree(seconds);
        break;
    default:
    {
        camera->position = Vector3();
        camera->orientation = IdentityMatrix3;
        const Vector3 right(orientation[0], orientation[1], orientation[2]);
        const Vector3 up(orientation[3], orientation[4], orientation[5]);
        const Vector3 ahead(orientation[6], orientation[7], orientation[8]);
        // Here the offset is measured along the hunter's own right, up and ahead axes, and the
        // next line adds his orientation to the angles, so the view turns with him.
        viewFrame->position = position + right * place.offset.x + up * place.offset.y + ahead * place.offset.z;
        Matrix3Multiply(Turned(place.angles), viewFrame->orientation, orientation);
        viewFrame->UpdateTree(seconds);
        break;
    }
    }
}

// With Ctrl held, letters, digits and spaces collect in typedLetters until they contain the
// configured word, which switches the adjustment mode. Without Ctrl, and in that mode, the key
// goes to AdjustCamera and the new values are shown. The result is false on each path.
bool Hunter::CameraAdjustKey(int32_t key)
{
    const bool ctrl = Held(kLeftCtrl, kRightCtrl);
    const bool letter = key >= 'A' && key <= 'Z';
    if (ctrl && (letter || (key >= '0' && key <= '9') || key == ' '))
    {
        size_t length = std::strlen(typedLetters);
        // The letter and its terminator must fit.
        if (length >= kTypedLetters - 1)
            length = 0;
        // Letter keys arrive as capitals, so they are lowered unless Shift is held; the match with
        // the word is case-sensitive.
        typedLetters[length] =
            letter && !Held(kLeftShift, kRightShift) ? static_cast<char>(std::tolower(key)) : static_cast<char>(key);
        typedLetters[length + 1] = '\0';
        const std::string& word = gGameApp->settings.cameraAdjustWord;
        // An empty word is ruled out first, because strstr finds it in any text and each key would
        // switch the mode.
        if (!word.empty() && std::strstr(typedLetters, word.c_str()))
        {
            cameraAdjustMode = !cameraAdjustMode;
            // Cleared after a match, or the word would still be found at the next key and switch
            // the mode back.
            typedLetters[0] = '\0';
            ShowMessage(cameraAdjustMode ? "The cameras are now moveable!" : "This cameras will not move.", 2000);
        }
        return false;
    }
    if (cameraAdjustMode && !ctrl && AdjustCamera(key))
    {
        const CameraPlacement& place = placements[viewMode][subView[viewMode]];
        // Sized like the message field it is meant for; snprintf cuts longer text to fit.
        char text[sizeof gHuntSession->hudMessage];
        std::snprintf(text, sizeof text,
                      "Camera %d, View %d\nCam Location: X(SqBrackets) = %2.2f  Y(;') = %2.2f Z(./) = %2.2f\nCam "
                      "Location increment(OP): %2.2f\n1/64 Rotation: Rx(Num:79) = %2.2f  Ry(Num:46) = %2.2f  "
                      "Rz(Num:13) = %2.2f\nCama moves up-down with view?(L) %s",
                      viewMode + 1, subView[viewMode] + 1, static_cast<double>(place.offset.x),
                      static_cast<double>(place.offset.y), static_cast<double>(place.offset.z),
                      static_cast<double>(increment), static_cast<double>(place.angles.x),
                      static_cast<double>(place.angles.y), static_cast<double>(place.angles.z),
                      place.swings ? "Yes" : "No");
        ShowMessage(text, 3000);
    }
    return false;
}

// Edits the placement now in view, so PlaceCamera shows the change when it next runs. Returns
// whether the key is one of the adjustment keys.
bool Hunter::AdjustCamera(int32_t key)
{
    CameraPlacement& place = placements[viewMode][subView[viewMode]];
    switch (key)
    {
    case kOpenBracket:
        place.offset.x -= increment;
        break;
    case kCloseBracket:
        place.offset.x += increment;
        break;
    case kSemicolon:
        place.offset.y -= increment;
        break;
    case kQuote:
        place.offset.y += increment;
        break;
    case kPeriod:
        place.offset.z -= increment;
        break;
    case kSlash:
        place.offset.z += increment;
        break;
    case 'O':
        // The step stays between 0.05 and 1.0, so it cannot reach zero or reverse the direction of
        // the keys.
        increment = std::max(kLeastIncrement, increment - 0.05f);
        break;
    case 'P':
        increment = std::min(kMostIncrement, increment + 0.05f);
        break;
    // The numpad sends the navigation codes when Num Lock is off, so both codes are taken. One
    // press turns 1/64 turn, 5.625 degrees.
    case kNumpad7:
    case kHome:
        place.angles.x -= 1.0f;
        break;
    case kNumpad1:
    case kEnd:
        place.angles.x += 1.0f;
        break;
    case kNumpad4:
    case kArrowLeft:
        place.angles.y -= 1.0f;
        break;
    case kNumpad6:
    case kArrowRight:
        place.angles.y += 1.0f;
        break;
    case kNumpad9:
    case kPageUp:
        place.angles.z -= 1.0f;
        break;
    case kNumpad3:
    case kPageDown:
        place.angles.z += 1.0f;
        break;
    case 'L':
        // PlaceCamera reads this flag in view mode 1 alone.
        place.swings = !place.swings;
        break;
    default:
        return false;
    }
    return true;
}
