// Output editing: each row is a record format, its items and the record it must write.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "recordio/recordio.hpp"

namespace {

using recordio::write_text;

// Writes one record and returns it without the blank padding of the text.
template <class... T> std::string rec(std::string_view fmt, const T&... items) {
  std::string s = write_text(200, fmt, items...);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

float bits32(std::uint32_t b) {
  float f;
  std::memcpy(&f, &b, 4);
  return f;
}

struct RealRow {
  const char* fmt;
  double value;
  bool as_float;
  const char* want;
};

TEST(OutputEditing, Reals) {
  const RealRow rows[] = {
      {"(F8.3)", 3.14159, false, "   3.142"},
      {"(F8.3)", -3.14159, false, "  -3.142"},
      {"(F4.3)", 0.5, false, ".500"},       // no room for the 0 before the point
      {"(F5.3)", 0.5, false, "0.500"},      // room: the 0 is written
      {"(F6.3)", -0.5, false, "-0.500"},
      {"(F5.3)", -0.5, false, "-.500"},
      {"(F4.3)", -0.5, false, "****"},
      {"(F8.3)", -0.0001, false, "  -0.000"},  // a negative that rounds to zero keeps its sign
      {"(F8.3)", -0.0, false, "  -0.000"},
      {"(F3.0)", 0.4, false, " 0."},
      {"(F6.1)", 0.25, false, "   0.2"},    // exact tie rounds to even
      {"(F6.1)", 0.35, false, "   0.3"},    // 0.35 is below the tie in binary
      {"(F8.3)", 12345.678, false, "********"},
      {"(F7.3)", 1.0, true, "  1.000"},
      {"(1P,F8.3)", 1.5, false, "  15.000"},   // kP scales F output
      {"(-1P,F8.3)", 1.5, false, "   0.150"},
      {"(E10.3)", 1234.5, false, " 0.123E+04"},
      {"(E9.3)", 1234.5, false, "0.123E+04"},
      {"(E8.3)", 1234.5, false, ".123E+04"},
      {"(E10.3)", -1234.5, false, "-0.123E+04"},
      {"(E10.3)", 0.0, false, " 0.000E+00"},
      {"(E12.3)", 1.0e120, false, "   0.100+121"},  // three exponent digits without the letter
      {"(1P,E10.3)", 1234.5, false, " 1.234E+03"},
      {"(1P,E10.3)", 0.0, false, " 0.000E+00"},
      {"(1P,E9.3E1)", 1.234, false, " 1.234E+0"},
      {"(1P,E9.3E1)", -1.234e-5, false, "-1.234E-5"},
      {"(1P,E9.3E1)", 1.234e10, false, " 1.23E+10"},   // wider exponent: mantissa digits dropped
      {"(1P,E9.3E1)", -1.2e-10, false, "-1.20E-10"},
      {"(1P,E6.1E1)", 0.5, false, "5.0E-1"},
      {"(1P,E6.1E1)", -0.5, false, "******"},          // no column for the sign
      {"(1P,E6.1E1)", 1.0e10, false, "1.E+10"},
      {"(E12.4E3)", 1.5, false, " 0.1500E+001"},
      {"(D10.3)", 1234.5, false, " 0.123D+04"},
      {"(1P,D10.3)", 1234.5, false, " 1.234D+03"},
      {"(E10.3)", 9.9996, false, " 0.100E+02"},
      {"(G10.3)", 1.0, false, "  1.00    "},
      {"(G10.3)", 0.1, false, " 0.100    "},
      {"(G10.3)", 999.0, false, "  999.    "},
      {"(G10.3)", 1000.0, false, " 0.100E+04"},
      {"(G10.3)", 0.05, false, " 0.500E-01"},
      {"(G10.3)", 0.0, false, " 0.000E+00"},
      {"(SP,F6.2)", 1.5, false, " +1.50"},
      {"(SP,E11.3)", 1.5, false, " +0.150E+01"},
      {"(SP,SS,F6.2)", 1.5, false, "  1.50"},
      {"(SP,S,F6.2)", 1.5, false, "  1.50"},
      {"(2P,E12.4)", 1234.5, false, "  12.345E+02"},
      {"(-1P,E12.4)", 1234.5, false, "  0.0123E+05"},
      {"(G12.4E3)", 12.5, false, "  12.50     "},
      {"(E12.3)", 1.0e-120, false, "   0.100-119"},
      {"(SP,F6.2,SS,F6.2)", 1.5, false, " +1.50"},
      {"(E10.3)", std::numeric_limits<double>::infinity(), false, "**********"},
      {"(F6.2)", std::numeric_limits<double>::quiet_NaN(), false, "******"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.fmt) + " of " + std::to_string(r.value));
    std::string got = r.as_float ? write_text(40, r.fmt, static_cast<float>(r.value)) : write_text(40, r.fmt, r.value);
    got.erase(got.find_last_not_of(' ') + 1);
    std::string want = r.want;
    want.erase(want.find_last_not_of(' ') + 1);
    EXPECT_EQ(got, want);
  }
}

TEST(OutputEditing, FloatDigitsComeFromTheFloatValue) {
  // 0.1f is 0.100000001490116...: the float shows its own digits.
  EXPECT_EQ(rec("(F12.9)", bits32(0x3dcccccd)), " 0.100000001");
}

TEST(OutputEditing, IntegersLogicalsHexTexts) {
  EXPECT_EQ(rec("(I5)", 42), "   42");
  EXPECT_EQ(rec("(I5)", -42), "  -42");
  EXPECT_EQ(rec("(I2)", 100), "**");
  EXPECT_EQ(rec("(I5.3)", 7), "  007");
  EXPECT_EQ(rec("(I5.3)", -7), " -007");
  EXPECT_EQ(rec("(I3.0)", 0), "");
  EXPECT_EQ(rec("(SP,I4)", 5), "  +5");
  EXPECT_EQ(rec("(I6)", static_cast<std::int16_t>(-32768)), "-32768");
  EXPECT_EQ(rec("(L3)", true), "  T");
  EXPECT_EQ(rec("(L1)", false), "F");
  EXPECT_EQ(rec("(Z8)", 255), "      FF");
  EXPECT_EQ(rec("(Z8)", -1), "FFFFFFFF");
  EXPECT_EQ(rec("(Z8)", 1.0f), "3F800000");
  EXPECT_EQ(rec("(A7)", std::string("ABCDEFGH")), "ABCDEFG");  // an eight-character identifier
  EXPECT_EQ(rec("(A5)", "AB"), "   AB");
  EXPECT_EQ(rec("(A)", "ABC"), "ABC");
  EXPECT_EQ(rec("(A1,A1)", 'x', 'y'), "xy");
  EXPECT_EQ(rec("(I3,' = ',A2)", 12, " H"), " 12 =  H");
  // A char array that is not NUL-terminated is a text of its full length, never read past.
  const char field[4] = {'W', 'X', 'Y', 'Z'};
  EXPECT_EQ(rec("(A,'|')", field), "WXYZ|");
  const char* c_string = "CS";
  EXPECT_EQ(rec("(A3)", c_string), " CS");
}

TEST(OutputEditing, MatrixRowAndCell) {
  std::vector<float> row = {1.0f, 0.5f, -0.25f, 1234.0f};
  EXPECT_EQ(rec("(I3,1P,8E9.3E1)", 4, row), "  4 1.000E+0 5.000E-1-2.500E-1 1.234E+3");
  EXPECT_EQ(rec("(F7.3,A1,A1)", 12.3456f, '*', 'M'), " 12.346*M");
  EXPECT_EQ(rec("(F7.3,A1,A1)", 123456.0f, ' ', ' '), "*******");
}

TEST(OutputEditing, TypeMismatchIsAnError) {
  EXPECT_THROW(rec("(I5)", 1.5), recordio::Error);
  EXPECT_THROW(rec("(F5.1)", 1), recordio::Error);
  EXPECT_THROW(rec("(A5)", 1), recordio::Error);
}

// Fw.d digits are those printf gives for the exact binary value (an exact tie to the even
// digit), for 32-bit and 64-bit reals, every number of decimals up to 12, values from far below
// the last decimal to beyond 2**64, and values exactly on a tie of their last decimal. The
// reference is snprintf("%#*.*f"), computed here independently of the editor.
TEST(OutputEditing, FixedDigitsAreThoseOfPrintfForRandomValues) {
  std::mt19937_64 rng(20261231);
  std::uniform_int_distribution<int> decimals(0, 12);
  int mismatches = 0;
  for (int i = 0; i < 60000 && mismatches < 10; ++i) {
    const int d = decimals(rng);
    const bool as_float = (i & 1) == 0;
    double v;
    switch (i % 3) {
      case 0: {  // a random mantissa at a random binary exponent
        const int e = static_cast<int>(rng() % 100) - 40;
        v = std::ldexp(static_cast<double>(rng() >> 11) / 9007199254740992.0, e);
        break;
      }
      case 1: {  // an exact tie (or near one) of the d-th decimal: (k + 1/2) / 10**d in binary
        const double k = static_cast<double>(rng() % 2000000);
        v = (k + 0.5) / std::pow(10.0, d);
        break;
      }
      default:  // a small integer over a power of two: exact in both widths
        v = static_cast<double>(rng() % 100000) / static_cast<double>(1u << (rng() % 20));
        break;
    }
    if (rng() & 1) v = -v;
    if (as_float) v = static_cast<float>(v);
    const std::string fmt = "(F40." + std::to_string(d) + ")";
    const std::string got = as_float ? rec(fmt, static_cast<float>(v)) : rec(fmt, v);
    char want[64];
    std::snprintf(want, sizeof want, "%#40.*f", d, v);  // "#": the point also without decimals
    std::string w = want;
    w.erase(w.find_last_not_of(' ') + 1);
    if (got != w) {
      ++mismatches;
      ADD_FAILURE() << fmt << (as_float ? " float " : " double ") << std::hexfloat << v << ": [" << got
                    << "] printf [" << w << "]";
    }
  }
}

}  // namespace

