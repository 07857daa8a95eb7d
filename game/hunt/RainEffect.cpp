/*
 * Shows rain over the view: scrolling layers, splashes placed on the terrain ahead of the camera,
 * and a white flash with thunder at its end. Load builds the sprites and sounds; Enable starts the
 * sound loop and therefore has to come after it. Update sets the loop's sound, scrolls the layers
 * and places the splashes, while Render runs the flash timing, projects the splashes to the screen
 * and draws. The flash therefore advances only when the effect is drawn. Both methods skip the
 * rain work while the effect is disabled.
 */
#include "game/hunt/RainEffect.h"

#include "core/Random.h"
#include "core/TeskError.h"
#include "driver/TextureFormat.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "game/hunt/HuntSession.h"
#include "game/platform/Sound2D.h"
#include "game/shell/GameApp.h"
#include "model/DataPath.h"
#include "qFrame/qCamera.h"
#include "render/qSprite.h"
#include "sound/SoundSystem.h"
#include "terrain/qTerrain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr float kPi = 3.14159265f;
constexpr int32_t kFlashTexture = 16;

// The extent is the far corner of the texture rectangle. It has to equal the period that Update
// passes to Scroll for the same layer, because Scroll sets the bottom edge to the top plus that
// period; the values are 4 for the near layer and 8 for the far one.
qSprite* LoadLayer(qDevice* device, const char* file, float extent, float scale)
{
    auto* sprite = new qSprite(device, DataFilePath(file).c_str());
    sprite->texTopLeft = Vector2{0.0f, 0.0f};
    sprite->texBottomRight = Vector2{extent, extent};
    sprite->scale = scale;
    return sprite;
}

//! Moves the layer's texture rectangle down by the offset, within one period.
void Scroll(qSprite* layer, float offset, float period)
{
    if (!layer)
        return;
    // With period 4, a top of -3.9 and an offset of -0.2 give -4.1, which wraps to -0.1, and the
    // bottom becomes 3.9. One period is added or taken per call, so the top stays in range as long
    // as a single offset is no longer than a period.
    layer->texTopLeft.v += offset;
    if (layer->texTopLeft.v < -period)
        layer->texTopLeft.v += period;
    else if (layer->texTopLeft.v > period)
        layer->texTopLeft.v -= period;
    layer->texBottomRight.v = layer->texTopLeft.v + period;
}

Sound2D* LoadSound(const char* file)
{
    auto* sound = new Sound2D;
    sound->Create(gGameApp->soundSystem, file);
    return sound;
}

//! v turned about the vertical axis by angle, as the game's rotations turn row vectors.
Vector3 TurnAboutVertical(const Vector3& v, float angle)
{
    // A quarter turn takes (0, 0, 1) to (1, 0, 0); the height is left as it was.
    const float c = std::cos(angle), s = std::sin(angle);
    return Vector3(v.x * c + v.z * s, v.y, v.z * c - v.x * s);
}
} // namespace

RainEffect::~RainEffect()
{
    RainEffect::Release();
}

