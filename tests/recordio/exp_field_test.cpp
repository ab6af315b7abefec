// Ew.d, Ew.dEe and Dw.d output fields without a scale factor and under 1P, against fields built
// from printf's digits: every value, of either width, must give the same characters through a
// write as through that reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "recordio/format_internal.hpp"
#include "recordio/recordio.hpp"
#include "tests/recordio/written_field.hpp"

namespace {

struct Layout {
  char letter;  // 'E' or 'D'
  int w, d, e;  // e = 0: no Ee
  int k;        // 0, or 1 for 1P
  bool plus;    // SP
};

// The reference field, from printf's digits: glibc's printf rounds the exact binary value to
// the digits asked for, an exact tie to the even digit. Without a scale factor the field shows
// 0.DIGITS (d digits) times 10**x, under 1P D.DIGITS (d + 1 digits) times 10**(x - 1); zero
// has the exponent 0. The exponent: without Ee "E+XX" up to 99, "+XXX" up to 999, asterisks
// beyond; with Ee the letter, the sign and e digits. The 0 before the point (no scale factor
// only) where the field has a column for it; asterisks when the field is too narrow, or for a
// value that is not a number or is infinite. Returns "" for an exponent wider than its Ee,
// whose mantissa the field shortens (not modelled here).
std::string printf_field(const Layout& l, double v) {
  const std::size_t w = static_cast<std::size_t>(l.w);
  if (!std::isfinite(v)) return std::string(w, '*');
  const int sig = l.d + l.k;
  if (sig < 1) return std::string(w, '*');
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", sig - 1, std::fabs(v));
  std::string digits;
  const char* p = buf;
  for (; *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits += *p;
  }
  const int printed = std::atoi(p + 1);
  const int ex = v == 0 ? 0 : printed + 1 - l.k;
  const int mag = ex < 0 ? -ex : ex;
  std::string expo;
  char num[16];
  if (l.e == 0) {
    if (mag > 999) return std::string(w, '*');
    if (mag <= 99) std::snprintf(num, sizeof num, "%c%c%02d", l.letter, ex < 0 ? '-' : '+', mag);
    else std::snprintf(num, sizeof num, "%c%03d", ex < 0 ? '-' : '+', mag);
    expo = num;
  } else {
    std::snprintf(num, sizeof num, "%0*d", l.e, mag);
    if (static_cast<int>(std::string(num).size()) > l.e) return "";
    expo = std::string(1, l.letter) + (ex < 0 ? '-' : '+') + num;
  }
  std::string mant = l.k == 1 ? digits.substr(0, 1) + "." + digits.substr(1) : "." + digits;
  std::string sign = std::signbit(v) ? "-" : (l.plus ? "+" : "");
  std::string s = sign + mant + expo;
  if (l.k == 0 && s.size() + 1 <= w) s = sign + "0" + mant + expo;
  if (s.size() > w) return std::string(w, '*');
  return std::string(w - s.size(), ' ') + s;
}

std::string format_text(const Layout& l) {
  char buf[64];
  if (l.e > 0)
    std::snprintf(buf, sizeof buf, "(%s%s%c%d.%dE%d)", l.plus ? "SP," : "", l.k ? "1P," : "", l.letter, l.w, l.d, l.e);
  else
    std::snprintf(buf, sizeof buf, "(%s%s%c%d.%d)", l.plus ? "SP," : "", l.k ? "1P," : "", l.letter, l.w, l.d);
  return buf;
}

// Values of every kind: any magnitude of the width (three-digit exponents for doubles), exact
// ties of the last digit shown (an odd multiple of a power of two, times a power of ten, can
// sit on one: 1.125, 0.0625 ...), their neighbours, values that round up to the next power of
// ten (9.9995), powers of ten themselves, signed zeros.
double draw(std::mt19937_64& rng, bool is_float) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  double v = 0;
  switch (rng() % 6) {
    case 0:
    case 1:
      v = is_float ? std::pow(10.0, -40.0 + 78.0 * unit(rng)) : std::pow(10.0, -300.0 + 600.0 * unit(rng));
      break;
    case 2:
      v = std::pow(10.0, -6.0 + 18.0 * unit(rng));  // the magnitudes of the pages
      break;
    case 3: {  // small odd numbers over powers of two: exact ties at some digit count
      const double odd = static_cast<double>((rng() % 100000) | 1);
      v = std::ldexp(odd, -static_cast<int>(rng() % 20));
      break;
    }
    case 4: {
      const double odd = static_cast<double>((rng() % 100000) | 1);
      const double tie = std::ldexp(odd, -static_cast<int>(rng() % 20));
      const double dir = (rng() & 1) ? std::numeric_limits<double>::infinity() : 0.0;
      v = is_float ? static_cast<double>(std::nextafter(static_cast<float>(tie), static_cast<float>(dir)))
                   : std::nextafter(tie, dir);
      break;
    }
    default: {
      static const double edge[] = {0.0, 9.9995, 0.99995, 999.95, 1.0, 10.0, 100.0, 1e10, 1e-10, 1e22, 1e23,
                                    0.5, 0.125, 1.125, 2.5, 9.5, 99.5, 1e-38, 3.4e38};
      v = edge[rng() % (sizeof edge / sizeof edge[0])];
      break;
    }
  }
  if (rng() & 1) v = -v;
  return is_float ? static_cast<double>(static_cast<float>(v)) : v;
}

