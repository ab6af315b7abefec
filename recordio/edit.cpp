// Value editing, one family per type. Reals are measured, then emitted: the digits of the usual
// Fw.d and of Ew.d and Dw.d come from integer arithmetic on the exact binary value, the rest
// from std::to_chars with an explicit precision (either way exact ties round to even on the
// binary value, as printf does); the layout (sign, optional zero, point, exponent) is ours.
// Nothing here allocates.
#include <bit>
#include <charconv>
#include <cmath>
#include <bit>
#include <cstring>
#if defined(__x86_64__) && defined(__SSE2__)
#include <immintrin.h>
#endif
#include <type_traits>

#include "recordio/format_internal.hpp"

namespace recordio::detail {
namespace {

void stars(char* dst, int w) { std::memset(dst, '*', static_cast<std::size_t>(w)); }

// Right-adjusts len characters of src in a field of w, blanks before.
void place(char* dst, int w, const char* src, int len) {
  if (len > w) return stars(dst, w);
  std::memset(dst, ' ', static_cast<std::size_t>(w - len));
  std::memcpy(dst + (w - len), src, static_cast<std::size_t>(len));
}

char sign_char(bool negative, const Modes& md) {
  if (negative) return '-';
  return md.sign == SignMode::Plus ? '+' : '\0';
}

constexpr int kBuf = 400;  // enough for every finite double in fixed form with modest decimals

// Decimal digits of |v| rounded to `sig` significant digits (sig >= 1), and the decimal exponent
// x such that |v| = 0.DIGITS * 10**x. Zero gives zeros and x = 0.
bool quick_sci(double a, int sig, char* digits, int& x);

int sci_digits(double a, bool is_float, int sig, char* digits, int& x) {
  if (quick_sci(a, sig, digits, x)) return sig;
  char buf[kBuf];
  std::to_chars_result r = is_float
      ? std::to_chars(buf, buf + kBuf, static_cast<float>(a), std::chars_format::scientific, sig - 1)
      : std::to_chars(buf, buf + kBuf, a, std::chars_format::scientific, sig - 1);
  if (r.ec != std::errc()) return 0;
  int n = 0;
  const char* p = buf;
  for (; p < r.ptr && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits[n++] = *p;
  }
  int ex = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, ex);
  x = a == 0 ? 0 : ex + 1;
  return n;
}

// Fw.d of |v| * 10**k: the integer digits and the d decimals. Returns false when the digits do
// not fit the work buffer (the field is then asterisks anyway).
bool fixed_digits(double a, bool is_float, int d, int k, char* ip, int& ni, char* fp) {
  char buf[kBuf];
  int prec = d + k;
  std::to_chars_result r;
  if (prec < 0) {
    double scaled = a * std::pow(10.0, k);
    r = std::to_chars(buf, buf + kBuf, scaled, std::chars_format::fixed, d);
    k = 0;
  } else if (is_float) {
    r = std::to_chars(buf, buf + kBuf, static_cast<float>(a), std::chars_format::fixed, prec);
  } else {
    r = std::to_chars(buf, buf + kBuf, a, std::chars_format::fixed, prec);
  }
  if (r.ec != std::errc()) return false;
  // All digits in order, with the point's position; the scale factor moves the point right.
  char all[kBuf];
  int n = 0, point = -1;
  for (const char* p = buf; p < r.ptr; ++p) {
    if (*p == '.') point = n;
    else all[n++] = *p;
  }
  if (point < 0) point = n;
  point += k;
  // Integer part: digits before the point without leading zeros.
  ni = 0;
  for (int j = 0; j < point; ++j) {
    if (ni == 0 && all[j] == '0') continue;
    ip[ni++] = all[j];
  }
  for (int j = 0; j < d; ++j) {
    int src = point + j;
    fp[j] = src < 0 ? '0' : all[src];
  }
  return true;
}

__extension__ typedef unsigned __int128 Wide;

// Powers of ten up to 10**19, the largest a 64-bit unsigned holds.
constexpr std::uint64_t kPow10[20] = {
    1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull, 100000000ull,
    1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull,
    100000000000000ull, 1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
    1000000000000000000ull, 10000000000000000000ull};

// Powers of ten from 10**-38 to 10**38 as doubles: p[i] is 10**(i - kTens), exact from 10**0
// to 10**22 (the products of 32-bit reals use those), near enough below and above to guess a
// leading digit's exponent.
constexpr int kTens = 38;
struct RealPowers {
  double p[2 * kTens + 1];
  constexpr RealPowers() : p() {
    p[kTens] = 1;
    for (int i = 1; i <= kTens; ++i) {
      p[kTens + i] = p[kTens + i - 1] * 10;
      p[kTens - i] = 1 / p[kTens + i];
    }
  }
};
constexpr RealPowers kTensReal{};

constexpr int kQuickDecimals = 18;

// The usual case of Fw.d without a scale factor, in integer arithmetic: |v| * 10**d rounded to
// the nearest integer, an exact tie to the even one, on the exact binary value (so the digits
// are those printf gives). |v| = m * 2**q exactly and 10**d = 5**d * 2**d, so the product is
// m * 5**d, which 128 bits hold, shifted by q + d. Returns false, leaving the work to the
// general path, when the value is too large for the quick path; n < 10**19 otherwise.
bool exact_fixed(double a, int d, std::uint64_t& n);

// A 32-bit real has 24 significant bits and 10**d = 2**d * 5**d with 5**9 < 2**21: for d <= 9
// its product with 10**d is exact in a double, and below 2**52 adding and taking away 2**52
// rounds that to the nearest integer, an exact tie to the even one.
constexpr double kTwo52 = 4503599627370496.0;
inline std::uint64_t rounded_product(double p) {
#if defined(__x86_64__) && defined(__SSE2__)
  // The conversion instruction rounds as the addition does (the rounding mode in force, to
  // nearest with ties to even), in one step.
  return static_cast<std::uint64_t>(_mm_cvtsd_si64(_mm_set_sd(p)));
#else
  return static_cast<std::uint64_t>(static_cast<std::int64_t>((p + kTwo52) - kTwo52));
#endif
}

[[gnu::always_inline]] inline bool quick_fixed(double a, int d, std::uint64_t& n, bool is_float) {
  if (is_float && d <= 9) {
    const double p = a * kTensReal.p[kTens + d];
    if (p < kTwo52) {
      n = rounded_product(p);
      return true;
    }
  }
  return exact_fixed(a, d, n);
}

// quick_fixed on the exact binary value, for every value of either width.
bool exact_fixed(double a, int d, std::uint64_t& n) {
  if (d < 0 || d > kQuickDecimals) return false;  // its callers see to it; the powers end there
  std::uint64_t bits;
  std::memcpy(&bits, &a, sizeof bits);
  int biased = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t m = bits & ((1ull << 52) - 1);
  int q = -1074;
  if (biased != 0) m |= 1ull << 52, q = biased - 1075;
  if (m == 0) {
    n = 0;
    return true;
  }
  int t = q + d;
  if (t >= 0) return false;  // |v| * 10**d is 2**52 or more
  if (d <= 9) {
    // Few significant bits (every 32-bit real has at most 24): without its trailing zero bits
    // the mantissa times 5**d < 2**21 stays below 2**63, and 64 bits do the same work.
    const int tz = __builtin_ctzll(m);
    const std::uint64_t small = m >> tz;
    const int s = -t - tz;
    if (small < (1ull << 42) && s > 0) {
      const std::uint64_t prod = small * (kPow10[d] >> d);
      if (s >= 64) {
        n = 0;  // below one half
        return true;
      }
      std::uint64_t r = prod >> s;
      const std::uint64_t rest = prod & ((1ull << s) - 1), half = 1ull << (s - 1);
      if (rest > half || (rest == half && (r & 1) != 0)) ++r;
      n = r;
      return true;
    }
  }
  Wide prod = static_cast<Wide>(m) * (kPow10[d] >> d);  // m * 5**d < 2**96
  int s = -t;
  Wide r;
  if (s >= 97) {
    r = 0;  // below one half
  } else {
    r = prod >> s;
    Wide rest = prod - (r << s), half = static_cast<Wide>(1) << (s - 1);
    if (rest > half || (rest == half && (r & 1) != 0)) ++r;
  }
  if (r >= kPow10[19]) return false;
  n = static_cast<std::uint64_t>(r);
  return true;
}

// Powers of ten up to 10**38, the largest below 2**127.
struct WidePowers {
  Wide p[39];
  constexpr WidePowers() : p() {
    p[0] = 1;
    for (int i = 1; i < 39; ++i) p[i] = p[i - 1] * 10;
  }
};
constexpr WidePowers kWide10{};

// The three decimal digits of every v < 1000 as the bytes of a 32-bit integer, the values 0..9
// (not characters), the hundreds in the lowest byte (first in memory on a little-endian machine).
struct DigitTriples {
  std::uint32_t t[1000];
  constexpr DigitTriples() : t() {
    for (std::uint32_t v = 0; v < 1000; ++v) t[v] = v / 100 | (v / 10 % 10) << 8 | (v % 10) << 16;
  }
};
constexpr DigitTriples kDigitTriples{};

// Writes the `count` lowest decimal digits of n, leading zeros included, ending before `end`,
// three at a time from the table.
inline void digits_into(char* end, std::uint64_t n, int count) {
  for (; count >= 3; count -= 3) {
    const std::uint32_t t = kDigitTriples.t[n % 1000] + 0x303030u;
    n /= 1000;
    end -= 3;
    end[0] = static_cast<char>(t), end[1] = static_cast<char>(t >> 8), end[2] = static_cast<char>(t >> 16);
  }
  for (; count > 0; --count) *--end = static_cast<char>('0' + n % 10), n /= 10;
}

// The digits of Ew.d and Dw.d in integer arithmetic: |v| rounded to `sig` significant digits,
// an exact tie to the even one, on the exact binary value (the digits std::to_chars gives with
// that precision, for a float and for a double alike, as the value is the same). |v| = m * 2**q
// exactly, so |v| * 10**p, p the decimal places that leave `sig` digits before the point, is a
// quotient of two integers that 128 bits hold for every value the programs meet. Returns false,
// leaving the work to the general path, when they do not.
bool quick_sci(double a, int sig, char* digits, int& x) {
  if (sig < 1 || sig > 18) return false;
  if (a == 0) {
    std::memset(digits, '0', static_cast<std::size_t>(sig));
    x = 0;
    return true;
  }
  std::uint64_t bits;
  std::memcpy(&bits, &a, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (biased == 0x7ff || (bits >> 63) != 0) return false;
  std::uint64_t m = bits & ((1ull << 52) - 1);
  int q = -1074;
  if (biased != 0) m |= 1ull << 52, q = biased - 1075;
  const Wide top = ~static_cast<Wide>(0) >> 1;  // keeps 2 * remainder within 128 bits
  const Wide low = kWide10.p[sig - 1], high = kWide10.p[sig];
  // The exponent of the leading digit from the binary one, floor(e2 * log10(2)), one too small
  // at most, then one up where the value reaches the next power of ten as a double has it; the
  // loop below corrects what is still off (either way, near a power of ten that is not exact).
  const int e2 = q + 63 - __builtin_clzll(m);
  int e10 = e2 >= 0 ? (e2 * 78913) >> 18 : -((-e2 * 78913 + (1 << 18) - 1) >> 18);
  if (e10 >= -kTens && e10 < kTens && a >= kTensReal.p[e10 + 1 + kTens]) ++e10;
  // At most 24 significant bits (every 32-bit real) and 0 <= p <= 12 decimal places: the
  // product with 10**p, the odd part times 5**p (below 2**52) times a power of two, is exact in
  // a double, and so are its comparisons with the powers of ten (10**15 and below) and its
  // rounding to the nearest integer, a tie to the even one: the integer path's n, at once.
  if (sig <= 15 && (m >> __builtin_ctzll(m)) < (1ull << 24)) {
    for (int guess = e10, attempt = 0; attempt < 3; ++attempt) {
      const int p = sig - 1 - guess;
      if (p < 0 || p > 12) break;
      const double product = a * kTensReal.p[kTens + p];
      if (product >= kTensReal.p[kTens + sig]) {
        ++guess;
        continue;
      }
      if (product < kTensReal.p[kTens + sig - 1]) {
        --guess;
        continue;
      }
      std::uint64_t n = rounded_product(product);
      if (n == kPow10[sig]) n = kPow10[sig - 1], ++guess;  // 9.99..5 rounds up
      digits_into(digits + sig, n, sig);
      x = guess + 1;
      return true;
    }
  }
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int p = sig - 1 - e10;
    Wide num = m, den = 1;
    if (p > 38 || p < -38) return false;
    if (p >= 0) {
      if (p > 22) return false;  // m < 2**53 and 10**22 < 2**74: the product stays below 2**127
      num = p < 20 ? static_cast<Wide>(m) * kPow10[p] : num * kWide10.p[p];  // one 64-bit product
    } else {
      den = kWide10.p[-p];
    }
    Wide n, rest;
    if (q >= 0) {
      if (q > 126 || num > (top >> q)) return false;
      num <<= q;
    } else if (p >= 0) {
      // A power of two below: the quotient is a shift.
      if (-q > 126) return false;
      den <<= -q;
    } else {
      if (-q > 126 || den > (top >> -q)) return false;
      den <<= -q;
    }
    if (q < 0 && p >= 0) {
      n = num >> -q;
      rest = num & (den - 1);
    } else if (num >> 64 == 0 && den >> 64 == 0) {
      const auto n64 = static_cast<std::uint64_t>(num), d64 = static_cast<std::uint64_t>(den);
      n = n64 / d64;
      rest = n64 % d64;
    } else {
      n = num / den;
      rest = num - n * den;
    }
    if (n >= high) {
      ++e10;  // the estimate was one too small
      continue;
    }
    if (n < low) {
      --e10;  // one too large
      continue;
    }
    if (2 * rest > den || (2 * rest == den && (n & 1) != 0)) ++n;
    if (n == high) n = low, ++e10;  // 9.99..5 rounds up to the next power of ten
    digits_into(digits + sig, static_cast<std::uint64_t>(n), sig);  // n below 10**18
    x = e10 + 1;
    return true;
  }
  return false;
}

// The layout of Fw.d with ni integer digits (no leading zeros) and d decimals: blanks, sign, the
// 0 before the point where the field has room (needed without decimals), digits, point,
// decimals. Returns the characters used, or 0 when they do not fit (asterisks).
int fixed_length(int w, int ni, int d, char sc, bool& zero) {
  int len = (sc ? 1 : 0) + ni + 1 + d;
  zero = ni == 0 && (len + 1 <= w || d == 0);
  if (zero) ++len;
  return len > w ? 0 : len;
}

// Two decimal digits at a time, for the digits written right to left.
constexpr char kDigitPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

// Writes the n lowest decimal digits of v, ending just before `end`; returns where they start
// and leaves in v what stands above them (v / 10**n), so no division by a power of ten that is
// not a constant is needed to split a number.
char* digits_before(char* end, std::uint64_t& v, int n) {
  for (; n >= 2; n -= 2) {
    const std::uint64_t pair = v % 100;
    v /= 100;
    end -= 2;
    end[0] = kDigitPairs[2 * pair];
    end[1] = kDigitPairs[2 * pair + 1];
  }
  if (n == 1) *--end = static_cast<char>('0' + v % 10), v /= 10;
  return end;
}

}  // namespace