void RainEffect::Load()
{
    // Frees what an earlier Load made, so loading again does not leak sprites or sounds.
    Release();
    qDevice* device = gGameApp->device;
    nearLayer = LoadLayer(device, "sky/rain.tga", 4.0f, 3.0f);
    farLayer = LoadLayer(device, "sky/rainFar.tga", 8.0f, 2.0f);
    const int32_t now = static_cast<int32_t>(device->GetTime());
    splashes[0] = new qSprite(device, DataFilePath("sky/rainPlop.tga").c_str());
    splashes[0]->scale = 0.8f;
    splashStart[0] = now;
    for (int i = 1; i < kSplashes; ++i)
    {
        // The others draw with the first one's picture and never release it.
        splashes[i] = new qSprite;
        splashes[i]->material = splashes[0]->material;
        splashes[i]->scale = 0.8f;
        splashStart[i] = now + Rand() % 1000 - 500;
    }
    // With no splash active, the first enabled Update that finds a camera places all of them.
    std::fill(std::begin(splashActive), std::end(splashActive), uint8_t{0});
    lightning[0] = new qSprite(device, DataFilePath("sky/lightning1.tga").c_str());
    lightning[1] = new qSprite(device, DataFilePath("sky/lightning2.tga").c_str());
    // The first flash falls due 8 to 12 seconds from here. The time also runs while the rain is
    // disabled, so a flash may start with the first draw after a long pause.
    lastFlashTime = now;
    flashInterval = 8000 + Rand() % 4000;

    flashSprite = new qSprite;
    qBitmap* white = nullptr;
    device->CreateTexture(&white);
    if (white->Create("WhiteSquare", kFlashTexture, kFlashTexture, kFormatARGB32, 0) < 0)
    {
        white->Release();
        throw TeskError("Can't create the lightning flash texture");
    }
    // Rows are filled one at a time because the pitch may be wider than the 64 bytes that 16
    // pixels of 4 bytes take. All bytes 0xff make opaque white; the fading is done through the
    // sprite's alpha.
    if (auto* pixels = static_cast<uint8_t*>(white->Lock(2)))
    {
        const int32_t pitch = white->GetPitch();
        for (int32_t row = 0; row < kFlashTexture; ++row)
            std::memset(pixels + static_cast<size_t>(row) * pitch, 0xff, kFlashTexture * 4);
        white->Unlock();
    }
    flashSprite->material.texture = white;
    flashSprite->loaded = 1;
    std::snprintf(flashSprite->material.name, sizeof flashSprite->material.name, "%s", "FlashMaterial");
    flashSprite->material.flags = 4;
    flashSprite->material.srcBlend = 5;
    flashSprite->material.dstBlend = 6;
    int32_t x = 0, y = 0, width = 0, height = 0;
    device->GetViewport(&x, &y, &width, &height);
    flashSprite->scale = static_cast<float>(width) * 6.25f;

    char name[32];
    for (int i = 0; i < kThunders; ++i)
    {
        std::snprintf(name, sizeof name, "Sound/thunder%d.wav", i + 1);
        thunder[i] = LoadSound(name);
    }
    rainLoop = LoadSound("Sound/rain.wav");
    rainLoopId = -1;
}

void RainEffect::Release()
{
    delete nearLayer;
    delete farLayer;
    nearLayer = farLayer = nullptr;
    // The shared ones first: they only borrow the first one's picture.
    for (int i = kSplashes - 1; i >= 0; --i)
    {
        delete splashes[i];
        splashes[i] = nullptr;
    }
    for (qSprite*& picture : lightning)
    {
        delete picture;
        picture = nullptr;
    }
    for (Sound2D*& sound : thunder)
    {
        delete sound;
        sound = nullptr;
    }
    // The loop has to be stopped while its sound and channel number still exist; both are cleared
    // just below.
    if (rainLoop && rainLoop->IsPlaying(rainLoopId))
        rainLoop->Stop(rainLoopId);
    delete rainLoop;
    rainLoop = nullptr;
    rainLoopId = -1;
    delete flashSprite;
    flashSprite = nullptr;
}

void RainEffect::Enable(int32_t skyType)
{
    PrecipitationEffect::Enable(skyType);
    if (!rainLoop)
        return;
    // A second Enable would otherwise overwrite the channel number and leave the first loop
    // playing with nothing to stop it by.
    if (rainLoopId != -1)
        rainLoop->Stop(rainLoopId);
    rainLoop->SetLoopCount(0, kStoredValueOnly);
    rainLoopId = rainLoop->Play(kKeepStoredValue, kKeepStoredValue);
}

void RainEffect::Disable()
{
    PrecipitationEffect::Disable();
    if (rainLoop && rainLoopId != -1)
        rainLoop->Stop(rainLoopId);
    rainLoopId = -1;
    intensity = 0.0f;
}

const Matrix4* RainEffect::Update(float seconds)
{
    // The frame still needs its own update while the rain is off, so that its matrix is returned
    // as usual.
    if (!enabled)
        return qFrame::Update(seconds);
    if (rainLoop)
    {
        // Volume reaches its full 127 at intensity 0.5 and the rate its full 22050 at 0.7. At
        // intensity 0 they are 63 and 6615, so faint rain sounds softer and lower but is still
        // heard.
        rainLoop->SetVolume(static_cast<int>(std::min(1.0f, intensity + 0.5f) * 127.0f), rainLoopId);
        rainLoop->SetPlaybackRate(static_cast<int>(std::min(1.0f, intensity + 0.3f) * 22050.0f), rainLoopId);
    }
    // Even at intensity 0 the layers scroll at 0.3 of their speed; from 0.7 on they run at full
    // speed.
    const float pace = std::min(1.0f, intensity + 0.3f);
    Scroll(nearLayer, seconds * nearScrollSpeed * pace, 4.0f);
    Scroll(farLayer, seconds * farScrollSpeed * pace, 8.0f);
    UpdateSplashes(static_cast<int32_t>(gGameApp->device->GetTime()));
    return qFrame::Update(seconds);
}

