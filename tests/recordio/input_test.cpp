// Input editing: each row is a record format, a record and the value it must read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "recordio/recordio.hpp"

namespace {

using recordio::read_text;
using recordio::ReadStatus;

std::uint32_t bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

struct RealRow {
  const char* fmt;
  const char* record;
  double want;
};

TEST(InputEditing, Reals) {
  const RealRow rows[] = {
      {"(F8.3)", "   3.142", 3.142},
      {"(F8.3)", "    3142", 3.142},       // no point: the last d digits are decimals
      {"(F8.3)", "3 1 4 2 ", 3.142},       // blanks ignored
      {"(BZ,F8.3)", "3 1 4 2 ", 30104.02},  // blanks as zeros
      {"(F8.3)", "        ", 0.0},
      {"(F8.3)", "", 0.0},                 // short record reads as blank-padded
      {"(BZ,F5.0)", "12", 12000.0},        // padding is subject to BZ like any blank
      {"(F10.3)", "  1.5E2   ", 150.0},
      {"(F10.3)", "  1.5D2   ", 150.0},
      {"(F10.3)", "  1.5+2   ", 150.0},     // exponent introduced by its sign alone
      {"(F10.3)", "  15-1    ", 0.0015},    // 15 with 3 decimals is 0.015, times 10**-1
      {"(E10.4)", "   12345  ", 1.2345},
      {"(E10.4)", "-1.2345E-3", -0.0012345},
      {"(1P,F8.3)", "  15.000", 1.5},      // scale factor applies without an exponent
      {"(1P,F10.3)", "  1.5E+01 ", 15.0},  // and not with one
      {"(F8.3)", " 1.5,", 1.5},            // a comma ends the field
      {"(F8.3)", "-.5", -0.5},
      {"(D12.4)", "  1.2345D+03", 1234.5},
      {"(G12.4)", "    1.5     ", 1.5},
      {"(BZ,BN,F6.2)", "  1 5 ", 0.15},   // the last of BN and BZ holds
      {"(2P,E12.4)", "       12345", 0.012345},
      {"(F8.0)", "      12", 12.0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.fmt) + " of [" + r.record + "]");
    double d = -99;
    float f = -99;
    ASSERT_EQ(read_text(r.record, r.fmt, d), ReadStatus::Ok);
    ASSERT_EQ(read_text(r.record, r.fmt, f), ReadStatus::Ok);
    EXPECT_EQ(d, r.want);
    EXPECT_EQ(f, static_cast<float>(r.want));  // correctly rounded to 32 bits, not via 64
  }
}

TEST(InputEditing, CommaEndsFieldAndNextFieldFollows) {
  std::int32_t a = 0, b = 0;
  ASSERT_EQ(read_text("12,345", "(I5,I5)", a, b), ReadStatus::Ok);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 345);
}

TEST(InputEditing, MalformedFieldsNameRecordAndColumn) {
  struct Row {
    const char* fmt;
    const char* record;
    int column;
  };
  const Row rows[] = {
      {"(F8.3)", "  1.2.3 ", 6},  {"(F8.3)", "  12A   ", 5}, {"(F8.3)", "********", 1},
      {"(F8.3)", "   +    ", 1},  {"(F8.3)", "   .    ", 1}, {"(F8.3)", "   INF  ", 1},
      {"(F8.3)", "  NAN   ", 1},  {"(F8.3)", " 1.5Q2  ", 5}, {"(5X,I3)", "     1X3", 6},
      {"(I3)", " - ", 1},         {"(I3)", " + ", 1},        {"(I4,I2)", "+,12", 1},
      {"(SP,I3)", "+  ", 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.fmt) + " of [" + r.record + "]");
    double d = 0;
    std::int32_t i = 0;
    bool integer = std::strchr(r.fmt, 'I') != nullptr;
    auto o = integer ? recordio::try_read_text(r.record, r.fmt, i) : recordio::try_read_text(r.record, r.fmt, d);
    ASSERT_EQ(o.kind, recordio::ReadOutcome::Failed);
    EXPECT_EQ(o.error.record, 1);
    EXPECT_GE(o.error.column, r.column);
    EXPECT_LE(o.error.column, r.column + 3);
  }
}

TEST(InputEditing, IntegersAndRange) {
  std::int32_t i = 0;
  std::int16_t h = 0;
  ASSERT_EQ(read_text("  -42", "(I5)", i), ReadStatus::Ok);
  EXPECT_EQ(i, -42);
  ASSERT_EQ(read_text(" 1 2", "(I4)", i), ReadStatus::Ok);
  EXPECT_EQ(i, 12);
  ASSERT_EQ(read_text(" 1 2", "(BZ,I4)", i), ReadStatus::Ok);
  EXPECT_EQ(i, 102);
  ASSERT_EQ(read_text("", "(I3)", i), ReadStatus::Ok);
  EXPECT_EQ(i, 0);
  ASSERT_EQ(read_text("-32768", "(I6)", h), ReadStatus::Ok);
  EXPECT_EQ(h, -32768);
  EXPECT_EQ(recordio::try_read_text(" 32768", "(I6)", h).kind, recordio::ReadOutcome::Failed);
  EXPECT_EQ(recordio::try_read_text("2147483648", "(I10)", i).kind, recordio::ReadOutcome::Failed);
  ASSERT_EQ(read_text("-2147483648", "(I11)", i), ReadStatus::Ok);
  EXPECT_EQ(i, -2147483647 - 1);
}

