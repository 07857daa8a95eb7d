#pragma once

#include "driver/qShader.h"

#include <cstdint>
#include <vector>

//! A flip-book: "texanim <frame rate> <frame count> <file> <file> ...". Each rendered
//! frame copies the current frame's picture into the material's first texture and steps
//! the frames as the device's clock passes; frames that fail to load stay empty.
class TexAnim : public qShader
{
public:
    //! Frame rates beyond this give a period of 0 ms and cannot be stepped.
    static constexpr int32_t kMaxFrameRate = 1000;

    int32_t frameRate = 0; //!< frames per second
    int32_t countdown = 0; //!< ms until the next step
    int32_t currentFrame = 0;
    int32_t frameCount = 0;
    int32_t lastFrame = 0; //!< device frame number of the last Apply that ran
    int32_t lastTime = 0;  //!< device clock at the last step, 0 before the first

    //! Frame k's texture (one reference held), or null when empty or k is out of range.
    qBitmap* Frame(int32_t k) const;

    void Init(qDevice* device, qBitmap* texture, const char* text, int32_t unused) override;
    void Release(int32_t unused1, int32_t unused2) override;
#if defined(TESK_DRIVER_1_31)
    void Apply(qDevice* device, qPrimitive* primitive) override;
#else
    using qShader::Apply;
    void Apply(qDevice* device, MeshPrimitive* primitive) override;
    void Apply(qDevice* device, ScreenPrimitive* primitive) override;
    void Apply(qDevice* device, StreamPrimitive* primitive) override;
#endif

    //! One Apply on the material being drawn (null material: nothing to animate).
    void Animate(qDevice* device, qMaterial* material);

private:
    // Entries for the names given; frames past them are empty, so a large frame count
    // with few names allocates nothing.
    std::vector<qBitmap*> frames;
};