void RainEffect::UpdateSplashes(int32_t now)
{
    qCamera* camera = gGameApp->device->GetCamera();
    if (!camera)
        return;
    // Row 3 of the camera's world matrix is its position and row 2 its forward direction.
    const Vector3 eye(camera->world.at(3, 0), camera->world.at(3, 1), camera->world.at(3, 2));
    const Vector3 forward(camera->world.at(2, 0), camera->world.at(2, 1), camera->world.at(2, 2));
    const qTerrain* ground = gHuntSession ? gHuntSession->terrain : nullptr;
    for (int i = 0; i < kSplashes; ++i)
    {
        qSprite* splash = splashes[i];
        if (!splash)
            continue;
        // The alpha falls by 0.005 per millisecond: 0.5 at age 100 and 0 at age 200. A splash past
        // its life is cleared here and placed again further down in the same pass.
        if (splashActive[i])
        {
            const int32_t age = now - splashStart[i];
            if (age > kSplashLife)
                splashActive[i] = 0;
            else
                splash->alpha = 1.0f - static_cast<float>(age) * 0.005f;
        }
        if (splashActive[i])
            continue;
        splashStart[i] = now + Rand() % 750 - 250;
        // The angle lies within 45 degrees to either side of the view direction and the distance
        // between 2 and 202. A draw of 16000 gives angle 0 and distance 102, straight ahead.
        const float angle = static_cast<float>(Rand() % 32000) * kPi / 64000.0f - kPi / 4.0f;
        const float distance = 2.0f + static_cast<float>(Rand() % 32000) * 0.00625f;
        Vector3 at = eye + TurnAboutVertical(forward, angle) * distance;
        // The ground height replaces the height that came from the view direction, and the splash
        // sits 1 above it. Without terrain the ground counts as 0.
        at.y = (ground ? ground->GetHeightAt(at) : 0.0f) + 1.0f;
        splashPositions[i] = at;
        splash->alpha = 1.0f;
        splashActive[i] = 1;
    }
}

bool RainEffect::Render(qDevice* device)
{
    if (!enabled)
        return false;
    const int32_t now = static_cast<int32_t>(device->GetTime());
    const int32_t elapsed = now - lastFlashTime;
    // Pauses and flashes take turns on one timer. When a pause ends, the flash starts with a
    // length of 250 to 449 ms; when that has passed, thunder plays at a volume taken from the
    // intensity and a new pause of 8 to 12 seconds begins.
    if (elapsed > flashInterval)
    {
        if (flashOn)
        {
            lastThunder = Rand() % kThunders;
            if (thunder[lastThunder])
                thunder[lastThunder]->Play(static_cast<int>(intensity * 100.0f), 1);
        }
        lastFlashTime = now;
        flashInterval = 8000 + Rand() % 4000;
        flashOn = !flashOn;
        if (flashOn)
        {
            // Replaces the pause length set just above, which is meant for the case where the
            // flash has gone out.
            flashInterval = 250 + Rand() % 200;
            if (flashSprite)
                flashSprite->alpha = 1.0f;
        }
    }
    else if (flashOn && flashSprite)
    {
        const float t = static_cast<float>(elapsed) / static_cast<float>(flashInterval);
        flashSprite->alpha = t < 0.5f ? 2.0f * (1.0f - t) : 1.0f - t;
    }

    device->SetLighting(false);
    const Matrix4 identity;
    // Splash positions are already world coordinates, so the world matrix must be identity before
    // they are projected.
    device->SetWorldMatrix(identity.m);
    for (int i = 0; i < kSplashes; ++i)
    {
        if (!splashActive[i] || !splashes[i])
            continue;
        float projected[4];
        const float point[3] = {splashPositions[i].x, splashPositions[i].y, splashPositions[i].z};
        device->ProjectPoint(projected, point);
        splashes[i]->x = static_cast<int32_t>(projected[0]);
        splashes[i]->y = static_cast<int32_t>(projected[1]);
        splashes[i]->depth = projected[2];
        splashes[i]->Draw(device);
    }
    if (nearLayer)
        nearLayer->Draw(device);
    // The far layer joins in only in heavy rain, above intensity 0.7.
    if (farLayer && intensity > 0.7f)
        farLayer->Draw(device);
    device->SetLighting(true);
    // The flash is drawn last so that it covers the layers and splashes.
    if (flashOn && flashSprite)
        flashSprite->Draw(device);
    return true;
}