// Fw.d from the digits of std::to_chars (a scale factor, many decimals, large values); kept
// apart so that the usual field does not carry its buffers.
[[gnu::noinline]] void edit_fixed_general(char* dst, int w, int d, int k, double a, char sc, bool is_float) {
  bool zero = false;
  char ip[kBuf], fp[kBuf];
  int ni = 0;
  if (d >= kBuf || !fixed_digits(a, is_float, d, k, ip, ni, fp)) return stars(dst, w);
  const int len = fixed_length(w, ni, d, sc, zero);
  if (len == 0) return stars(dst, w);
  char* p = dst;
  std::memset(p, ' ', static_cast<std::size_t>(w - len));
  p += w - len;
  if (sc) *p++ = sc;
  if (zero) *p++ = '0';
  std::memcpy(p, ip, static_cast<std::size_t>(ni));
  p += ni;
  *p++ = '.';
  std::memcpy(p, fp, static_cast<std::size_t>(d));
}

namespace {

// The eight decimal digits of n < 10**6, leading zeros included, as eight bytes of the values
// 0..9: byte k holds the digit of 10**(7-k) (bytes 0 and 1 are zeros).
inline std::uint64_t digit_bytes(std::uint32_t n) {
  const std::uint32_t high = n / 1000;
  return static_cast<std::uint64_t>(kDigitTriples.t[high]) << 16 |
         static_cast<std::uint64_t>(kDigitTriples.t[n - high * 1000]) << 40;
}

// The usual short field of Fw.d without a scale factor: w <= 16, D = d <= 4 decimals and a
// scaled integer below 10**6 (|v| * 10**d rounded, as the path below has it). Its last eight
// columns are built in one 64-bit integer, column by byte, without a branch on the value's
// digits or sign (a report's values change sign and magnitude from one field to the next, and
// such branches are mispredicted), then stored; the columns before them are blanks. The layout
// is fixed_length's: the same characters as the path below. Returns false, leaving the field
// to that path, for a larger value or a field too narrow (asterisks).
template <int D>
[[gnu::always_inline]] inline bool edit_fixed_short(char* dst, int w, std::uint64_t scaled, char sc) {
  if constexpr (std::endian::native != std::endian::little) return false;
  if (scaled >= 1000000) return false;
  const std::uint64_t raw = digit_bytes(static_cast<std::uint32_t>(scaled));
  // Whole digits (the digits of the integer less the decimals); a zero whole part writes its 0
  // where there is a column for it, and needs one without decimals.
  // (The top bit, never set in a digit, makes zero count as one digit, the units: its ni is
  // still 0 with decimals, and 1 without, the 0 that such a field shows either way.)
  const int significant = 8 - static_cast<int>(static_cast<unsigned>(std::countr_zero(raw | 1ull << 63)) >> 3);
  const int ni = significant > D ? significant - D : 0;
  // The sign as numbers, so that no branch is taken on it: 1 for a sign column, and what turns
  // a blank into the sign character.
  const auto sign = static_cast<std::uint64_t>(static_cast<unsigned char>(sc));
  const int signed_field = sign != 0;
  const std::uint64_t sign_flip = (sign ^ 0x20u) & (0 - static_cast<std::uint64_t>(signed_field));
  const int room = w - 1 - D - signed_field;
  if (room < ni || (D == 0 && room < 1)) return false;
  const int nd = ni + (ni == 0 && room >= 1);
  // Byte k of the digits holds the digit of 10**(7-k); the decimals keep their bytes, the whole
  // digits move one byte down (the leading digit of 10**7 is a zero and goes) for the point.
  constexpr std::uint64_t kDecimals = D == 0 ? 0 : ~0ull << (8 * (8 - D));
  constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
  const std::uint64_t digits = raw + 0x3030303030303030ull;
  std::uint64_t last8 = (digits & kDecimals) | static_cast<std::uint64_t>('.') << (8 * (7 - D)) |
                        ((digits >> 8) & ~(~0ull << (8 * (7 - D))));
  // Blanks over the leading zeros, then the sign (or a blank) before the first digit shown.
  const int first = 7 - D - nd;  // byte of the first character shown, 1 or more
  const std::uint64_t keep = ~0ull << (8 * first);
  last8 = (last8 & keep) | (kBlanks & ~keep);
  last8 ^= sign_flip << (8 * (first - 1));
  if (w >= 8) {
    std::memcpy(dst, &kBlanks, 8);
    std::memcpy(dst + w - 8, &last8, 8);  // the two stores overlap below 16 columns
  } else if (w >= 4) {
    // The field fits, so what last8 holds before its last w columns is blanks: not stored.
    const auto low = static_cast<std::uint32_t>(last8 >> (8 * (8 - w)));
    const auto top = static_cast<std::uint32_t>(last8 >> 32);
    std::memcpy(dst, &low, 4);
    std::memcpy(dst + w - 4, &top, 4);
  } else {
    for (int j = 0; j < w; ++j) dst[j] = static_cast<char>(last8 >> (8 * (8 - w + j)));
  }
  return true;
}

// The short field for any of the decimals it serves.
[[gnu::always_inline]] inline bool edit_fixed_short(char* dst, int w, int d, std::uint64_t scaled, char sc) {
  if (w > 16) return false;
  switch (d) {
    case 0: return edit_fixed_short<0>(dst, w, scaled, sc);
    case 1: return edit_fixed_short<1>(dst, w, scaled, sc);
    case 2: return edit_fixed_short<2>(dst, w, scaled, sc);
    case 3: return edit_fixed_short<3>(dst, w, scaled, sc);
    case 4: return edit_fixed_short<4>(dst, w, scaled, sc);
    default: return false;
  }
}

// The usual short field of a 32-bit value straight from its product with 10**d: the scaled
// integer is quick_fixed's, and a value that is not a number or is infinite fails the
// comparison. `plus` is the sign of a positive value ('\0' for none).
[[gnu::always_inline]] inline bool edit_fixed_short(char* dst, int w, int d, float v, char plus) {
  const double p = std::fabs(static_cast<double>(v)) * kTensReal.p[kTens + (d & 7)];
  if (d < 0 || d > 4 || !(p < 999999.5)) return false;
  const char sign = std::signbit(v) ? '-' : plus;
  return edit_fixed_short(dst, w, d, rounded_product(p), sign);
}

void edit_fixed(char* dst, int w, int d, int k, double a, bool negative, bool is_float, const Modes& md) {
  const char sc = sign_char(negative, md);
  bool zero = false;
  std::uint64_t scaled = 0;
  if (k == 0 && d >= 0 && d <= kQuickDecimals && quick_fixed(a, d, scaled, is_float)) {
    if (edit_fixed_short(dst, w, d, scaled, sc)) return;
    if (w <= d) return stars(dst, w);  // no room for the point and the decimals: none written
    // The field straight from the integer, right to left: the decimals first, which leave the
    // whole part in `scaled` (a field found too narrow then is all asterisks anyway).
    char* p = digits_before(dst + w, scaled, d);
    const std::uint64_t whole = scaled;
    int ni = 0;
    while (ni < 19 && whole >= kPow10[ni]) ++ni;
    const int len = fixed_length(w, ni, d, sc, zero);
    if (len == 0) return stars(dst, w);
    *--p = '.';
    p = digits_before(p, scaled, ni);
    if (zero) *--p = '0';
    if (sc) *--p = sc;
    while (p > dst) *--p = ' ';
    return;
  }
  edit_fixed_general(dst, w, d, k, a, sc, is_float);
}

// Fw.d of v with the modes a statement starts with.
[[gnu::noinline]] void fixed_field(char* dst, int w, int d, double v, bool is_float) {
  if (!std::isfinite(v)) return stars(dst, w);  // as edit_real
  edit_fixed(dst, w, d, 0, std::fabs(v), std::signbit(v), is_float, Modes{});
}

int exp_digits(int x) {
  int a = x < 0 ? -x : x, n = 1;
  while (a >= 10) a /= 10, ++n;
  return n;
}

// Ew.d, Ew.dEe and Dw.d. A value whose exponent needs more digits than Ew.dEe gives keeps the
// field's width: mantissa digits are dropped until the wider exponent fits.
void edit_exp(char* dst, int w, int d, int e, int k, char letter, double a, bool negative, bool is_float,
              const Modes& md) {
  // The usual fields of the programs: no scale factor (the covariance and characteristic pages'
  // E13.3, 0.DDDE+XX) or 1P (the similarity matrix file's 1P,E9.3E1, D.DDDE+X), the exponent
  // fitting its digits (two without Ee). The same characters as the general path below,
  // without its search over mantissa lengths: the 0 before the point where the field has a
  // column for it, asterisks (by the general path) where it does not fit.
  if ((k == 0 || k == 1) && e <= 3 && d >= 1 - k && d <= 17) {
    const int sig = d + k;
    char dg[20];
    int x = 0;
    if (quick_sci(a, sig, dg, x)) {
      const int ex = a == 0 ? 0 : x - k;
      int v = ex < 0 ? -ex : ex;
      const int nd = v < 10 ? 1 : (v < 100 ? 2 : 3);
      const int ed = e > 0 ? e : 2;
      const char sc = sign_char(negative, md);
      int len = (sc ? 1 : 0) + 1 + sig + 2 + ed;
      const bool zero = k == 0 && len + 1 <= w;
      if (zero) ++len;
      if (nd <= ed && len <= w) {
        char* p = dst;
        std::memset(p, ' ', static_cast<std::size_t>(w - len));
        p += w - len;
        if (sc) *p++ = sc;
        if (zero) *p++ = '0';
        if (k == 1) *p++ = dg[0];
        *p++ = '.';
        std::memcpy(p, dg + k, static_cast<std::size_t>(d));
        p += d;
        *p++ = letter;
        *p++ = ex < 0 ? '-' : '+';
        for (int j = ed - 1; j >= 0; --j) p[j] = static_cast<char>('0' + v % 10), v /= 10;
        return;
      }
    }
  }
  int sig = k > 0 ? d + 1 : d + k;
  if (sig <= 0 || k > d + 1 || sig >= kBuf - 8 || e > 64) return stars(dst, w);
  char sc = sign_char(negative, md);
  // Columns the field gives to its sign: the overflow form keeps them (blank for a positive).
  int full_mant = (k > 0 ? k + 1 + (sig - k) : 1 + (-k) + sig);
  int sign_cols = w - (full_mant + (e > 0 ? e + 2 : 4)) > 0 ? 1 : 0;
  int min_sig = k > 0 ? k : 1;
  for (int s = sig; s >= min_sig; --s) {
    char digits[kBuf];
    int x = 0;
    if (sci_digits(a, is_float, s, digits, x) != s) return stars(dst, w);
    int ex = a == 0 ? 0 : x - k;
    int nd = exp_digits(ex);
    char expo[72];
    int ne = 0;
    bool overflow = false;
    if (e > 0) {
      expo[ne++] = letter;
      expo[ne++] = ex < 0 ? '-' : '+';
      int width = nd > e ? nd : e;
      overflow = nd > e;
      int v = ex < 0 ? -ex : ex;
      for (int j = width - 1; j >= 0; --j) expo[ne + j] = static_cast<char>('0' + v % 10), v /= 10;
      ne += width;
    } else {
      int v = ex < 0 ? -ex : ex;
      if (v > 999) return stars(dst, w);
      if (v <= 99) expo[ne++] = letter;
      expo[ne++] = ex < 0 ? '-' : '+';
      int width = v <= 99 ? 2 : 3;
      for (int j = width - 1; j >= 0; --j) expo[ne + j] = static_cast<char>('0' + v % 10), v /= 10;
      ne += width;
    }
    // Mantissa: k digits before the point under kP with k > 0, else 0.(|k| zeros)digits.
    char mant[kBuf];
    int nm = 0;
    bool lead_zero = false;
    if (k > 0) {
      std::memcpy(mant, digits, static_cast<std::size_t>(k));
      nm = k;
      mant[nm++] = '.';
      std::memcpy(mant + nm, digits + k, static_cast<std::size_t>(s - k));
      nm += s - k;
    } else {
      mant[nm++] = '.';
      for (int j = 0; j < -k; ++j) mant[nm++] = '0';
      std::memcpy(mant + nm, digits, static_cast<std::size_t>(s));
      nm += s;
      lead_zero = true;
    }
    int len = (sc ? 1 : 0) + nm + ne;
    int reserved = (!sc && overflow && sign_cols) ? 1 : 0;
    bool zero = false;
    if (lead_zero && len + reserved + 1 <= w) zero = true, ++len;
    if (len + reserved > w) {
      if (overflow) continue;  // drop one more mantissa digit
      return stars(dst, w);
    }
    char* p = dst;
    std::memset(p, ' ', static_cast<std::size_t>(w - len));
    p += w - len;
    if (sc) *p++ = sc;
    if (zero) *p++ = '0';
    std::memcpy(p, mant, static_cast<std::size_t>(nm));
    p += nm;
    std::memcpy(p, expo, static_cast<std::size_t>(ne));
    return;
  }
  stars(dst, w);
}

}  // namespace

