// A hunt poses and skins every visible character once a frame: here 50 bodies (bipeds and
// four-legged ones), each with two controls blending (a walk and a rebased casual clip on
// the bipeds, a walk and a slower walk on the others), the shared clock advanced a frame
// at a time. Also one ray test against a posed body, as a shot makes. Then the same herd as
// the game keeps it: 50 GrannyModel creatures updated and drawn a frame on the recording
// device.
#include "game/platform/GrannyModel.h"
#include "platform/anim/FileAccess.h"
#include "platform/anim/Sequence.h"
#include "support/RecordingDevice.h"
#include "tools/anim/CharacterFamilies.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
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

//! The character files in a temporary folder, removed again at the end.
struct CharacterFiles
{
    std::filesystem::path root;

    CharacterFiles()
    {
        char pattern[] = "/tmp/anim_bench_XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            throw std::runtime_error("no temporary folder");
        root = pattern;
    }
    ~CharacterFiles() { std::filesystem::remove_all(root); }

    //! Writes the character for the game's name and returns that name as a path.
    std::string Write(const std::string& name, const Character& character)
    {
        const std::vector<uint8_t> bytes = WriteCharacter(character);
        std::ofstream out(root / anim::StoredFileName(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return (root / name).string();
    }
};

//! 50 creatures of two files, each playing its walk and a second clip (the bipeds a casual
//! clip of the rival's skeleton, rebased), as the hunt keeps them.
struct Creatures
{
    CharacterFiles files;
    RecordingDevice device;
    std::unique_ptr<GrannyModel> rival;
    std::vector<std::unique_ptr<GrannyModel>> herd;

    Creatures()
    {
        const std::string biped = files.Write("Biped.grn", BipedCharacter());
        const std::string fourLegged = files.Write("Deer.grn", FourLeggedCharacter());
        const std::string casual = files.Write("Casual.grn", AnimationOnly(RivalCharacter(), CasualClip()));
        rival = std::make_unique<GrannyModel>();
        rival->LoadModel(&device, files.Write("Rival.grn", RivalCharacter()).c_str(), nullptr);
        for (int k = 0; k < 50; ++k)
        {
            const bool person = k % 2 == 0;
            auto creature = std::make_unique<GrannyModel>();
            creature->LoadModel(&device, (person ? biped : fourLegged).c_str(), nullptr);
            creature->scale = {0.1f, 0.1f, 0.1f};
            creature->position = {static_cast<float>(k % 10) * 5, 0, static_cast<float>(k / 10) * 5};
            const int32_t other = creature->OpenAnimation((person ? casual : fourLegged).c_str());
            creature->SetAnimationSpeed(0.7, other);
            creature->PlayAnimation(k * 0.05, 0);
            creature->PlayAnimation(0, other, person ? rival.get() : nullptr);
            herd.push_back(std::move(creature));
        }
    }
};

void BM_UpdateAndRender50Creatures(benchmark::State& state)
{
    Creatures creatures;
    RecordingDevice& device = creatures.device;
    for (auto _ : state)
    {
        device.NextFrame(16);
        for (auto& creature : creatures.herd)
            creature->Update(1.0f / 60);
        for (auto& creature : creatures.herd)
            benchmark::DoNotOptimize(creature->Render(&device));
        // The recording device keeps every call; that is no part of a frame.
        state.PauseTiming();
        device.log.Clear();
        device.draws.clear();
        state.ResumeTiming();
    }
    state.counters["creatures/s"] =
        benchmark::Counter(50.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UpdateAndRender50Creatures)->Unit(benchmark::kMicrosecond);
} // namespace
