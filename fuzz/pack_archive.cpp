// Feeds the input to the file layer as an archive and reads two members out of it in every
// way the layer offers.
#include "pack/PackArchive.h"
#include "pack/PackFile.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
char scratch[] = "/tmp/fuzz_pack_XXXXXX";

std::string InScratch(const char* name)
{
    return std::string(scratch) + "/" + name;
}

void ReadMember(const char* name)
{
    PackFile* file = PackOpen(InScratch(name).c_str(), "rb");
    if (!file)
        return;
    char buffer[4096];
    int rounds = 0;
    while (!PackEof(file) && rounds++ < 64)
    {
        if (!PackGets(buffer, sizeof(buffer), file))
            break;
        PackRead(buffer, 3, 7, file);
    }
    PackSeek(file, 5, SEEK_SET);
    PackSeek(file, 2, SEEK_CUR);
    while (PackRead(buffer, 1, sizeof(buffer), file) > 0 && rounds++ < 4096)
    {
    }
    PackClose(file);
}

void RemoveScratch()
{
    PackFreeArchives();
    std::remove(InScratch("A.za").c_str());
    rmdir(scratch);
}

// The archive is written as a file: the layer reads archives from disk only.
void WriteArchive(const uint8_t* data, size_t size)
{
    static bool made = false;
    if (!made)
    {
        if (!mkdtemp(scratch))
            std::abort();
        std::atexit(RemoveScratch);
        made = true;
    }
    FILE* out = std::fopen(InScratch("A.za").c_str(), "wb");
    if (!out)
        std::abort();
    // An empty input may come as a null pointer, which fwrite must not see.
    if (size > 0)
        std::fwrite(data, 1, size, out);
    std::fclose(out);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::strcpy(PackExtension, ".za");
    WriteArchive(data, size);
    ReadMember("A/a.txt");
    ReadMember("A/dir/B.bin");
    PackFreeArchives();
    return 0;
}