void edit_int(char* dst, int w, int m, std::int64_t v, const Modes& md) {
  if (m > 23) return stars(dst, w);
  const bool neg = v < 0;
  std::uint64_t a = neg ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  int n = 0;  // digits of |v| (below 10**19), none for zero
  while (n < 19 && a >= kPow10[n]) ++n;
  if (m < 0 && n == 0) n = 1;  // Iw of zero shows 0; Iw.0 of zero shows blanks
  if (n < m) n = m;            // Iw.m: leading zeros up to m digits
  const char sc = n > 0 ? sign_char(neg, md) : '\0';
  const int len = n + (sc ? 1 : 0);
  if (len > w) return stars(dst, w);
  // Right to left, blanks before.
  char* p = digits_before(dst + w, a, n);
  if (sc) *--p = sc;
  while (p > dst) *--p = ' ';
}

void edit_real(char* dst, const Node& n, double v, bool is_float, const Modes& md) {
  int w = n.w;
  if (!std::isfinite(v)) return stars(dst, w);  // no file may hold a text its readers cannot read
  bool negative = std::signbit(v);
  double a = std::fabs(v);
  switch (n.op) {
    case Op::F: return edit_fixed(dst, w, n.d, md.scale, a, negative, is_float, md);
    case Op::E: return edit_exp(dst, w, n.d, n.e, md.scale, 'E', a, negative, is_float, md);
    case Op::D: return edit_exp(dst, w, n.d, 0, md.scale, 'D', a, negative, is_float, md);
    case Op::G: {
      // Fixed form for 0.1 <= |v| < 10**d, decided on the value as given; zero in E form.
      int d = n.d;
      if (a >= 0.1 && a < std::pow(10.0, d)) {
        int j = 0;
        while (j < d && a >= std::pow(10.0, j)) ++j;
        int blanks = n.e > 0 ? n.e + 2 : 4;
        if (w - blanks <= 0) return stars(dst, w);
        edit_fixed(dst, w - blanks, d - j, 0, a, negative, is_float, md);
        std::memset(dst + (w - blanks), ' ', static_cast<std::size_t>(blanks));
        return;
      }
      return edit_exp(dst, w, n.d, n.e, md.scale, 'E', a, negative, is_float, md);
    }
    default: return stars(dst, w);
  }
}