namespace {

// The Ew.d field that 1P and a three-digit exponent give, built from printf's digits: printf
// rounds the exact binary value to the asked precision, an exact tie to even.
std::string printf_exp_field(double v, int sig) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", sig - 1, v);
  std::string s(buf);
  const std::size_t e = s.find('e');
  std::string mant = s.substr(0, e);
  const int ex = std::atoi(s.c_str() + e + 1);
  if (sig == 1) mant += '.';
  char expo[16];
  std::snprintf(expo, sizeof expo, "E%c%03d", ex < 0 ? '-' : '+', ex < 0 ? -ex : ex);
  return mant + expo;
}

TEST(OutputEditing, ExponentDigitsAsPrintfGivesThem) {
  // Seeded values over the whole range of floats and doubles, and exact ties (0.125, 2.5,
  // 1.0625 ...), through 1P,Ew.dE3 for several digit counts: every field must carry printf's
  // digits. Exact comparison: both round the exact binary value.
  std::mt19937_64 g(5103);
  std::vector<double> values = {0.125, 2.5, 3.5, 1.0625, 9.9995, 0.99995, 1.0, 1e10, 9.5, 0.5, 1e-300, 1.7e308,
                                5e-324, 123456789.0, 0.000123456789, 1e22, 1e23};
  for (int t = 0; t < 4000; ++t) {
    std::uint64_t b = g();
    if (t % 2 == 0) {
      const auto f32 = static_cast<std::uint32_t>(b) & 0x7fffffffu;
      float f;
      std::memcpy(&f, &f32, 4);
      if (std::isfinite(f)) values.push_back(f);
    } else {
      b &= 0x7fffffffffffffffull;
      double d;
      std::memcpy(&d, &b, 8);
      if (std::isfinite(d)) values.push_back(d);
    }
  }
  for (double v : values) {
    for (int sig : {1, 2, 4, 7, 9, 12, 17}) {
      const std::string fmt = "(1P,E" + std::to_string(sig + 8) + "." + std::to_string(sig - 1) + "E3)";
      std::string want = printf_exp_field(v, sig);
      want.insert(0, static_cast<std::size_t>(sig + 8) - want.size(), ' ');
      const std::string got = write_text(static_cast<std::size_t>(sig + 8), fmt, v);
      if (got != want) {
        ADD_FAILURE() << fmt << " of " << v << ": " << got << " want " << want;
        return;
      }
    }
  }
}

