// A hunt poses and skins every visible character once a frame: here 50 bodies (bipeds and
// four-legged ones), each with two controls blending (a walk and a rebased casual clip on
// the bipeds, a walk and a slower walk on the others), the shared clock advanced a frame
// at a time. Also one ray test against a posed body, as a shot makes.
#include "platform/anim/Sequence.h"
#include "tools/anim/CharacterFamilies.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
std::shared_ptr<const anim::Model> Load(const Character& character)
{
    const std::vector<uint8_t> bytes = WriteCharacter(character);
    std::string error;
    auto model = anim::Model::FromBytes(bytes.data(), bytes.size(), error);
    if (!model)
        throw std::runtime_error(error);
    return model;
}

struct Herd
{
    anim::Clock clock;
    std::vector<std::unique_ptr<anim::Sequence>> bodies;

    Herd()
    {
        auto biped = Load(BipedCharacter());
        auto rival = Load(RivalCharacter());
        auto fourLegged = Load(FourLeggedCharacter());
        for (int k = 0; k < 50; ++k)
        {
            const bool person = k % 2 == 0;
            auto body = std::make_unique<anim::Sequence>(person ? biped : fourLegged, clock);
            const anim::ControlId walk = body->AddControl(body->GetModel().OwnClip());
            const anim::ControlId other = person ? body->AddRebasedControl(rival->OwnClip(), *rival)
                                                 : body->AddControl(body->GetModel().OwnClip());
            for (anim::ControlId id : {walk, other})
                body->SetParameter(id, anim::kLoopCount, anim::kEndless);
            body->SetParameter(other, anim::kSpeed, 0.7);
            body->SetParameter(other, anim::kWeight, 0.5);
            body->SetParameter(walk, anim::kStartTime, k * 0.05);
            bodies.push_back(std::move(body));
        }
    }
};

void BM_PoseAndSkin50Bodies(benchmark::State& state)
{
    Herd herd;
    for (auto _ : state)
    {
        herd.clock.Advance(1.0 / 60);
        for (auto& body : herd.bodies)
            benchmark::DoNotOptimize(body->PosedBounds());
    }
    state.counters["bodies/s"] =
        benchmark::Counter(50.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PoseAndSkin50Bodies)->Unit(benchmark::kMicrosecond);

void BM_RayTestPosedBody(benchmark::State& state)
{
    Herd herd;
    anim::Sequence& body = *herd.bodies[0];
    herd.clock.Advance(0.3);
    body.PosedBounds();
    for (auto _ : state)
        benchmark::DoNotOptimize(body.RayTest({-20, 6, 0.1f}, {1, 0, 0}));
}
BENCHMARK(BM_RayTestPosedBody)->Unit(benchmark::kMicrosecond);
} // namespace