template <class T> void edit_fixed_run(char* dst, const Node& n, const T* v, std::size_t count, const Modes& md) {
  const int w = n.w;
  if (md.scale != 0) {
    for (std::size_t j = 0; j < count; ++j, dst += w) edit_real(dst, n, static_cast<double>(v[j]), std::is_same_v<T, float>, md);
    return;
  }
  const char plus = md.sign == SignMode::Plus ? '+' : '\0';
  for (std::size_t j = 0; j < count; ++j, dst += w) {
    if constexpr (std::is_same_v<T, float>) {
      if (edit_fixed_short(dst, w, n.d, v[j], plus)) continue;
    } else {
      std::uint64_t scaled;
      const double a = std::fabs(v[j]);
      if (n.d >= 0 && n.d <= 4 && std::isfinite(v[j]) && quick_fixed(a, n.d, scaled, false) &&
          edit_fixed_short(dst, w, n.d, scaled, std::signbit(v[j]) ? '-' : plus))
        continue;
    }
    edit_real(dst, n, static_cast<double>(v[j]), std::is_same_v<T, float>, md);
  }
}
template void edit_fixed_run(char*, const Node&, const float*, std::size_t, const Modes&);
template void edit_fixed_run(char*, const Node&, const double*, std::size_t, const Modes&);