// Iw, Iw.m and SP against printf's "%*.*d": digits, leading zeros, sign, asterisks when the
// field is too narrow, and blanks only for Iw.0 of zero (printf's "%+.0d" would show a lone "+").
TEST(OutputEditing, IntegerDigitsAreThoseOfPrintfForRandomValues) {
  std::mt19937_64 rng(20261231);
  int mismatches = 0;
  for (int i = 0; i < 40000 && mismatches < 10; ++i) {
    const auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(rng() >> (rng() % 64)));
    const int w = 1 + static_cast<int>(rng() % 14);
    const int m = static_cast<int>(rng() % static_cast<unsigned>(w + 2)) - 1;  // -1: no minimum
    const bool plus = rng() % 4 == 0;
    char text[32];
    if (m < 0) std::snprintf(text, sizeof text, "(%sI%d)", plus ? "SP," : "", w);
    else std::snprintf(text, sizeof text, "(%sI%d.%d)", plus ? "SP," : "", w, m);
    const std::string fmt = text;
    const std::string got = rec(fmt, v);
    char want[64];
    std::snprintf(want, sizeof want, plus ? "%+*.*d" : "%*.*d", w, m < 0 ? 1 : m, v);
    std::string expect = want;
    if (v == 0 && m == 0) expect.clear();
    if (static_cast<int>(expect.size()) > w) expect.assign(static_cast<std::size_t>(w), '*');
    expect.erase(expect.find_last_not_of(' ') + 1);
    if (got != expect) {
      ++mismatches;
      ADD_FAILURE() << fmt << " " << v << ": [" << got << "] printf [" << expect << "]";
    }
  }
}

}  // namespace

