#pragma once

#include <cstdint>
#include <string>
#include <vector>

//! The parameters of an effect's text: tokens separated by blanks or line ends, the first
//! token (the effect's own name) skipped. Numbers read leniently in the C locale, as the
//! C library's atof and atoi do: a leading number is taken, anything else reads as 0.
class EffectText
{
public:
    explicit EffectText(const char* text);

    //! Number of parameters after the effect's name.
    int Count() const { return static_cast<int>(params.size()); }
    //! Parameter i (0 is the first after the name), or null when missing.
    const char* Text(int i) const;
    //! Parameter i as a float; fallback when missing.
    float Float(int i, float fallback) const;
    //! Parameter i as an integer; fallback when missing.
    int32_t Int(int i, int32_t fallback) const;

private:
    std::vector<std::string> params;
};
