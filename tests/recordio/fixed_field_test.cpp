// Fw.d output fields of the widths and decimals the reports use, against printf and against the
// general Fw.d path (digits from std::to_chars): a field edited into a buffer, and the same
// field written through a compiled format (also under SP), must hold the same characters for
// every value, of either width.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "recordio/format_internal.hpp"
#include "recordio/recordio.hpp"
#include "tests/recordio/written_field.hpp"

namespace {

// The reference field, from printf's digits: glibc's printf rounds the exact binary value to d
// decimals, an exact tie to the even digit, and shows the sign of a negative value that rounds
// to zero ("-0.000"). "#" keeps the point without decimals. Fw.d then drops the 0 before the
// point when only that makes the field fit (never without decimals), and a field that still
// does not fit, or a value that is not a number or is infinite, is all asterisks.
std::string printf_field(int w, int d, double v, bool plus) {
  if (!std::isfinite(v)) return std::string(static_cast<std::size_t>(w), '*');
  char buf[400];
  std::snprintf(buf, sizeof buf, plus ? "%+#.*f" : "%#.*f", d, v);
  std::string s = buf;
  if (static_cast<int>(s.size()) > w && d > 0) {
    const std::size_t at = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (s.compare(at, 2, "0.") == 0) s = s.substr(0, at) + s.substr(at + 1);
  }
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// The general path for the same field (no scale factor).
std::string general_field(int w, int d, double v, bool is_float, bool plus) {
  std::string out(static_cast<std::size_t>(w), '#');
  if (!std::isfinite(v)) return std::string(static_cast<std::size_t>(w), '*');
  const char sign = std::signbit(v) ? '-' : (plus ? '+' : '\0');
  recordio::detail::edit_fixed_general(out.data(), w, d, 0, std::fabs(v), sign, is_float);
  return out;
}

std::string edited_field(int w, int d, double v, bool is_float) {
  std::string out(static_cast<std::size_t>(w), '#');
  if (is_float) recordio::edit_fixed_field(out.data(), w, d, static_cast<float>(v));
  else recordio::edit_fixed_field(out.data(), w, d, v);
  return out;
}

constexpr int kMaxW = 20, kMaxD = 6;

// "Fw.d", with a prefix and a suffix.
std::string descriptor(const char* before, int w, int d, const char* after) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%sF%d.%d%s", before, w, d, after);
  return buf;
}

// A value for Fw.d drawn from one of several kinds: any magnitude from 1e-6 to 1e12, exact ties
// of the d-th decimal (an odd multiple of 2**-(d+1) is one: times 10**d it is an odd multiple of
// one half), the neighbours of a tie, values within an ulp of a half unit of the d-th decimal,
// values that round up to a power of ten, and signed zeros and tiny values that round to zero.
double draw(std::mt19937_64& rng, int d, bool is_float) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  double v = 0;
  const int kind = static_cast<int>(rng() % 6);
  const std::uint64_t mantissa_limit = is_float ? (1ull << 24) : (1ull << 53);
  switch (kind) {
    case 0:
    case 1:
      v = std::pow(10.0, -6.0 + 18.0 * unit(rng));
      break;
    case 2: {  // an exact tie, or (kind 3) one of its neighbours in the value's own width
      const std::uint64_t odd = (rng() % (mantissa_limit >> 1)) | 1;
      v = std::ldexp(static_cast<double>(odd >> (rng() % 40)), -(d + 1));
      if (std::fmod(v * std::ldexp(1.0, d + 1), 2.0) == 0) v += std::ldexp(1.0, -(d + 1));
      break;
    }
    case 3: {
      const std::uint64_t odd = (rng() % (mantissa_limit >> 1)) | 1;
      const double tie = std::ldexp(static_cast<double>(odd >> (rng() % 40)), -(d + 1));
      const double dir = (rng() & 1) ? std::numeric_limits<double>::infinity() : 0.0;
      v = is_float ? static_cast<double>(std::nextafter(static_cast<float>(tie), static_cast<float>(dir)))
                   : std::nextafter(tie, dir);
      break;
    }
    case 4:  // (n + 1/2) / 10**d as computed: within an ulp of the half unit
      v = (static_cast<double>(rng() % 100000000) + 0.5) / std::pow(10.0, d);
      break;
    default: {  // 9.99..95-like values, zeros, values too small to show
      static const double edge[] = {0.0, 0.0004, 0.00049, 0.0005, 0.0015, 9.9995, 99.995, 999.9995, 9999.5,
                                    99999.95, 999999.5, 9999999.5, 1e-7, 0.05, 0.95, 0.5, 1.0};
      v = edge[rng() % (sizeof edge / sizeof edge[0])];
      break;
    }
  }
  if (rng() & 1) v = -v;
  return is_float ? static_cast<double>(static_cast<float>(v)) : v;
}