TEST(ExponentFieldEditing, FieldsAreThoseOfPrintfDigits) {
  // The layouts: the pages' E13.3 and E12.3, the matrix file's 1P,E9.3E1, E10.4, D fields, and
  // a spread of widths, digits and exponent digits, each also under SP.
  std::vector<Layout> layouts;
  for (const bool plus : {false, true}) {
    layouts.push_back({'E', 13, 3, 0, 0, plus});
    layouts.push_back({'E', 12, 3, 0, 0, plus});
    layouts.push_back({'E', 10, 4, 0, 0, plus});
    layouts.push_back({'E', 9, 3, 1, 1, plus});
    layouts.push_back({'E', 8, 3, 1, 1, plus});
    layouts.push_back({'E', 12, 5, 0, 0, plus});
    layouts.push_back({'D', 15, 6, 0, 0, plus});
    layouts.push_back({'D', 12, 4, 0, 1, plus});
    for (int w = 1; w <= 20; w += 3) {
      for (int d = 0; d <= 9; d += 2) {
        for (int e = 0; e <= 3; ++e) {
          layouts.push_back({'E', w, d, e, 0, plus});
          layouts.push_back({'E', w, d, e, 1, plus});
        }
      }
    }
  }
  std::vector<const recordio::Format*> formats;
  for (const Layout& l : layouts) formats.push_back(&recordio::format(format_text(l)));
  std::mt19937_64 rng(5103);
  constexpr int kCases = 600000;
  int failures = 0, compared = 0;
  for (int i = 0; i < kCases && failures < 20; ++i) {
    const bool is_float = (i & 1) == 0;
    // Half the cases at the pages' fields, the rest spread over every layout.
    const std::size_t li = (i % 4 < 2) ? static_cast<std::size_t>(i % 4) : rng() % layouts.size();
    const Layout& l = layouts[li];
    double v = draw(rng, is_float);
    if (i % 50000 == 9) v = std::numeric_limits<double>::quiet_NaN();
    const std::string want = printf_field(l, v);
    if (want.empty()) continue;  // an exponent wider than its Ee
    ++compared;
    const std::string got = written_field(*formats[li], l.w, v, is_float);
    if (got != want) {
      ++failures;
      char value[64];
      std::snprintf(value, sizeof value, "%a", v);
      ADD_FAILURE() << format_text(l) << (is_float ? " float " : " double ") << value << ": printf [" << want
                    << "] written [" << got << "]";
    }
  }
  EXPECT_GT(compared, kCases * 9 / 10);
}

}  // namespace
