// Writes the seed archives of the pack_archive fuzz target into the folder given:
//   pack_archive_seeds fuzz/corpus/pack_archive
#include "tools/zip/ZipWriter.h"

#include <cstdio>
#include <string>

// Builds six archives in memory from one text and one binary string, then saves each under its
// table name with the extension .za. They vary in compression, data descriptors, archive comment,
// letter case of the names and member count. The first failed save ends the run with 1.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    std::string lines;
    for (int i = 0; i < 200; ++i)
        lines += "line " + std::to_string(i) + " of a text member\r\n";
    std::string binary;
    // The cast keeps the low eight bits: i = 1 gives 7919 >> 3 = 989, stored as 0xDD.
    for (int i = 0; i < 3000; ++i)
        binary += static_cast<char>((i * 7919) >> 3);

    struct Seed
    {
        const char* name;
        ZipWriter zip;
    };
    Seed seeds[6] = {{"deflated_and_stored", {}}, {"data_descriptors", {}}, {"stored_only", {}}, {"comment", {}},
                     {"same_name_twice", {}},     {"many_members", {}}};
    seeds[0].zip.Add("a.txt", lines);
    seeds[0].zip.Add("dir/B.bin", binary, ZipWriter::kStored);
    seeds[1].zip.Add("a.txt", lines, ZipWriter::kDeflated, true);
    seeds[1].zip.Add("dir/b.bin", binary, ZipWriter::kDeflated, true);
    seeds[2].zip.Add("A.TXT", "a\n\nb", ZipWriter::kStored);
    seeds[2].zip.Add("DIR/B.BIN", "", ZipWriter::kStored);
    seeds[3].zip.Add("a.txt", "short");
    seeds[3].zip.SetComment("comment");
    // These two names differ only in case.
    seeds[4].zip.Add("a.txt", "one");
    seeds[4].zip.Add("A.txt", "two");
    // Forty tiny members go in ahead of the two that the fuzz target asks for.
    for (int i = 0; i < 40; ++i)
        seeds[5].zip.Add("dir/m" + std::to_string(i), std::to_string(i));
    seeds[5].zip.Add("dir/B.bin", binary);
    seeds[5].zip.Add("a.txt", lines.substr(0, 100));

    for (const Seed& seed : seeds)
        if (!seed.zip.Save(folder + "/" + seed.name + ".za"))
        {
            std::fprintf(stderr, "cannot write %s/%s.za\n", folder.c_str(), seed.name);
            return 1;
        }
    return 0;
}
