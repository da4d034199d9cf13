// Fixed-point products and quotients with 64-bit intermediates, and 32-bit wrapping helpers.
#pragma once

#include <cstdint>

// (a * b) >> n, arithmetic shift, truncated to 32 bits.
constexpr int32_t mulscale(int32_t a, int32_t b, int n) {
    return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> n);
}

// (a * b + c * d) >> n with the products and the sum in 64 bits.
constexpr int32_t dmulscale(int32_t a, int32_t b, int32_t c, int32_t d, int n) {
    return static_cast<int32_t>(
        (static_cast<int64_t>(a) * b + static_cast<int64_t>(c) * d) >> n);
}

// (a << n) / b truncating toward zero; the caller guarantees b != 0.
constexpr int32_t divscale(int32_t a, int32_t b, int n) {
    return static_cast<int32_t>((static_cast<int64_t>(a) << n) / b);
}

// (a * b) / c truncating toward zero; the caller guarantees c != 0.
constexpr int32_t scale(int32_t a, int32_t b, int32_t c) {
    return static_cast<int32_t>(static_cast<int64_t>(a) * b / c);
}

#define TORVEX_FIXED_N(N)                                                                      \
    constexpr int32_t mulscale##N(int32_t a, int32_t b) { return mulscale(a, b, N); }            \
    constexpr int32_t dmulscale##N(int32_t a, int32_t b, int32_t c, int32_t d) {                 \
        return dmulscale(a, b, c, d, N);                                                         \
    }                                                                                            \
    constexpr int32_t divscale##N(int32_t a, int32_t b) { return divscale(a, b, N); }
TORVEX_FIXED_N(1) TORVEX_FIXED_N(2) TORVEX_FIXED_N(3) TORVEX_FIXED_N(4) TORVEX_FIXED_N(5)
TORVEX_FIXED_N(6) TORVEX_FIXED_N(7) TORVEX_FIXED_N(8) TORVEX_FIXED_N(9) TORVEX_FIXED_N(10)
TORVEX_FIXED_N(11) TORVEX_FIXED_N(12) TORVEX_FIXED_N(13) TORVEX_FIXED_N(14) TORVEX_FIXED_N(15)
TORVEX_FIXED_N(16) TORVEX_FIXED_N(17) TORVEX_FIXED_N(18) TORVEX_FIXED_N(19) TORVEX_FIXED_N(20)
TORVEX_FIXED_N(21) TORVEX_FIXED_N(22) TORVEX_FIXED_N(23) TORVEX_FIXED_N(24) TORVEX_FIXED_N(25)
TORVEX_FIXED_N(26) TORVEX_FIXED_N(27) TORVEX_FIXED_N(28) TORVEX_FIXED_N(29) TORVEX_FIXED_N(30)
TORVEX_FIXED_N(31) TORVEX_FIXED_N(32)
#undef TORVEX_FIXED_N
