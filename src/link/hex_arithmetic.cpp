/*
 * Computes modular exponentiation on hex strings, using big numbers held as byte arrays with the
 * most significant byte first. hex_modexp parses the three strings, pads them to one length n and
 * runs pow_mod. pow_mod is a right-to-left square-and-multiply; its multiply, mul_mod, is a
 * shift-and-add built on add_mod. add_mod reduces with a single conditional subtraction, so every
 * operand must already be below the modulus.
 */
#include "link/hex_arithmetic.h"

#include <algorithm>

namespace {

// Returns the value of a hex digit in either case, and -1 for any other character, which stops
// hex_to_bytes.
int hex_digit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool lowest_bit(const HexBytes& a, std::size_t n) {
    // Byte n-1 is the least significant, so its low bit is the number's low bit. Returns false for
    // n = 0.
    return n > 0 && (a[n - 1] & 1) != 0;
}

} // namespace

HexBytes hex_to_bytes(const QString& hex) {
    // An odd number of digits gets a leading zero, so "ABC" reads as 0A BC.
    const QString digits = hex.size() % 2 ? QLatin1Char('0') + hex : hex;
    // Allocates one byte more than the digit pairs and leaves it zero, so "FF" gives 00 FF. When
    // the modulus has the longest string, this top byte lets a sum of two values below the modulus
    // fit in n bytes before it is reduced.
    HexBytes bytes(std::size_t(digits.size() / 2) + 1, 0);
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        const int high = hex_digit(digits[i]);
        const int low = hex_digit(digits[i + 1]);
        // A pair cut by a stray character is dropped with everything after it.
        if (high < 0 || low < 0)
            break;
        bytes[std::size_t(i / 2) + 1] = std::uint8_t(high * 16 + low);
    }
    return bytes;
}

QString bytes_to_hex(const HexBytes& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    QString hex;
    hex.reserve(qsizetype(bytes.size() * 2));
    for (std::uint8_t b : bytes) {
        hex += QLatin1Char(digits[b >> 4]);
        hex += QLatin1Char(digits[b & 15]);
    }
    return hex;
}

HexBytes pad_to(const HexBytes& bytes, std::size_t n) {
    if (bytes.size() >= n)
        return bytes;
    HexBytes wide(n, 0);
    // Copies into the low end of the wider array: 01 02 widened to n = 4 gives 00 00 01 02.
    std::copy(bytes.begin(), bytes.end(), wide.begin() + std::ptrdiff_t(n - bytes.size()));
    return wide;
}

bool is_zero(const HexBytes& a, std::size_t n) {
    return std::all_of(a.begin(), a.begin() + std::ptrdiff_t(n), [](auto b) { return b == 0; });
}

void shift_right(HexBytes& a) {
    // Walks from the most significant byte and carries each byte's low bit into the top of the
    // next: 01 00 becomes 00 80.
    unsigned carry = 0;
    for (auto& b : a) {
        const unsigned next_carry = b & 1u;
        b = std::uint8_t((carry * 256 + b) / 2);
        carry = next_carry;
    }
}

void subtract(HexBytes& a, const HexBytes& b, std::size_t n) {
    int borrow = 0;
    // Runs from the least significant byte upward. A borrow out of byte 0 is dropped, so the
    // result is taken mod 256^n.
    for (std::size_t i = n; i-- > 0;) {
        int d = int(a[i]) - int(b[i]) - borrow;
        borrow = d < 0;
        a[i] = std::uint8_t(d & 0xFF);
    }
}

void add_mod(HexBytes& a, const HexBytes& b, const HexBytes& modulus, std::size_t n) {
    if (n == 0)
        return;
    unsigned carry = 0;
    for (std::size_t i = n; i-- > 0;) {
        const unsigned s = unsigned(a[i]) + b[i] + carry;
        a[i] = std::uint8_t(s & 0xFF);
        carry = s >> 8;
    }
    // Compares a with the modulus from the top byte: equal bytes are skipped, then it subtracts
    // when the first differing byte, or the last byte, is not smaller. With modulus 00 0B and a =
    // 00 0C, k stops at 1, 0C >= 0B, and a becomes 00 01.
    std::size_t k = 0;
    while (k < n - 1 && a[k] == modulus[k])
        ++k;
    if (a[k] >= modulus[k])
        subtract(a, modulus, n);
}

HexBytes mul_mod(const HexBytes& a, const HexBytes& b, const HexBytes& modulus, std::size_t n) {
    HexBytes acc(n, 0);
    HexBytes x = a;
    HexBytes y = b;
    // Takes bits of x from the low end and doubles y mod the modulus each round, adding y to acc
    // for each set bit; it stops once x is zero. For 3 * 5 mod 7: acc = 5, then y = 10 mod 7 = 3,
    // and acc = 5 + 3 = 8 mod 7 = 1.
    for (std::size_t round = 0; round < 8 * n; ++round) {
        if (lowest_bit(x, n))
            add_mod(acc, y, modulus, n);
        shift_right(x);
        if (is_zero(x, n))
            break;
        add_mod(y, y, modulus, n);
    }
    return acc;
}

HexBytes pow_mod(const HexBytes& base, const HexBytes& exponent, const HexBytes& modulus,
                 std::size_t n, const YieldFn& yield) {
    // The result starts at 1, held in the lowest byte.
    HexBytes r(n, 0);
    if (n > 0)
        r[n - 1] = 1;
    HexBytes b = base;
    HexBytes x = exponent;
    // Works like mul_mod, with multiply and square in place of add and double, and calls yield
    // once per squaring. For 2^5 mod 7: r = 2, b squares to 4 and then to 16 mod 7 = 2, and r = 2
    // * 2 = 4.
    for (std::size_t round = 0; round < 8 * n; ++round) {
        if (lowest_bit(x, n))
            r = mul_mod(r, b, modulus, n);
        shift_right(x);
        if (is_zero(x, n))
            break;
        b = mul_mod(b, b, modulus, n);
        if (yield)
            yield();
    }
    return r;
}

QString hex_modexp(const QString& base, const QString& exponent, const QString& modulus,
                   const YieldFn& yield) {
    HexBytes b = hex_to_bytes(base);
    HexBytes e = hex_to_bytes(exponent);
    HexBytes m = hex_to_bytes(modulus);
    // n is the longest parsed length, leading zero byte included. The result therefore has 2n hex
    // digits.
    const std::size_t n = std::max({b.size(), e.size(), m.size()});
    return bytes_to_hex(pow_mod(pad_to(b, n), pad_to(e, n), pad_to(m, n), n, yield));
}
