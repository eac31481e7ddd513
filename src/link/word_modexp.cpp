/*
 * Modular exponentiation on one 128-bit word, n bytes wide. Every sum is truncated to n bytes and
 * reduced by at most one subtraction of the modulus. make sizes n from the widths of the exponent,
 * the modulus and the base. pow squares and multiplies through mul_mod, which doubles and adds
 * through add_mod.
 */
#include "link/word_modexp.h"

#include "link/hex_arithmetic.h"

#include <algorithm>

namespace {

// Big-endian: the bytes 01 02 give 0x0102.
WordModExp::Word to_word(const HexBytes& bytes) {
    WordModExp::Word w = 0;
    for (std::uint8_t b : bytes)
        w = (w << 8) | b;
    return w;
}

} // namespace

std::optional<WordModExp> WordModExp::make(const QString& exponent, const QString& modulus,
                                           int base_digits) {
    const HexBytes e = hex_to_bytes(exponent);
    const HexBytes m = hex_to_bytes(modulus);
    // The bytes for base_digits hex digits, rounded up, plus one spare byte: 5 digits give 3 + 1 =
    // 4.
    const std::size_t base_bytes = std::size_t((std::max(base_digits, 0) + 1) / 2) + 1;
    const std::size_t n = std::max({base_bytes, e.size(), m.size()});
    if (n > sizeof(Word))
        return std::nullopt;
    WordModExp w;
    w.n_ = int(n);
    // At 16 bytes a shift by 128 bits is undefined, so the full mask is written out directly.
    w.mask_ = n == sizeof(Word) ? ~Word(0) : (Word(1) << (8 * n)) - 1;
    w.exponent_ = to_word(e);
    w.modulus_ = to_word(m);
    return w;
}

WordModExp::Word WordModExp::add_mod(Word a, Word b) const {
    a = (a + b) & mask_;
    if (a >= modulus_)
        a = (a - modulus_) & mask_;
    return a;
}

WordModExp::Word WordModExp::mul_mod(Word a, Word b) const {
    // Shift-and-add multiplication: each set bit of a adds the matching doubling of b, all kept in
    // n bytes.
    Word acc = 0;
    for (;;) {
        if (a & 1)
            acc = add_mod(acc, b);
        a >>= 1;
        if (a == 0)
            return acc;
        b = add_mod(b, b);
    }
}

WordModExp::Word WordModExp::pow(Word base) const {
    // Square-and-multiply over the exponent's bits from the lowest; an exponent of 0 returns 1
    // unreduced.
    Word r = 1;
    Word b = base & mask_;
    Word x = exponent_;
    for (;;) {
        if (x & 1)
            r = mul_mod(r, b);
        x >>= 1;
        if (x == 0)
            return r;
        b = mul_mod(b, b);
    }
}
