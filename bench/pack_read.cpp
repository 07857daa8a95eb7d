// Reading a large deflated member through the file layer against inflating the same data
// with zlib straight from memory, and opening many small members of one archive.
#include "pack/PackArchive.h"
#include "pack/PackFile.h"
#include "tools/zip/ZipWriter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int kMembers = 500;

// Appends whole lines until the text reaches 8 MiB, so it ends slightly past that size. The
// numbers vary from line to line: i = 37 gives "vertex 37 369 0.5 -1.25", as 37 * 37 % 1000 is
// 369.
std::string Content()
{
    std::string text;
    for (int i = 0; text.size() < (8u << 20); ++i)
        text += "vertex " + std::to_string(i) + " " + std::to_string(i * 37 % 1000) + " 0.5 -1.25\n";
    return text;
}

// A scratch folder holding Big.za (one large member) and Many.za (many small ones).
struct Data
{
    std::string text = Content();
    // Must stay declared after text: members are initialised in order of declaration, and this one
    // reads text.
    std::vector<unsigned char> deflated = DeflateRaw(text);
    std::filesystem::path folder;

    Data()
    {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
        char pattern[] = "/tmp/bench_pack_XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        folder = pattern;
        ZipWriter big;
        big.Add("model.txt", text);
        ZipWriter many;
        // Each member is a 2000-byte slice that starts 100 bytes after the one before. The last
        // ends at byte 51,900, far inside the text, so no slice comes out short.
        for (int i = 0; i < kMembers; ++i)
            many.Add("m" + std::to_string(i) + ".txt", text.substr(i * 100, 2000));
        // The benchmarks name archives by relative paths such as Big/model.txt, so the process has
        // to work from inside the scratch folder.
        if (!big.Save(folder / "Big.za") || !many.Save(folder / "Many.za") || chdir(folder.c_str()) != 0)
            std::abort();
        std::strcpy(PackExtension, ".za");
    }
    // The file layer lets go of its archives before their files are deleted.
    ~Data()
    {
        PackFreeArchives();
        std::filesystem::remove_all(folder);
    }
};

// The data is built on the first call and kept until the program exits. Each benchmark calls this
// before its timed loop, so the building is not measured.
Data& Shared()
{
    static Data data;
    return data;
}

void ReadThroughFileLayer(benchmark::State& state)
{
    Data& data = Shared();
    std::vector<char> out(data.text.size());
    for (auto _ : state)
    {
        PackFile* file = PackOpen("Big/model.txt", "rb");
        size_t got = PackRead(out.data(), 1, out.size(), file);
        PackClose(file);
        if (got != out.size())
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}

// The baseline for ReadThroughFileLayer: the same text is unpacked into a buffer of the same size,
// but with no file, archive lookup or layer between.
void InflateDirectly(benchmark::State& state)
{
    Data& data = Shared();
    std::vector<unsigned char> out(data.text.size());
    for (auto _ : state)
    {
        // Zeroing the stream leaves the allocator pointers null, which makes zlib use its default
        // ones.
        z_stream stream{};
        // Negative window bits select raw deflate data, without the zlib header and checksum.
        inflateInit2(&stream, -MAX_WBITS);
        stream.next_in = data.deflated.data();
        stream.avail_in = static_cast<uInt>(data.deflated.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        // The output buffer holds the whole text, so a single Z_FINISH call can reach the end of
        // the stream; any other result means the data was not fully unpacked.
        if (inflate(&stream, Z_FINISH) != Z_STREAM_END)
            state.SkipWithError("inflate failed");
        inflateEnd(&stream);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts unpacked bytes, as ReadThroughFileLayer does, so the two rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}

void OpenManyMembers(benchmark::State& state)
{
    Shared();
    // The paths are put together beforehand to keep string building out of the timing.
    std::vector<std::string> paths;
    for (int i = 0; i < kMembers; ++i)
        paths.push_back("Many/m" + std::to_string(i) + ".txt");
    // As large as one member, so a single read takes all of it.
    char buffer[2000];
    for (auto _ : state)
        for (const std::string& path : paths)
        {
            PackFile* file = PackOpen(path.c_str(), "rb");
            benchmark::DoNotOptimize(PackRead(buffer, 1, sizeof(buffer), file));
            PackClose(file);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMembers);
}
} // namespace

BENCHMARK(ReadThroughFileLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(InflateDirectly)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenManyMembers)->Unit(benchmark::kMillisecond);
