#pragma once

#include <cstdint>
#include <string>

//! A high-score entry's score and time (8 bytes, both int32 little-endian, score first)
//! enciphered as one Blowfish block under the key, as 16 lower-case hexadecimal digits.
std::string EncodeScore(const std::string& key, int32_t score, int32_t time);
