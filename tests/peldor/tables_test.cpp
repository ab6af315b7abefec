#include <gtest/gtest.h>

#include "peldor/report.hpp"
#include "peldor/tables.hpp"
#include "recordio/recordio.hpp"

namespace {

// Reference values: the two-sided 95% points of Student's t as published (3 decimals), for
// n - 1 degrees of freedom. Exact equality: the table stores these 32-bit values.
TEST(StudentTable, EntriesByCount) {
  struct Row { int n; float t; };
  const Row rows[] = {{2, 12.706F}, {3, 4.303F}, {10, 2.262F}, {21, 2.086F}, {31, 2.042F},
                      {41, 2.021F}, {57, 2.003F}, {58, 2.003F}, {60, 2.001F}, {61, 2.000F}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    EXPECT_EQ(peldor::TT(r.n), r.t);
  }
  EXPECT_THROW(peldor::TT(1), recordio::Error);
  EXPECT_THROW(peldor::TT(62), recordio::Error);
}

TEST(MagnitudeTable, UnitDecimalsOffsetAndClamp) {
  struct Row { int code; const char* unit; int dec; float off; };
  const Row rows[] = {{-4, "PPB", 3, -3.0F}, {-2, "PPB", 1, -3.0F}, {-1, "PPM", 3, 0.0F}, {0, "PPM", 2, 0.0F},
                      {2, "PPM", 0, 0.0F},   {3, "PCT", 3, 4.0F},   {5, "PCT", 1, 4.0F},
                      // outside -4..5: the nearest end of the table
                      {-9, "PPB", 3, -3.0F}, {7, "PCT", 1, 4.0F}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    const peldor::Magnitude& m = peldor::magnitude(r.code);
    EXPECT_EQ(m.unit, r.unit);
    EXPECT_EQ(m.decimals, r.dec);
    EXPECT_EQ(m.offset, r.off);
  }
}

TEST(RowFormat, PiecesClosingAndOldCharactersKept) {
  std::string rowfmt(120, ' ');
  std::array<int, peldor::kBlockColumns> d{};
  d.fill(2);
  // Twelve columns fill the 120 characters exactly.
  std::string_view f = peldor::build_row_format(rowfmt, d, 12);
  EXPECT_EQ(f.size(), 120U);
  EXPECT_EQ(f.substr(0, 24), "       (7X,A8,3X,F8.2,A1");
  EXPECT_EQ(f.substr(112), ")       ");
  // A shorter row with a missing column: its format ends with the closing piece, and the
  // characters behind it are those of the row before.
  d[0] = 0;
  d[1] = -1;
  f = peldor::build_row_format(rowfmt, d, 2);
  EXPECT_EQ(f, "       (7X,A8,3X,F8.0,A1,9X     )       ");
  EXPECT_EQ(rowfmt.substr(40, 8), ",F8.2,A1");
  EXPECT_EQ(rowfmt.size(), 120U);
}

}  // namespace