void edit_logical(char* dst, int w, bool v) {
  std::memset(dst, ' ', static_cast<std::size_t>(w - 1));
  dst[w - 1] = v ? 'T' : 'F';
}

void edit_hex(char* dst, int w, std::uint64_t bits) {
  char buf[16];
  int n = 0;
  do {
    buf[15 - n] = "0123456789ABCDEF"[bits & 15];
    bits >>= 4;
    ++n;
  } while (bits != 0);
  place(dst, w, buf + 16 - n, n);
}

void edit_text(char* dst, int w, std::string_view v) {
  // A longer text shows its leftmost w characters; a shorter one is right-adjusted.
  int len = static_cast<int>(v.size());
  if (len >= w) {
    std::memcpy(dst, v.data(), static_cast<std::size_t>(w));
  } else {
    std::memset(dst, ' ', static_cast<std::size_t>(w - len));
    std::memcpy(dst + (w - len), v.data(), static_cast<std::size_t>(len));
  }
}

// ---------------------------------------------------------------------------------------------
// Input editing
// ---------------------------------------------------------------------------------------------

namespace {

struct Field {
  std::string_view present;
  int w;
  char at(int i) const { return i < static_cast<int>(present.size()) ? present[static_cast<std::size_t>(i)] : ' '; }
};

// The length of the field up to a comma that ends it early, and the characters consumed.
int field_end(const Field& f, int& consumed) {
  for (int i = 0; i < f.w && i < static_cast<int>(f.present.size()); ++i) {
    if (f.present[static_cast<std::size_t>(i)] == ',') {
      consumed = i + 1;
      return i;
    }
  }
  consumed = f.w;
  return f.w;
}

[[noreturn]] void malformed(const char* what, PlaceOf where, int col) {
  fail_at(std::string("malformed ") + what, where(), col);
}

}  // namespace

