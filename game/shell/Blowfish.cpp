/*
 * Enciphers data in 8-byte blocks with tables derived from a key. Initialize must run first,
 * because EncryptBlock and Encode read the tables it builds. Encode turns bytes into word pairs,
 * passes each pair through EncryptBlock and stores the result. Enciphering does not change the
 * tables, so one keyed object can serve many calls.
 */
#include "game/shell/Blowfish.h"

#include "game/shell/BlowfishTables.h"

#include <algorithm>
#include <cstring>
#include <utility>

void Blowfish::Initialize(const uint8_t* key, int32_t keyLength)
{
    // Starting from fresh copies keeps an earlier key from affecting the new one.
    std::memcpy(p, kBlowfishInitialP, sizeof p);
    std::memcpy(s, kBlowfishInitialS, sizeof s);
    if (key != nullptr && keyLength > 0)
    {
        int32_t at = 0;
        for (uint32_t& word : p)
        {
            uint32_t keyWord = 0;
            for (int byte = 0; byte < 4; ++byte)
            {
                keyWord = keyWord << 8 | key[at];
                // The position carries on between words: a 3-byte key gives bytes 0, 1, 2, 0 and
                // then 1, 2, 0, 1.
                at = (at + 1) % keyLength;
            }
            word ^= keyWord;
        }
    }
    uint32_t left = 0, right = 0;
    for (int i = 0; i < kRounds + 2; i += 2)
    {
        // Each result is the next input and goes into the tables at once, so later steps depend on
        // it; the order cannot change.
        EncryptBlock(&left, &right);
        p[i] = left;
        p[i + 1] = right;
    }
    for (auto& box : s)
        for (int i = 0; i < 256; i += 2)
        {
            EncryptBlock(&left, &right);
            box[i] = left;
            box[i + 1] = right;
        }
}

uint32_t Blowfish::Round(uint32_t half) const
{
    // Each byte of half picks from its own box. The sums wrap at 32 bits, and the grouping matters
    // because addition and XOR do not interchange.
    return ((s[0][half >> 24] + s[1][half >> 16 & 0xFF]) ^ s[2][half >> 8 & 0xFF]) + s[3][half & 0xFF];
}

void Blowfish::EncryptBlock(uint32_t* left, uint32_t* right) const
{
    uint32_t l = *left, r = *right;
    for (int i = 0; i < kRounds; ++i)
    {
        l ^= p[i];
        r ^= Round(l);
        std::swap(l, r);
    }
    // Undoes the swap of the last round before the two final keys go in.
    std::swap(l, r);
    r ^= p[kRounds];
    l ^= p[kRounds + 1];
    *left = l;
    *right = r;
}

namespace
{
uint32_t LittleEndianWord(const uint8_t* bytes)
{
    // Widening first keeps a high byte from being shifted into the sign bit of an int.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void StoreLittleEndian(uint32_t word, uint8_t* bytes)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(word >> (8 * i));
}
} // namespace

int32_t Blowfish::Encode(const uint8_t* input, uint8_t* output, int32_t length) const
{
    if (length <= 0)
        return 0;
    // Length 13 becomes (13 + 7) / 8 * 8 = 16.
    const int32_t padded = (length + kBlockSize - 1) / kBlockSize * kBlockSize;
    for (int32_t at = 0; at < padded; at += kBlockSize)
    {
        // The zeroed local block supplies the padding and is filled before output is written, so
        // input and output may be the same buffer.
        uint8_t block[kBlockSize] = {};
        std::memcpy(block, input + at, std::min<int32_t>(kBlockSize, length - at));
        uint32_t left = LittleEndianWord(block), right = LittleEndianWord(block + 4);
        EncryptBlock(&left, &right);
        StoreLittleEndian(left, output + at);
        StoreLittleEndian(right, output + at + 4);
    }
    return padded;
}
