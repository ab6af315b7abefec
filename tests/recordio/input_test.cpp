// Input editing: each row is a record format, a record and the value it must read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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

}  // namespace