namespace {

// A field edited into a caller's buffer holds the characters a write through the format gives:
// values of every size (asterisks when too wide), ties, signed zeros, not-a-number and infinity.
TEST(OutputEditing, FieldEditedIntoABufferIsTheFieldOfAWrite) {
  std::mt19937_64 rng(20261231);
  const double specials[] = {0.0, -0.0, 0.0005, -0.0005, 0.0015, 999.9995, -99.9995, 1e30, -1e30,
                             std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
  const struct { int w, d; } layouts[] = {{7, 3}, {8, 3}, {6, 3}, {4, 1}, {12, 0}, {20, 9}};
  for (const auto& lay : layouts) {
    const std::string fmt = "(F" + std::to_string(lay.w) + "." + std::to_string(lay.d) + ")";
    for (int i = 0; i < 4000; ++i) {
      double v = i < 12 ? specials[i] : std::ldexp(static_cast<double>(rng() >> 11) / 9007199254740992.0,
                                                   static_cast<int>(rng() % 24) - 12);
      if (i >= 12 && (rng() & 1)) v = -v;
      const auto f = static_cast<float>(v);
      std::string got(static_cast<std::size_t>(lay.w), '#');
      SCOPED_TRACE(fmt + " " + std::to_string(v));
      recordio::edit_fixed_field(got.data(), lay.w, lay.d, f);
      EXPECT_EQ(got, write_text(static_cast<std::size_t>(lay.w), fmt, f));
      recordio::edit_fixed_field(got.data(), lay.w, lay.d, v);
      EXPECT_EQ(got, write_text(static_cast<std::size_t>(lay.w), fmt, v));
    }
  }
  const std::int32_t ints[] = {0, 7, -7, 99, -9, 100, -10, 2147483647, -2147483647 - 1};
  for (const int w : {1, 2, 3, 11}) {
    const std::string fmt = "(I" + std::to_string(w) + ")";
    for (const std::int32_t v : ints) {
      SCOPED_TRACE(fmt + " " + std::to_string(v));
      std::string got(static_cast<std::size_t>(w), '#');
      recordio::edit_int_field(got.data(), w, v);
      EXPECT_EQ(got, write_text(static_cast<std::size_t>(w), fmt, v));
    }
  }
}

}  // namespace