TEST(FixedFieldEditing, FieldsAreThoseOfPrintfAndOfTheGeneralPath) {
  std::vector<const recordio::Format*> plain, plus;  // (Fw.d) and (SP,Fw.d), index w * 7 + d
  for (int w = 0; w <= kMaxW; ++w) {
    for (int d = 0; d <= kMaxD; ++d) {
      plain.push_back(&recordio::format(descriptor("(", std::max(w, 1), d, ")")));
      plus.push_back(&recordio::format(descriptor("(SP,", std::max(w, 1), d, ")")));
    }
  }
  std::mt19937_64 rng(20261231);
  constexpr int kCases = 1 << 21;  // half floats, half doubles
  int failures = 0;
  for (int i = 0; i < kCases && failures < 20; ++i) {
    const bool is_float = (i & 1) == 0;
    // Mostly the report widths (F7.3, F8.3, F6.3 ...), the rest any w and d.
    int w, d;
    if (i % 4 != 3) {
      static const int common[][2] = {{7, 3}, {8, 3}, {6, 3}, {9, 4}, {10, 4}, {8, 4}, {5, 1}, {4, 1}, {8, 0}, {5, 3}, {4, 2}};
      const auto& c = common[rng() % (sizeof common / sizeof common[0])];
      w = c[0], d = c[1];
    } else {
      w = 1 + static_cast<int>(rng() % kMaxW);
      d = static_cast<int>(rng() % (kMaxD + 1));
    }
    double v = draw(rng, d, is_float);
    if (i % 100000 == 7) v = std::numeric_limits<double>::quiet_NaN();
    if (i % 100000 == 8) v = -std::numeric_limits<double>::infinity();
    const std::string want = printf_field(w, d, v, false);
    const std::string got = edited_field(w, d, v, is_float);
    const std::string general = general_field(w, d, v, is_float, false);
    const std::string written = written_field(*plain[static_cast<std::size_t>(w * (kMaxD + 1) + d)], w, v, is_float);
    bool ok = got == want && general == want && written == want;
    // Under SP every fourth case: the plus sign takes its column as the minus does.
    std::string want_plus, written_plus, general_plus;
    if (i % 4 == 1) {
      want_plus = printf_field(w, d, v, true);
      written_plus = written_field(*plus[static_cast<std::size_t>(w * (kMaxD + 1) + d)], w, v, is_float);
      general_plus = general_field(w, d, v, is_float, true);
      ok = ok && written_plus == want_plus && general_plus == want_plus;
    }
    if (!ok) {
      ++failures;
      char value[64];
      std::snprintf(value, sizeof value, "%a", v);
      ADD_FAILURE() << "F" << w << "." << d << (is_float ? " float " : " double ") << value << ": printf [" << want
                    << "] field [" << got << "] general [" << general << "] written [" << written << "]"
                    << (want_plus.empty() ? "" : " SP printf [" + want_plus + "] written [" + written_plus +
                                                     "] general [" + general_plus + "]");
    }
  }
}

// Fields worked out by hand: the rounding of exact ties to the even digit, the sign of a value
// that rounds to zero, the 0 before the point that goes only when the field is too narrow for it,
// and asterisks.
TEST(FixedFieldEditing, TiesSignsZerosAndNarrowFields) {
  const struct {
    int w, d;
    double v;
    const char* want;
  } rows[] = {
      {7, 3, 0.0625, "  0.062"},   // 62.5 thousandths, a tie: to the even 62
      {7, 3, 0.1875, "  0.188"},   // 187.5: to the even 188
      {7, 3, -0.0004, " -0.000"},  // rounds to zero, keeps its sign
      {7, 3, -0.0, " -0.000"},
      {7, 3, 0.0, "  0.000"},
      {4, 0, 2.5, "  2."},  // ties without decimals
      {4, 0, 3.5, "  4."},
      {2, 0, 0.4, "0."},    // without decimals the 0 stays
      {1, 0, 0.4, "*"},
      {5, 3, 0.5, "0.500"},
      {4, 3, 0.5, ".500"},  // no column for the 0
      {5, 3, -0.5, "-.500"},
      {4, 3, -0.5, "****"},
      {7, 3, 999.9995, "*******"},  // 999.99951171875 rounds up to 1000.000, eight columns
      {8, 3, 999.9995, "1000.000"},
      {8, 3, -999.9995, "********"},
      {9, 3, -999.9995, "-1000.000"},
      {16, 4, -99.99995, "        -99.9999"},  // 99.99994999.. as a double: just below the half unit
      {16, 4, 12345.6789, "      12345.6789"},
      {8, 1, 999999.96, "********"},  // rounds up to 1000000.0, nine columns
      {9, 1, 999999.96, "1000000.0"},
  };
  for (const auto& r : rows) {
    for (const bool as_float : {false, true}) {
      const double v = as_float ? static_cast<double>(static_cast<float>(r.v)) : r.v;
      SCOPED_TRACE(descriptor("", r.w, r.d, as_float ? " float" : " double") + " " + std::to_string(r.v));
      const std::string want = printf_field(r.w, r.d, v, false);
      EXPECT_EQ(edited_field(r.w, r.d, v, as_float), want);
      if (!as_float) {
        EXPECT_EQ(want, r.want);
      }
    }
  }
}