namespace {

// Exact powers of ten in 64 bits (5**22 < 2**53).
constexpr double kExact10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kExactDigits = 15;  // an integer of 15 digits is exact in 64 bits

// The usual number of a data field (at most 15 significant digits, a power of ten within 22):
// the integer of its digits and the power of ten are exact 64-bit reals, so one multiplication
// or division rounds the decimal value once, correctly, to 64 bits. A 32-bit value is rounded
// from that 64-bit one, which gives the same bits as rounding the decimal value directly unless
// the 64-bit value is exactly halfway between two 32-bit ones (it lies then on the same side of
// every halfway point as the decimal value); that case, and every other number, is left to the
// general path (false).
bool quick_real(std::uint64_t mantissa, int nd, long p10, bool is_float, double& v64, float& v32) {
  if (nd > kExactDigits || p10 < -22 || p10 > 22) return false;
  const double m = static_cast<double>(mantissa);
  const double v = p10 < 0 ? m / kExact10[-p10] : m * kExact10[p10];
  if (!is_float) {
    v64 = v;
    return true;
  }
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  constexpr std::uint64_t kBelowFloat = (1ull << 29) - 1;  // 64-bit mantissa bits a 32-bit one drops
  if ((bits & kBelowFloat) == (1ull << 28)) return false;  // halfway: decide from the digits
  v32 = static_cast<float>(v);  // within 1e-22 .. 1e37: a normal 32-bit real
  return true;
}

}  // namespace

int read_int(std::string_view field, int w, const Modes& md, std::int64_t lo, std::int64_t hi, std::int64_t& out,
             PlaceOf where, int col) {
  Field f{field, w};
  int consumed = 0;
  int end = field_end(f, consumed);
  int i = 0;
  while (i < end && f.at(i) == ' ') ++i;
  bool neg = false, sign = false;
  if (i < end && (f.at(i) == '+' || f.at(i) == '-')) {
    sign = true;
    neg = f.at(i++) == '-';
  }
  bool any = false;
  std::uint64_t v = 0;
  for (; i < end; ++i) {
    char c = f.at(i);
    if (c == ' ') {
      if (!md.blank_zero) continue;
      c = '0';
    }
    if (c < '0' || c > '9') malformed("integer", where, col + i);
    any = true;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
    if (v > static_cast<std::uint64_t>(hi) + 1) fail_at("integer out of range", where(), col);
  }
  if (!any) {
    // A sign without a digit is malformed for either sign, as in a real field.
    if (sign) malformed("integer", where, col);
    out = 0;
    return consumed;
  }
  std::int64_t r = neg ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
  if (r < lo || r > hi) fail_at("integer out of range", where(), col);
  out = r;
  return consumed;
}

