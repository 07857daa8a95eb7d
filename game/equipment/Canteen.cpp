/*
 * Gives the hunter a limited number of drinks, each adding life up to the session's maximum. A use
 * gives up the active-tool slot before anything else, so an empty canteen ends the same way as a
 * full one, and the count left is drawn over the icon.
 */
#include "game/equipment/Canteen.h"

#include "core/TeskError.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/platform/BitmapFont.h"
#include "game/platform/Sound2D.h"
#include "game/shell/GameApp.h"
#include "sound/Sound.h"

Canteen::Canteen()
{
    allowsRunning = 1;
    movable = 1;
}

Canteen::~Canteen()
{
    Canteen::Release();
}

void Canteen::Load(qDevice* device)
{
    LoadIcon(device, "GameData/Items/Canteen/icon.tga");
    drinks = kFullDrinks;
    // Frees the gulp of an earlier load; deleting null does nothing.
    delete gulp;
    gulp = new Sound2D;
    if (gulp->Create(gGameApp->soundSystem, "Sound/gulp.wav") < 0)
        throw TeskError("%s", gulp->lastError ? gulp->lastError : "Sound/gulp.wav");
}

void Canteen::Release()
{
    delete gulp;
    gulp = nullptr;
    Tool::Release();
}

bool Canteen::Activate()
{
    gHuntSession->SetActiveTool(nullptr);
    if (drinks == 0)
        return false;
    if (Hunter* hunter = gHuntSession->hunter)
    {
        // With a cap of 100, a life of 97 becomes 102 and is cut to 100.
        hunter->life += kLifePerDrink;
        const float cap = static_cast<float>(gHuntSession->GetMaxLife());
        if (hunter->life > cap)
            hunter->life = cap;
    }
    --drinks;
    if (gulp)
        gulp->Play(kKeepStoredValue, kKeepStoredValue);
    return false;
}

void Canteen::DrawIcon(qDevice* device, int32_t x, int32_t y)
{
    Tool::DrawIcon(device, x, y);
    BitmapFont* font = gGameApp->fonts[GameApp::kSmallFont];
    if (!font)
        return;
    font->red = 0.96f;
    font->green = 1.0f;
    font->blue = 0.55f;
    font->PrintScaledF(device, x + 40, y + 46, 0.5f, "%d", drinks);
}