// An array written through a repeated Fw.d: each field as the field of its value alone (printf's
// digits), for floats and doubles, under SP too, values that do not fit included; under a scale
// factor as the single fields; and a record too long for its text fails at the column of the
// field that does not fit.
TEST(FixedFieldEditing, RunsOfFieldsAreTheirFieldsSideBySide) {
  std::mt19937_64 rng(1231);
  std::vector<double> values;
  for (int i = 0; i < 240; ++i) values.push_back(draw(rng, static_cast<int>(rng() % 4), i % 2 == 0));
  values[5] = std::numeric_limits<double>::quiet_NaN();
  values[17] = std::numeric_limits<double>::infinity();
  values[30] = -0.0;
  values[31] = 1e30;
  std::vector<float> floats(values.begin(), values.end());
  const struct {
    const char* fmt;
    int per_record, w, d;
    bool plus;
  } runs[] = {{"(12F8.3)", 12, 8, 3, false}, {"(SP,10F7.2)", 10, 7, 2, true}, {"(8F5.3)", 8, 5, 3, false},
              {"(6F20.6)", 6, 20, 6, false}, {"(15F4.0)", 15, 4, 0, false}, {"(5F12.4)", 5, 12, 4, false}};
  for (const auto& r : runs) {
    SCOPED_TRACE(r.fmt);
    const std::size_t n = static_cast<std::size_t>(r.per_record);
    const std::string blank(n * static_cast<std::size_t>(r.w), ' ');
    std::vector<std::string> got_f(values.size() / n, blank), got_d(values.size() / n, blank);
    recordio::write_texts(std::span<std::string>(got_f), r.fmt, std::span<const float>(floats));
    recordio::write_texts(std::span<std::string>(got_d), r.fmt, std::span<const double>(values));
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::size_t rec = i / n, at = (i % n) * static_cast<std::size_t>(r.w);
      EXPECT_EQ(got_f[rec].substr(at, static_cast<std::size_t>(r.w)),
                printf_field(r.w, r.d, static_cast<double>(floats[i]), r.plus));
      EXPECT_EQ(got_d[rec].substr(at, static_cast<std::size_t>(r.w)), printf_field(r.w, r.d, values[i], r.plus));
    }
  }
  // Under 2P the digits move; each field of the run is the field of its value written alone.
  std::string run = recordio::write_text(90, "(2P,10F9.2)", std::span<const float>(floats.data(), 10));
  for (std::size_t i = 0; i < 10; ++i)
    EXPECT_EQ(run.substr(i * 9, 9), recordio::write_text(9, "(2P,F9.2)", floats[i]));
  try {
    (void)recordio::write_text(50, "(10F8.3)", std::span<const float>(floats.data(), 10));
    ADD_FAILURE() << "a record of 80 columns fitted a text of 50";
  } catch (const recordio::Error& e) {
    EXPECT_EQ(e.column, 49);  // the seventh field, columns 49 to 56
  }
}

// A field narrower than its decimals is asterisks and leaves the field before it as it was.
TEST(FixedFieldEditing, FieldNarrowerThanItsDecimalsLeavesTheFieldBeforeIt) {
  EXPECT_EQ(recordio::write_text(11, "(F8.3,F3.5)", 12.5, 0.25), "  12.500***");
  EXPECT_EQ(recordio::write_text(12, "(F8.3,F4.4)", 12.5f, 0.25f), "  12.500****");
  EXPECT_EQ(recordio::write_text(12, "(F8.3,F4.3)", 12.5f, 0.25f), "  12.500.250");
}

}  // namespace
