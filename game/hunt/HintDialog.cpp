/*
 * The constructor loads the pictures and fills the shared record list, ShowMessage selects a
 * record and starts its voice, and Draw paints whatever is selected. The message pointer points
 * into the static list, so it holds only while that list is neither refilled nor cleared. Draw and
 * HitTest test the same OK rectangle through Inside, which keeps the highlighted area and the
 * clickable area identical.
 */
#include "game/hunt/HintDialog.h"

#include "core/TeskError.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "game/equipment/KeyedPicture.h"
#include "game/platform/BitmapFont.h"
#include "game/platform/SoundStream.h"
#include "game/shell/GameApp.h"
#include "model/DataPath.h"
#include "pack/PackFile.h"

#include <cstdio>
#include <string>

std::vector<HintRecord> HintDialog::records;

namespace
{
constexpr const char* kHintFile = "GameData/People/helper.txt";
// The order matters: a record's portrait number indexes the pictures loaded from this list.
constexpr const char* kPortraitFiles[HintDialog::kPortraits] = {
    "GameData/People/warden.tga",     "GameData/People/OrrinDalby.tga", "GameData/People/WadePellam.tga",
    "GameData/People/ColeVarnum.tga", "GameData/People/HaleBrisco.tga", "GameData/People/NedColvane.tga",
    "GameData/People/RoyTessing.tga", "GameData/People/AmosTobrecht.tga",
};
constexpr float kTextScale = 0.5f;

// Turns a failed load into an exception, so the constructor needs only one cleanup path.
qBitmap* RequireKeyedPicture(const char* path)
{
    std::string error;
    qBitmap* picture = LoadKeyedPicture(gGameApp->device, DataFilePath(path).c_str(), &error);
    if (!picture)
        throw TeskError("%s", error.c_str());
    return picture;
}

// Both borders are excluded: at left 177 and width 40, px 178 to 216 are inside. A null picture is
// never hit.
bool Inside(qBitmap* picture, int32_t left, int32_t top, int32_t px, int32_t py)
{
    return picture && left < px && px < left + picture->GetWidth() && top < py && py < top + picture->GetHeight();
}
} // namespace

HintDialog::HintDialog()
{
    x = y = 0;
    visible = enabled = 1;
    PackSetExtension(".za");
    try
    {
        for (int i = 0; i < kPortraits; ++i)
            portraits[i] = RequireKeyedPicture(kPortraitFiles[i]);
        window = RequireKeyedPicture("GameData/People/window.tga");
        ok = RequireKeyedPicture("GameData/People/okb.tga");
        okPressed = RequireKeyedPicture("GameData/People/okd.tga");
        okHover = RequireKeyedPicture("GameData/People/oko.tga");
        // A filled list skips the reading. A file that yields no records leaves the list empty, so
        // the next dialog reads it again.
        if (records.empty() && !ReadHintFile(kHintFile, &records))
            throw TeskError("Can't open %s", kHintFile);
    }
    catch (...)
    {
        // A throwing constructor runs no destructor: what was made goes here.
        ReleasePictures();
        throw;
    }
}

HintDialog::~HintDialog()
{
    StopVoice();
    ReleasePictures();
    // Cleared along with the records, since it points into them.
    message = nullptr;
    records.clear();
}

// Works on a half-loaded dialog, because the member initialisers make unloaded pictures null. Each
// slot is nulled after its release, so a second run does nothing.
void HintDialog::ReleasePictures()
{
    for (qBitmap*& picture : portraits)
    {
        if (picture)
            picture->Release();
        picture = nullptr;
    }
    for (qBitmap** slot : {&window, &ok, &okPressed, &okHover})
    {
        if (*slot)
            (*slot)->Release();
        *slot = nullptr;
    }
}

void HintDialog::StopVoice()
{
    if (!voice)
        return;
    voice->Pause();
    delete voice;
    voice = nullptr;
}

void HintDialog::ShowMessage(int32_t n)
{
    // With five records, 0 to 4 select one, while -1 and 5 give null.
    message = n >= 0 && static_cast<size_t>(n) < records.size() ? &records[static_cast<size_t>(n)] : nullptr;
    // The old voice stops even when the new message has no recording, so it never talks over
    // another text.
    StopVoice();
    char name[64];
    std::snprintf(name, sizeof name, "Sound/Warden/v%d.wav", n + 1);
    PackSetExtension(".za");
    PackFile* file = PackOpen(name, "rb");
    if (!file)
        return;
    // The file was opened only to learn whether it exists; the stream opens it again by name.
    PackClose(file);
    auto* stream = new SoundStream;
    // A negative result means failure. The voice then stays null and the message is shown
    // silently.
    if (stream->Create(gGameApp->soundSystem, name) < 0)
    {
        delete stream;
        return;
    }
    stream->Start();
    voice = stream;
}

void HintDialog::Draw()
{
    qDevice* device = gGameApp->device;
    qBitmap* backBuffer = device->GetBackBuffer();
    if (window)
        window->Blit(x, y, backBuffer);
    // A portrait index the file gives outside the eight shows no portrait.
    if (message && message->portrait >= 0 && message->portrait < kPortraits && portraits[message->portrait])
        portraits[message->portrait]->Blit(x + kPortraitLeft, y + kPortraitTop, backBuffer);
    int32_t mouseX = 0, mouseY = 0;
    gGameApp->GetMousePos(&mouseX, &mouseY);
    qBitmap* button = ok;
    // The button picture is chosen afresh on each draw from the mouse position and the left
    // button, so no hover state is stored.
    if (Inside(ok, x + kOkLeft, y + kOkTop, mouseX, mouseY))
        button = gGameApp->LeftButtonDown() ? okPressed : okHover;
    if (button)
        button->Blit(x + kOkLeft, y + kOkTop, backBuffer);
    BitmapFont* font = gGameApp->fonts[GameApp::kSmallFont];
    if (!message || !font)
        return;
    // The font belongs to the application and others draw with it, so its colour is put back
    // afterwards.
    const float saved[3] = {font->red, font->green, font->blue};
    font->red = font->green = font->blue = 1.0f;
    // The overlay state is off just for the text and is then set to true, whatever it was before.
    device->SetOverlayState(false);
    font->DrawText(device, x + kTextLeft, y + kTextTop, kTextScale, message->body.c_str());
    device->SetOverlayState(true);
    font->red = saved[0];
    font->green = saved[1];
    font->blue = saved[2];
}

bool HintDialog::HitTest(int32_t px, int32_t py)
{
    return Inside(ok, x + kOkLeft, y + kOkTop, px, py);
}