namespace {

// Exact powers of ten in 32 bits (5**10 < 2**24).
constexpr float kExact10f[11] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// The usual data field, w characters wholly in the record and written plainly: blanks, an
// optional sign, digits with at most one point among them, blanks; no comma, exponent or blank
// among the digits (blanks not read as zeros is the caller's check). Such a field is its sign,
// the integer of its digits and a power of ten; it is read straight to the value the general
// reading below gives it (the same digits, the same power of ten, the same rounding). Fields of
// more than 15 digits (leading zeros counted: the general reading gives those the same value)
// and every other field are left to the general reading.
struct PlainNumber {
  std::uint64_t digits = 0;  // at most 15 of them
  int p10 = 0;               // the value is digits * 10**p10
  bool neg = false;
  bool ok = false;           // false: not a plain number field
};

// Without a point the last d digits are decimals; without an exponent the scale factor applies.
int plain_power(bool point, int frac, int d, int scale) { return (point ? -frac : -d) - scale; }

// The field read a character at a time, in one pass.
PlainNumber scan_plain(const char* p, int w, int d, int scale) {
  PlainNumber num;
  const char* const e = p + w;
  while (p < e && *p == ' ') ++p;
  if (p == e) return num;
  num.neg = *p == '-';
  if (num.neg || *p == '+') ++p;
  const char* const first = p;
  const char* point = nullptr;
  std::uint64_t m = 0;  // wraps beyond 19 digits, but those are refused below
  for (; p < e; ++p) {
    const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
    if (digit < 10) m = m * 10 + digit;
    else if (*p == '.' && point == nullptr) point = p;
    else break;
  }
  const char* const last = p;
  const long nd = (last - first) - (point != nullptr ? 1 : 0);
  // An exponent written without blanks: a letter E or D (either case) with an optional sign, or a
  // sign alone, then digits; the scale factor does not apply to a number with an exponent.
  int ex = 0;
  bool has_exp = false;
  if (p < e && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd' || *p == '+' || *p == '-')) {
    has_exp = true;
    if (*p != '+' && *p != '-') ++p;
    bool eneg = false;
    if (p < e && (*p == '+' || *p == '-')) eneg = *p++ == '-';
    const char* const digits = p;
    // At most 4 exponent digits here (a longer exponent is left to the general reading).
    for (; p < e && p - digits < 4 && static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0' < 10; ++p)
      ex = ex * 10 + (*p - '0');
    if (p == digits) return num;
    if (eneg) ex = -ex;
  }
  while (p < e && *p == ' ') ++p;
  if (p != e || nd == 0 || nd > kExactDigits) return num;
  num.digits = m;
  const int frac = point != nullptr ? static_cast<int>(last - point - 1) : 0;
  num.p10 = has_exp ? ex - (point != nullptr ? frac : d) : plain_power(point != nullptr, frac, d, scale);
  num.ok = true;
  return num;
}

// The same for a field of at most 8 characters written right-adjusted (no trailing blanks),
// as the programs write their data files: all characters at once, as the bytes of one 64-bit
// word that holds the field right-adjusted, blanks before it, the first character in the
// lowest byte (see Word8). Each mask below marks its bytes by their high bit.
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHigh = 0x8080808080808080ull;
// Bytes equal to zero, for bytes below 0x80 (no carry crosses a byte).
constexpr std::uint64_t zero_bytes(std::uint64_t y) { return ~(y + kOnes * 0x7F) & kHigh; }

// The integer of the digit values in the bytes of v (other bytes zero), the byte with the high
// bit `point_at` (the point's, zero, or none) left out; the top byte holds the units digit.
inline std::uint64_t digit_values(std::uint64_t v, std::uint64_t point_at) {
  if (point_at != 0) {
    const std::uint64_t below = point_at - 1;
    v = ((v & below) << 8) | (v & ~below);  // the part before the point moved up over it
  }
  v = v * 10 + (v >> 8);  // pairs of digits
  return (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
          (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >> 32;
}

// The bytes of a word of 7-bit characters that are digits, blanks and points; `t` is the word
// with the digits turned into their values (every other byte is 10 or more).
struct Bytes8 {
  explicit Bytes8(std::uint64_t x)
      : t(x ^ (kOnes * '0')),
        digit(~(t + kOnes * (0x80 - 10)) & kHigh),
        blank(zero_bytes(t ^ (kOnes * (' ' ^ '0')))),
        point(zero_bytes(t ^ (kOnes * ('.' ^ '0')))),
        filled(~blank & kHigh),
        first(filled & (0 - filled)) {}
  std::uint64_t t, digit, blank, point;
  std::uint64_t filled;  // not blanks
  std::uint64_t first;   // the first character that is not a blank
  // Blanks before the number only.
  bool blanks_lead() const { return first != 0 && blank < first; }
  // The digits' values with the blanks and the point (`point`, one byte or none) as nothing,
  // as one integer (the last character, in the top byte, is the units digit).
  std::uint64_t digits(std::uint64_t point_at) const { return digit_values(t & (digit >> 7) * 0x0F, point_at); }
};

[[gnu::always_inline]] inline PlainNumber scan_plain8(std::uint64_t x, int d, int scale) {
  PlainNumber num;
  if (x & kHigh) return num;  // a character outside the 7-bit set
  const Bytes8 b(x);
  // Blanks before the number only, at least one digit, at most one point.
  if (!b.blanks_lead() || b.digit == 0 || (b.point & (b.point - 1)) != 0) return num;
  const char lead = static_cast<char>(x >> (std::countr_zero(b.first) & ~7));
  num.neg = lead == '-';
  const std::uint64_t sign = num.neg || lead == '+' ? b.first : 0;
  if ((b.digit | b.point | sign) != b.filled) return num;
  num.digits = b.digits(b.point);
  const int frac = b.point != 0 ? 7 - (std::countr_zero(b.point) >> 3) : 0;
  num.p10 = plain_power(b.point != 0, frac, d, scale);
  num.ok = true;
  return num;
}

// The fields of width w (1..8) of a run as words for scan_plain8 (8 characters readable from
// p), and the usual one of them, as Fw.d (d >= 1) writes an unsigned value: blanks, digits, the
// point before the last d of them, and nothing else. Most fields of a data file are of this
// shape, which is checked and read with a few operations: with the point turned into a zero,
// such a field is blanks, then digits to its end.
class Word8 {
 public:
  Word8(int w, int d)
      : shift_(8 * (8 - w)),
        fill_(w == 8 ? 0 : (kOnes * ' ') >> (8 * w)),
        point_(d >= 1 && d < w && d <= 7 ? 0x80ull << (8 * (7 - d)) : 0),
        point_byte_((point_ >> 7) * 0xFF),
        zeros_(kOnes * '0' ^ (point_byte_ & kOnes * ('.' ^ '0'))) {}
  std::uint64_t operator()(const char* p) const {
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    return (x << shift_) | fill_;
  }
  bool has_usual() const { return point_ != 0; }
  // The digits of the field if it is of the usual shape (its value is digits * 10**-d). It may
  // also lack its point when there are no digits before it, or be all blanks (digits 0): the
  // value is the same. Without a point (d = 0, the first part of a wider field, see below):
  // blanks, then digits to its end. `before`: the bytes before the first digit.
  bool usual(std::uint64_t x, std::uint64_t& digits, std::uint64_t& before) const {
    // Digits become 0..9, the rest 10 or more; at the point's place the point becomes 0, but so
    // do a few other characters become small values, and only a 0 is the point there.
    const std::uint64_t t = x ^ zeros_;
    const std::uint64_t digit = ~(t + kOnes * (0x80 - 10)) & kHigh;
    before = ((digit & (0 - digit)) >> 7) - 1;
    const std::uint64_t v = t & (digit >> 7) * 0x0F;
    if ((x & kHigh) != 0 || digit != (kHigh & ~before) ||
        ((x ^ kOnes * ' ') & before) != 0 || (v & point_byte_) != 0)
      return false;
    digits = digit_values(v, point_);
    return true;
  }

 private:
  int shift_;
  std::uint64_t fill_;
  std::uint64_t point_;  // where the point of the usual field is (its high bit), or 0 (none)
  std::uint64_t point_byte_;
  std::uint64_t zeros_;  // the bytes that turn digits into their values and the point into 0
};

// The value of a plain number, rounded once, correctly, from its decimal digits.
template <class T> bool plain_value(const PlainNumber& num, T& out) {
  T v;
  if (std::is_same_v<T, float> && num.digits < (1u << 24) && num.p10 >= -10 && num.p10 <= 10) {
    // Both exact 32-bit reals: their quotient (or product) is rounded once, correctly, to 32
    // bits, which is the decimal value rounded once, the bits of every other way here.
    const float f = static_cast<float>(num.digits);
    v = static_cast<T>(num.p10 < 0 ? f / kExact10f[-num.p10] : f * kExact10f[num.p10]);
  } else {
    double v64 = 0;
    float v32 = 0;
    // (The scanners have refused more than kExactDigits digits.)
    if (!quick_real(num.digits, kExactDigits, num.p10, std::is_same_v<T, float>, v64, v32)) return false;
    if constexpr (std::is_same_v<T, float>) v = v32;
    else v = v64;
  }
  out = num.neg ? -v : v;
  return true;
}

// The power of ten of the usual fields of a run as one exact factor (a divisor for decimals),
// when one correctly rounded division or multiplication gives their value: within 10**22 for
// 64-bit targets, 10**10 for 32-bit ones. Their digits are exact in 64 bits (at most 15); a
// usual field of at most 8 characters has at most 7, below 2**24, exact in 32 bits too.
template <class T> struct UsualScale {
  explicit UsualScale(int p10) {
    constexpr int kMost = std::is_same_v<T, float> ? 10 : 22;
    ok = p10 >= -kMost && p10 <= kMost;
    divide = p10 < 0;
    const int k = p10 < 0 ? -p10 : p10;
    if (ok) factor = std::is_same_v<T, float> ? static_cast<T>(kExact10f[k]) : static_cast<T>(kExact10[k]);
  }
  bool ok = false, divide = false;
  T factor = 1;
};

}  // namespace

template <class T>
std::size_t read_plain_reals(std::string_view text, const Node& n, const Modes& md, T* out, std::size_t count) {
  const int w = n.w, d = n.d, scale = md.scale;
  if (md.blank_zero || w <= 0) return 0;
  const auto width = static_cast<std::size_t>(w);
  const char* p = text.data();
  std::size_t left = text.size();
  const Word8 word(w <= 8 ? w : 8, d);
  const UsualScale<T> usual(-d - scale);
  // E and D fields mostly have an exponent: for them only the character scan.
  const bool words = n.op == Op::F || n.op == Op::G;
  const bool usual_run = words && w <= 16 && word.has_usual() && usual.ok;
  // A field of 9 to 16 characters: its last 8 as a usual field of 8, the characters before them
  // blanks then digits (all blanks when the last 8 begin with a blank).
  const Word8 first(w > 8 && w <= 16 ? w - 8 : 8, 0);
  std::size_t k = 0;
  for (;;) {
    // The usual fields, as many as follow one another, with a few operations each.
    if (usual_run && w <= 8) {
      std::uint64_t digits, before;
      while (k < count && left >= 8 && word.usual(word(p), digits, before)) {
        const T m = static_cast<T>(digits);
        out[k++] = usual.divide ? m / usual.factor : m * usual.factor;
        p += width;
        left -= width;
      }
    } else if (usual_run) {
      std::uint64_t last, last_before, lead, lead_before;
      while (k < count && left >= width && word.usual(word(p + width - 8), last, last_before) &&
             first.usual(first(p), lead, lead_before) && (last_before == 0 || lead_before == ~0ull)) {
        const std::uint64_t digits = lead * 10000000 + last;  // at most 15 digits: exact in 64 bits
        if (std::is_same_v<T, float> && digits >= (1u << 24)) {
          // Not exact in 32 bits: rounded from the exact 64-bit quotient (halfway: the scans).
          double v64 = 0;
          float v32 = 0;
          if (!quick_real(digits, kExactDigits, -d - scale, true, v64, v32)) break;
          out[k++] = static_cast<T>(v32);
        } else {
          const T m = static_cast<T>(digits);
          out[k++] = usual.divide ? m / usual.factor : m * usual.factor;
        }
        p += width;
        left -= width;
      }
    }
    if (k == count || left < width) return k;
    // Any other field: through the scans.
    PlainNumber num;
    if (words && w <= 8 && left >= 8) num = scan_plain8(word(p), d, scale);
    if (!num.ok) num = scan_plain(p, w, d, scale);
    if (!num.ok || !plain_value(num, out[k])) return k;
    ++k;
    p += width;
    left -= width;
  }
}

template std::size_t read_plain_reals<float>(std::string_view, const Node&, const Modes&, float*, std::size_t);
template std::size_t read_plain_reals<double>(std::string_view, const Node&, const Modes&, double*, std::size_t);

int read_real(std::string_view field, const Node& n, const Modes& md, bool is_float, double& out64, float& out32,
              PlaceOf where, int col) {
  if (is_float ? read_plain_reals(field, n, md, &out32, 1) : read_plain_reals(field, n, md, &out64, 1)) return n.w;
  return read_real_general(field, n, md, is_float, out64, out32, where, col);
}

int read_real_general(std::string_view field, const Node& n, const Modes& md, bool is_float, double& out64,
                      float& out32, PlaceOf where, int col) {
  Field f{field, n.w};
  int consumed = 0;
  int end = field_end(f, consumed);
  int i = 0;
  while (i < end && f.at(i) == ' ') ++i;
  if (i == end) {
    out64 = 0;
    out32 = 0;
    return consumed;
  }
  constexpr int kKeep = 120;
  char digits[kKeep + 24];
  std::uint64_t mantissa = 0;  // the first kExactDigits digits kept, as an integer
  int nd = 0;            // significant digits kept
  long shift = 0;        // powers of ten from digits dropped before the point
  int frac = 0;          // kept digits after the point
  bool point = false, any = false, neg = false;
  if (f.at(i) == '+' || f.at(i) == '-') neg = f.at(i++) == '-';
  // Mantissa
  for (; i < end; ++i) {
    char c = f.at(i);
    if (c == ' ') {
      if (!md.blank_zero) continue;
      c = '0';
    }
    if (c == '.') {
      if (point) malformed("real number (two decimal points)", where, col + i);
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    any = true;
    if (nd == 0 && c == '0') {
      if (point) ++frac;
      continue;
    }
    if (nd < kKeep) {
      if (nd < kExactDigits) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      digits[nd++] = c;
      if (point) ++frac;
    } else if (!point) {
      ++shift;
    }
  }
  if (!any) malformed("real number (no digits)", where, col);
  long ex = 0;
  bool has_exp = false;
  if (i < end) {
    char c = f.at(i);
    bool letter = c == 'E' || c == 'e' || c == 'D' || c == 'd';
    if (!letter && c != '+' && c != '-') malformed("real number", where, col + i);
    has_exp = true;
    if (letter) ++i;
    while (i < end && f.at(i) == ' ' && !md.blank_zero) ++i;
    bool eneg = false;
    if (i < end && (f.at(i) == '+' || f.at(i) == '-')) eneg = f.at(i++) == '-';
    bool edig = false;
    for (; i < end; ++i) {
      char e = f.at(i);
      if (e == ' ') {
        if (!md.blank_zero) continue;
        e = '0';
      }
      if (e < '0' || e > '9') malformed("real number (exponent)", where, col + i);
      edig = true;
      if (ex < 100000) ex = ex * 10 + (e - '0');
    }
    if (!edig) malformed("real number (exponent without digits)", where, col + i);
    if (eneg) ex = -ex;
  }
  // Without a point the last d digits are decimals; without an exponent the scale factor applies.
  long p10 = ex + shift - (point ? frac : n.d);
  if (!has_exp) p10 -= md.scale;
  double v64 = 0;
  float v32 = 0;
  if (nd > 0 && quick_real(mantissa, nd, p10, is_float, v64, v32)) {
    // done: the value rounded once from its digits
  } else if (nd > 0) {
    long magnitude = p10 + nd;  // value < 10**magnitude
    if (magnitude > 400) fail_at("real number out of range", where(), col);
    if (magnitude < -400) {
      nd = 0;
    } else {
      int len = nd;
      digits[len++] = 'e';
      std::to_chars_result r = std::to_chars(digits + len, digits + kKeep + 24, p10);
      std::from_chars_result fr;
      if (is_float) fr = std::from_chars(digits, r.ptr, v32);
      else fr = std::from_chars(digits, r.ptr, v64);
      if (fr.ec == std::errc::result_out_of_range) {
        if (magnitude > 0) fail_at("real number out of range", where(), col);
        v32 = 0, v64 = 0;  // below the smallest real: zero
      }
    }
  }
  if (neg) v32 = -v32, v64 = -v64;
  out64 = v64;
  out32 = v32;
  return consumed;
}

int read_logical(std::string_view field, int w, bool& out, PlaceOf where, int col) {
  Field f{field, w};
  int i = 0;
  while (i < w && f.at(i) == ' ') ++i;
  if (i < w && f.at(i) == '.') ++i;
  if (i >= w) {
    out = false;  // an empty answer reads as false
    return w;
  }
  char c = f.at(i);
  if (c == 'T' || c == 't') out = true;
  else if (c == 'F' || c == 'f') out = false;
  else malformed("logical value", where, col + i);
  return w;
}

int read_hex(std::string_view field, int w, const Modes& md, int bits, std::uint64_t& out, PlaceOf where, int col) {
  Field f{field, w};
  int consumed = 0;
  int end = field_end(f, consumed);
  std::uint64_t v = 0;
  int nd = 0;
  for (int i = 0; i < end; ++i) {
    char c = f.at(i);
    if (c == ' ') {
      if (!md.blank_zero) continue;
      c = '0';
    }
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else malformed("hexadecimal value", where, col + i);
    if (nd > 0 || d != 0) ++nd;
    if (nd * 4 > bits) fail_at("hexadecimal value out of range", where(), col);
    v = (v << 4) | static_cast<std::uint64_t>(d);
  }
  out = v;
  return consumed;
}

}  // namespace recordio::detail

namespace recordio {

void edit_fixed_field(char* dst, int w, int d, float v) {
  if (detail::edit_fixed_short(dst, w, d, v, '\0')) return;
  detail::fixed_field(dst, w, d, static_cast<double>(v), true);
}

void edit_fixed_field(char* dst, int w, int d, double v) { detail::fixed_field(dst, w, d, v, false); }

void edit_int_field(char* dst, int w, std::int32_t v) { detail::edit_int(dst, w, -1, v, Modes{}); }

}  // namespace recordio
