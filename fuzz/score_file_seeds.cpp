// Writes the seeds of the score_file fuzz target into the folder given, through the game's
// own score writer:
//   score_file_seeds fuzz/corpus/score_file
#include "game/shell/ScoreLists.h"
#include "game/shell/ScoreTable.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
void Write(const char* name, const std::vector<uint8_t>& bytes)
{
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    fs::create_directories(argv[1]);
    fs::current_path(argv[1]);

    // A campaign list and two species lists as the summary fills them.
    ScoreTable played;
    EnterScore(played, 0, "bob", 0, 4200, 1700000000);
    EnterScore(played, 0, "ann", 0, 5100, 1700000100);
    for (int32_t score = 10; score <= 120; score += 10)
        EnterScore(played, 3, score % 20 == 0 ? "bob" : "ann", 150 + score, score, 1700000000 + score);
    EnterScore(played, 125, std::string(255, 'x').c_str(), 900, 77, -5);
    const std::vector<uint8_t> bytes = played.Write();
    Write("played.bin", bytes);

    // Cut inside the second list: the entries before it whole, one half.
    Write("short.bin", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12 * ScoreEntry::kSize + 100));

    // Names without a terminator, scores out of order.
    std::vector<uint8_t> hostile = bytes;
    for (size_t i = 0; i < 3 * ScoreEntry::kSize; ++i)
        if (i % ScoreEntry::kSize < ScoreEntry::kNameSize)
            hostile[i] = 'z';
    hostile[ScoreEntry::kSize + 260] = 0xFF;
    hostile[ScoreEntry::kSize + 263] = 0x7F;
    hostile.resize(hostile.size() + 7, 0xAB);
    Write("hostile.bin", hostile);
    return 0;
}
