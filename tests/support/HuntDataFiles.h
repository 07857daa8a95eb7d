#pragma once

// The three record files the hunt reads at start-up, small and valid, written into the
// current folder for tests that start the game's application.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

//! One gun line (gun number 3, rifle, ammo 1 or 2) and one ammunition line (id 1).
inline constexpr const char* kTestGunLine =
    ".30-06,3,GameData/Items/Gun3006/icon.tga,GameData/Items/Gun3006/Base.grn,Sound/Fire3006.wav,1,5,0,1,2,"
    "1.5,0.8,1,150,y";
inline constexpr const char* kTestAmmoLine = "1,.30-06 150gr,0.001,2910,2580,150,1,60,100";

//! A short silent 8-bit mono sample at 11,025 Hz.
inline void WriteSilentWav(const std::string& path)
{
    const uint32_t samples = 64, rate = 11025;
    std::ofstream out(path, std::ios::binary);
    auto word = [&](uint32_t v, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>(v >> (8 * i)));
    };
    out << "RIFF";
    word(36 + samples, 4);
    out << "WAVEfmt ";
    word(16, 4), word(1, 2), word(1, 2), word(rate, 4), word(rate, 4), word(1, 2), word(8, 2);
    out << "data";
    word(samples, 4);
    for (uint32_t i = 0; i < samples; ++i)
        out.put(static_cast<char>(0x80));
}

//! The price of item id in the item list WriteHuntDataFiles writes.
inline int32_t TestItemPrice(int32_t id)
{
    return 10 + id;
}

//! The species, gun and ammunition files, the item list (ids 0..76, "Item<id>" in folder
//! "F<id>", category 0, price TestItemPrice), the six fall sounds, the land vehicles' engine
//! sounds and the hint file (records 0 to 22, record n spoken by the warden: "Hint n").
inline void WriteHuntDataFiles(const std::string& ainfo = "/ species\n")
{
    namespace fs = std::filesystem;
    fs::create_directories("Sound");
    for (int i = 1; i <= 6; ++i)
        WriteSilentWav("Sound/HitGround" + std::to_string(i) + ".wav");
    for (const char* engine : {"atv_idle", "atv_run", "atv_strt", "atv_stop"})
        WriteSilentWav(std::string("Sound/") + engine + ".wav");
    for (const char* engine : {"trckidle", "trckloop", "trckstrt"})
        WriteSilentWav(std::string("Sound/") + engine + ".wav");
    fs::create_directories("GameData/Animals");
    fs::create_directories("GameData/Items");
    // The boat's engine.
    for (const char* engine : {"boatidle", "boatrun", "boatstrt", "boatstop"})
        WriteSilentWav(std::string("Sound/") + engine + ".wav");
    std::ofstream("GameData/Animals/ainfo.txt") << ainfo;
    std::ofstream("GameData/Items/guninfo.txt") << "/ guns\n" << kTestGunLine << "\n";
    std::ofstream("GameData/Items/ammoinfo.txt") << "/ ammunition\n" << kTestAmmoLine << "\n";
    std::ofstream items("GameData/Items/iteminfo.txt");
    for (int32_t id = 0; id <= 76; ++id)
        items << "Item" << id << "," << TestItemPrice(id) << ",F" << id << ",0,An item\n";
    fs::create_directories("GameData/People");
    std::ofstream hints("GameData/People/helper.txt");
    for (int32_t record = 0; record <= 22; ++record)
        hints << "0\nTitle " << record << "\nHint " << record << "\n-\n";
}
