#pragma once

#include <cstdint>

//! The published 64-bit block cipher with 16 rounds: P-array and S-boxes start from the digits
//! of pi and are mixed with the key.
class Blowfish
{
public:
    static constexpr int kRounds = 16;
    static constexpr int kBlockSize = 8;

    //! The tables from pi, then the key: the P-array XORed with the key bytes four at a time,
    //! big-endian, the key repeating; then the all-zero block enciphered over and over to
    //! replace P1 to P18 and the four S-boxes in order (521 encipherments). A key length of 0
    //! or less leaves the P-array unkeyed.
    void Initialize(const uint8_t* key, int32_t keyLength);
    //! Enciphers one block held as two 32-bit halves.
    void EncryptBlock(uint32_t* left, uint32_t* right) const;
    //! Enciphers length bytes of input into output in ECB mode and returns the length rounded
    //! up to a multiple of 8: each block is two little-endian words (first four bytes the left
    //! half), stored back the same way; the last block is padded with zero bytes. output must
    //! have room for the rounded length; input is read for length bytes only.
    int32_t Encode(const uint8_t* input, uint8_t* output, int32_t length) const;

private:
    uint32_t Round(uint32_t half) const;

    uint32_t p[kRounds + 2] = {};
    uint32_t s[4][256] = {};
};
