/*
 * Packs a score and a time into one cipher block and returns it as hexadecimal text.
 */
#include "game/shell/EncodedScore.h"

#include "game/shell/Blowfish.h"

#include <cstdio>

std::string EncodeScore(const std::string& key, int32_t score, int32_t time)
{
    uint8_t plain[Blowfish::kBlockSize];
    for (int i = 0; i < 4; ++i)
    {
        // Shifting the unsigned value keeps negative numbers well defined; a score of 258 gives
        // the bytes 02 01 00 00.
        plain[i] = uint8_t(uint32_t(score) >> (8 * i));
        plain[4 + i] = uint8_t(uint32_t(time) >> (8 * i));
    }
    Blowfish cipher;
    cipher.Initialize(reinterpret_cast<const uint8_t*>(key.data()), int32_t(key.size()));
    uint8_t coded[Blowfish::kBlockSize];
    cipher.Encode(plain, coded, Blowfish::kBlockSize);
    char digits[2 * Blowfish::kBlockSize + 1];
    // Each call writes two digits and a null that the next call overwrites; the last null fills
    // the 17th character.
    for (int i = 0; i < Blowfish::kBlockSize; ++i)
        std::snprintf(digits + 2 * i, 3, "%02x", coded[i]);
    return digits;
}
