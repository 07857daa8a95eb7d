// Fuzz target: the animated-model layer reading a model (and its clip) from memory, then
// posing, skinning and ray-testing whatever loaded.
#include "platform/anim/Sequence.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    // Both readers get the same bytes; a clip is used further on only when a model loads from them
    // too.
    auto clip = anim::Clip::FromBytes(data, size, error);
    auto model = anim::Model::FromBytes(data, size, error);
    if (!model)
    {
        // A refusal always says why.
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    anim::Clock clock;
    anim::Sequence sequence(model, clock);
    const anim::ControlId own = sequence.AddControl(model->OwnClip());
    // Endless looping keeps the model's own clip playing however short it is against the 0.9 the
    // clock advances in all.
    sequence.SetParameter(own, anim::kLoopCount, anim::kEndless);
    if (clip)
    {
        const anim::ControlId rebased = sequence.AddRebasedControl(clip, *model);
        // Half weight and a separate priority give the sequence two differing controls to combine
        // when it poses.
        sequence.SetParameter(rebased, anim::kWeight, 0.5);
        sequence.SetPriority(rebased, 1);
    }
    for (int frame = 0; frame < 3; ++frame)
    {
        clock.Advance(0.3);
        const anim::Bounds& box = sequence.PosedBounds();
        for (int g = 0; g < model->GroupCount(); ++g)
        {
            const anim::DrawState state = sequence.PosedState(g);
            for (int i = 0; i < state.indexCount; ++i)
                if (state.indices[i] >= state.vertexCount)
                    __builtin_trap();
        }
        for (int b = 0; b < model->BoneCount(); ++b)
        {
            // The bone results are discarded: the calls are made to run the code on each bone of
            // the loaded model.
            float rows[9];
            sequence.BonePosition(b);
            sequence.BoneOrientation(b, rows);
        }
        // The ray starts 100 before the posed box's centre on z and runs along +z, so it passes
        // through the centre. Finding no hit is accepted; a hit must name an existing group.
        const anim::Vec3 middle = (box.minimum + box.maximum) * 0.5f;
        for (const anim::Intersection& hit : sequence.RayTest(middle + anim::Vec3{0, 0, -100}, {0, 0, 1}))
            if (hit.group < 0 || hit.group >= model->GroupCount())
                __builtin_trap();
    }
    return 0;
}
