/*
 * Plays a list of bitmaps into a material's texture. Init reads the rate, the count and the file
 * names and loads the frames; each Apply overload passes its material to Animate. Animate first
 * copies the current frame, then uses the device's clock to choose and prepare the frame that a
 * later run copies. Init must have accepted the rate and the count before Animate steps, as it
 * divides by both.
 */
#include "render/TexAnim.h"

#include "driver/qDevice.h"
#include "render/EffectText.h"
#include "render/MipEffects.h"

qBitmap* TexAnim::Frame(int32_t k) const
{
    if (k < 0 || k >= static_cast<int32_t>(frames.size()))
        return nullptr;
    return frames[k];
}

void TexAnim::Init(qDevice* device, qBitmap* texture, const char* text, int32_t unused)
{
    // Lets go of the frames from an earlier Init, so a second one does not append to them.
    Release(0, 0);
    EffectText params(text);
    frameRate = params.Int(0, 0);
    frameCount = params.Int(1, 0);
    currentFrame = 0;
    lastFrame = 0;
    lastTime = 0;
    // The stepping divides by the rate's period and wraps by the count: without both in
    // range the animation cannot run, so it stays still instead.
    if (frameRate < 1 || frameRate > kMaxFrameRate || frameCount < 1)
    {
        device->DebugLog("Warning: texanim needs a frame rate of 1 to %d and at least one frame: %s", kMaxFrameRate,
                         text != nullptr ? text : "");
        enabled = 0;
        frameCount = 0;
        countdown = 0;
        return;
    }
    int32_t names = params.Count() - 2;
    for (int32_t k = 0; k < frameCount && k < names; ++k)
    {
        const char* file = params.Text(2 + k);
        qBitmap* frame = nullptr;
        device->CreateTexture(&frame);
        if (frame->Load(file, 0, kBitmapNoMipMaps) < 0)
        {
            device->DebugLog("Couldn't load %s: %s", file, frame->GetErrorString(0));
            frame->Release();
            frame = nullptr;
        }
        // A failed load still takes its place as null, so the files after it keep their frame
        // numbers.
        frames.push_back(frame);
    }
    // Whole milliseconds: a rate of 30 gives 33. The upper limit on the rate keeps this at 1 or
    // more.
    countdown = 1000 / frameRate;
}

void TexAnim::Release(int32_t unused1, int32_t unused2)
{
    for (qBitmap* frame : frames)
    {
        if (frame != nullptr)
            frame->Release();
    }
    frames.clear();
}

void TexAnim::Animate(qDevice* device, qMaterial* material)
{
    if (enabled == 0)
        return;
    int32_t frame = device->GetFrameCount();
    // When several Apply calls fall in one rendered frame, only the first goes on.
    if (frame == lastFrame)
        return;
    lastFrame = frame;
    qBitmap* target = material != nullptr ? material->texture : nullptr;
    if (target == nullptr)
        return;

    // An empty frame copies nothing, so the target keeps its earlier picture.
    if (qBitmap* current = Frame(currentFrame))
        current->CopyTo(0, 0, target);

    // The clock wraps; differences are taken modulo 2^32 and counted in 64 bits.
    uint32_t now = device->GetTime();
    int32_t elapsed = lastTime == 0 ? 0 : static_cast<int32_t>(now - static_cast<uint32_t>(lastTime));
    // Stored on every run that gets here, not only on a step, because countdown already carries
    // the time left.
    lastTime = static_cast<int32_t>(now);
    int64_t left = static_cast<int64_t>(countdown) - elapsed;
    if (left >= 0)
    {
        countdown = static_cast<int32_t>(left);
        return;
    }

    int32_t period = 1000 / frameRate;
    // With period 100, 4 frames, frame 3 showing, countdown 30 and 250 ms elapsed, left is -220,
    // steps is 2 and the next frame is (3 + 2) % 4 = 1. With left at -50 the division gives 0,
    // which is raised to 1.
    int64_t steps = -left / period;
    if (steps < 1)
        steps = 1;
    currentFrame = static_cast<int32_t>((currentFrame + steps) % frameCount);
    countdown = period;

    qBitmap* next = Frame(currentFrame);
    if (next == nullptr)
        return;
    DropMipMaps(target);
    // Only the low bytes of the formats are compared. On a difference the frame is converted, and
    // the target keeps its format.
    if ((next->GetFormat() & 0xFF) != (target->GetFormat() & 0xFF))
    {
        next->SetFlags(next->GetFlags() | kBitmapNoMipMaps);
        next->Reformat(target->GetFormat());
    }
}

#if defined(TESK_DRIVER_1_31)
void TexAnim::Apply(qDevice* device, qPrimitive* primitive)
{
    Animate(device, primitive->material);
}
#else
void TexAnim::Apply(qDevice* device, MeshPrimitive* primitive)
{
    Animate(device, primitive->material);
}

void TexAnim::Apply(qDevice* device, ScreenPrimitive* primitive)
{
    Animate(device, primitive->material);
}

void TexAnim::Apply(qDevice* device, StreamPrimitive* primitive)
{
    Animate(device, primitive->material);
}
#endif
