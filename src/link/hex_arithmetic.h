#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// Big numbers as fixed-length byte arrays, most significant byte first, worked with shifts,
// additions and subtractions only. All operands of one computation have the same length n;
// a carry out of byte 0 is dropped. These are the reference routines: the firmware decoder
// runs the same arithmetic on machine words (word_modexp.h) and is checked against them.
using HexBytes = std::vector<std::uint8_t>;

// Called between the rounds of `pow_mod` so that the window can paint.
using YieldFn = std::function<void()>;

// base ^ exponent mod modulus, each a hex string; 2n upper-case digits with leading zeros.
QString hex_modexp(const QString& base, const QString& exponent, const QString& modulus,
                   const YieldFn& yield = {});

// One leading zero byte, then the digit pairs; stops at the first character that is no hex
// digit and leaves the rest zero.
HexBytes hex_to_bytes(const QString& hex);
QString bytes_to_hex(const HexBytes& bytes);

// Widens to n bytes keeping the value (zeros in front).
HexBytes pad_to(const HexBytes& bytes, std::size_t n);

bool is_zero(const HexBytes& a, std::size_t n);
void shift_right(HexBytes& a);
void subtract(HexBytes& a, const HexBytes& b, std::size_t n);
void add_mod(HexBytes& a, const HexBytes& b, const HexBytes& modulus, std::size_t n);
HexBytes mul_mod(const HexBytes& a, const HexBytes& b, const HexBytes& modulus, std::size_t n);
HexBytes pow_mod(const HexBytes& base, const HexBytes& exponent, const HexBytes& modulus,
                 std::size_t n, const YieldFn& yield = {});
