// Runs every file of the corpus folders (or single files) given on the command
// line through the fuzz target once, so the corpus doubles as a regression test. An
// empty input (as a null pointer) and every one-byte input run first: every target must
// take them clean.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static int RunFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return 0;
}

//! The inputs no corpus needs to hold: nothing at all, and each single byte.
static int RunTinyInputs()
{
    LLVMFuzzerTestOneInput(nullptr, 0);
    for (int value = 0; value < 256; ++value)
    {
        const uint8_t byte = static_cast<uint8_t>(value);
        LLVMFuzzerTestOneInput(&byte, 1);
    }
    return 257;
}

int main(int argc, char** argv)
{
    int files = 0;
    int failures = 0;
    const int tiny = RunTinyInputs();
    for (int i = 1; i < argc; ++i)
    {
        std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg))
        {
            std::vector<std::filesystem::path> entries;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg))
                if (entry.is_regular_file())
                    entries.push_back(entry.path());
            std::sort(entries.begin(), entries.end());
            for (const auto& path : entries)
            {
                failures += RunFile(path);
                ++files;
            }
        }
        else
        {
            failures += RunFile(arg);
            ++files;
        }
    }
    std::printf("replayed %d inputs and %d tiny ones\n", files, tiny);
    if (files == 0)
    {
        std::fprintf(stderr, "empty corpus\n");
        return 1;
    }
    return failures ? 1 : 0;
}
