// Decoding one 640 by 480 frame of an uncompressed movie and converting it into a bitmap's
// pixel layout: the 24-bit back buffer's, and 16-bit 5-6-5, as the movie screen does each
// time the movie's clock reaches a new frame.
#include "platform/movie/MovieFile.h"
#include "platform/movie/VideoDecoder.h"
#include "tools/movie/AviWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
constexpr int kFrames = 16;

//! A movie of kFrames frames, each a colour gradient of its own, in a temporary file.
class BenchMovie
{
public:
    BenchMovie()
    {
        char pattern[] = "/tmp/bench_movie-XXXXXX";
        const int file = mkstemp(pattern);
        if (file >= 0)
            close(file);
        path = pattern;
        AviWriter writer;
        const int stream = writer.AddVideo(640, 480, 25);
        for (int frame = 0; frame < kFrames; ++frame)
        {
            std::vector<uint32_t> pixels(640 * 480);
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x)
                    pixels[y * 640 + x] = uint32_t(x * 255 / 639) << 16 | uint32_t(y * 255 / 479) << 8 | frame * 15;
            writer.AddFrame(stream, pixels);
        }
        std::string error;
        writer.Save(path, error);
    }
    ~BenchMovie() { std::remove(path.c_str()); }

    std::string path;
};

void DecodeFrame(benchmark::State& state, movie::PixelLayout layout)
{
    static BenchMovie file;
    movie::MovieFile movie;
    std::string reason;
    if (movie.Open(file.path, &reason) != movie::Status::Ok || movie.Video().empty())
    {
        state.SkipWithError(("movie does not open: " + reason).c_str());
        return;
    }
    movie::Status status = movie::Status::Ok;
    auto decoder = movie::VideoDecoder::Open(file.path, movie.Video()[0], layout, 640, 480, &status);
    if (!decoder)
    {
        state.SkipWithError("no decoder");
        return;
    }
    // Frame after frame, from the start again at the end, as a looping movie plays.
    int frame = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(decoder->Draw(frame));
        benchmark::DoNotOptimize(decoder->Pixels()[0]);
        frame = (frame + 1) % kFrames;
    }
    state.SetItemsProcessed(state.iterations());
}
} // namespace

BENCHMARK_CAPTURE(DecodeFrame, rgb24, movie::PixelLayout::Bits(24))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeFrame, rgb565, movie::PixelLayout::Masks16(0xF800, 0x07E0, 0x001F))
    ->Unit(benchmark::kMillisecond);
