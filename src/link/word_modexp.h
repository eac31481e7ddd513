#pragma once

#include <QString>

#include <optional>

// The arithmetic of `hex_modexp` (hex_arithmetic.h) on one machine word of up to 16 bytes,
// with the same truncation to n bytes and the same single conditional subtraction, so that it
// gives the same digits for every input, reduced or not, many times faster (see
// bench/bench_firmware_decode.cpp).
class WordModExp {
public:
    using Word = unsigned __int128;

    // For bases of `base_digits` hex digits; empty when n would exceed 16 bytes.
    static std::optional<WordModExp> make(const QString& exponent, const QString& modulus,
                                          int base_digits);

    Word pow(Word base) const;
    int width() const { return n_; } // n, in bytes

private:
    Word add_mod(Word a, Word b) const;
    Word mul_mod(Word a, Word b) const;

    Word exponent_ = 0;
    Word modulus_ = 0;
    Word mask_ = 0;
    int n_ = 0;
};