TEST(InputEditing, TextsLogicalsHex) {
  std::string s(4, '?');
  ASSERT_EQ(read_text("ABCDEF", "(A6)", s), ReadStatus::Ok);
  EXPECT_EQ(s, "CDEF");  // w >= len: the rightmost len characters
  ASSERT_EQ(read_text("ABCDEF", "(A2)", s), ReadStatus::Ok);
  EXPECT_EQ(s, "AB  ");  // w < len: left-adjusted, blank-padded
  ASSERT_EQ(read_text("AB", "(A)", s), ReadStatus::Ok);
  EXPECT_EQ(s, "AB  ");  // short record: the field comes from the padded record
  char c = '?';
  ASSERT_EQ(read_text("y", "(A1)", c), ReadStatus::Ok);
  EXPECT_EQ(c, 'y');
  ASSERT_EQ(read_text("", "(A1)", c), ReadStatus::Ok);
  EXPECT_EQ(c, ' ');
  bool b = false;
  ASSERT_EQ(read_text("  .TRUE.", "(L8)", b), ReadStatus::Ok);
  EXPECT_TRUE(b);
  ASSERT_EQ(read_text(" f", "(L2)", b), ReadStatus::Ok);
  EXPECT_FALSE(b);
  EXPECT_EQ(recordio::try_read_text(" x", "(L2)", b).kind, recordio::ReadOutcome::Failed);
  std::int32_t i = 0;
  ASSERT_EQ(read_text("  ff", "(Z4)", i), ReadStatus::Ok);
  EXPECT_EQ(i, 255);
  float f = 0;
  ASSERT_EQ(read_text("3F800000", "(Z8)", f), ReadStatus::Ok);
  EXPECT_EQ(bits(f), 0x3F800000u);
}

TEST(InputEditing, PositioningAndColumnsBeyondTheFormat) {
  std::int32_t a = 0, b = 0;
  ASSERT_EQ(read_text("123456789", "(T4,I2,TL4,I2)", a, b), ReadStatus::Ok);
  EXPECT_EQ(a, 45);
  EXPECT_EQ(b, 23);
  ASSERT_EQ(read_text("123456789", "(2X,I2,TR1,I1)", a, b), ReadStatus::Ok);
  EXPECT_EQ(a, 34);
  EXPECT_EQ(b, 6);
}

TEST(InputEditing, LiteralInInputFormatIsAnError) {
  std::int32_t a = 0;
  EXPECT_EQ(recordio::try_read_text("12", "('X',I2)", a).kind, recordio::ReadOutcome::Failed);
}

TEST(InputEditing, MultiRecordAndEnd) {
  std::vector<std::string_view> recs = {"  1", "  2"};
  std::int32_t a = 0, b = 0, c = 0;
  recordio::detail::InList l;
  recordio::detail::add(l, a);
  recordio::detail::add(l, b);
  ASSERT_EQ(recordio::read_texts_list(recs, recordio::format("(I3/I3)"), l), ReadStatus::Ok);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  recordio::detail::InList l3;
  recordio::detail::add(l3, a);
  recordio::detail::add(l3, b);
  recordio::detail::add(l3, c);
  // A record that ends in the middle of a multi-record format is end of file for that read.
  EXPECT_EQ(recordio::read_texts_list(recs, recordio::format("(I3)"), l3), ReadStatus::End);
}

// A number read into a 32-bit or 64-bit real is rounded once, from its decimal digits: the bits
// are those strtof and strtod give (computed here as the independent reference) for seeded
// random numbers of up to 17 significant digits with and without a point or an exponent, and
// for numbers that lie within a hair of a point halfway between two 32-bit reals, where
// rounding through 64 bits first would go wrong.
TEST(InputEditing, RealsRoundOnceFromTheirDigits) {
  std::mt19937_64 rng(1231);
  int mismatches = 0;
  for (int i = 0; i < 40000 && mismatches < 10; ++i) {
    char text[64];
    if (i % 4 == 3) {
      // Halfway between two 32-bit reals, written with 15 significant digits.
      const float f = std::ldexp(static_cast<float>((rng() >> 40) | 0x800000), static_cast<int>(rng() % 60) - 50);
      const double half = static_cast<double>(f) + std::ldexp(1.0, std::ilogb(f) - 24);
      std::snprintf(text, sizeof text, "%.*g", 13 + static_cast<int>(rng() % 5), half);
    } else {
      // Sign, digits with the point somewhere among them (or none), an exponent or none.
      const int digits = 1 + static_cast<int>(rng() % 17);
      const int point = rng() % 4 != 0 ? static_cast<int>(rng() % (digits + 1)) : -1;
      char* p = text;
      if (rng() % 2 == 0) *p++ = '-';
      for (int k = 0; k < digits; ++k) {
        if (k == point) *p++ = '.';
        *p++ = static_cast<char>('0' + rng() % 10);
      }
      if (point == digits) *p++ = '.';
      *p = '\0';
      if (rng() % 3 == 0) std::snprintf(p, 8, "E%d", static_cast<int>(rng() % 41) - 20);  // within the 32-bit range
    }
    std::string field = std::string(30 - std::strlen(text), ' ') + text;
    // F30.0: a number without a point has no implied decimals.
    float got32 = 0;
    double got64 = 0;
    ASSERT_EQ(read_text(field, "(F30.0)", got32), ReadStatus::Ok) << text;
    ASSERT_EQ(read_text(field, "(F30.0)", got64), ReadStatus::Ok) << text;
    std::string c = text;
    for (char& ch : c)
      if (ch == 'E') ch = 'e';
    const float want32 = std::strtof(c.c_str(), nullptr);
    const double want64 = std::strtod(c.c_str(), nullptr);
    if (bits(got32) != bits(want32) || std::memcmp(&got64, &want64, 8) != 0) {
      ++mismatches;
      ADD_FAILURE() << text << ": " << std::hexfloat << got32 << " strtof " << want32 << ", " << got64 << " strtod "
                    << want64;
    }
  }
}

}  // namespace
