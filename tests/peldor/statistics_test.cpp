/*
 * Checks column statistics against values worked by hand. Values enter a column's count, sum and
 * sum of squares through add_value or gather, as logarithms or as read; self_adjust then picks a
 * magnitude code from the mean, or make_cells turns the sums into seven fixed-width texts. The
 * cells run: count, mean, deviation in percent, mean plus and minus one deviation, upper and lower
 * 95% limit. Limits and means in ColumnStats stay in the scale of the sums, while the cells are in
 * the unit of the column's code.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "peldor/statistics.hpp"
#include "recordio/recordio.hpp"

namespace {

using peldor::ColumnStats;
using peldor::Columns;

// Columns in file order at the given codes.
Columns make_columns(std::initializer_list<int> codes) {
  Columns c;
  c.ncomp = 0;
  for (int code : codes) {
    c.iord[c.ncomp] = c.ncomp;
    c.cname[c.ncomp] = "NAME    ";
    c.code[c.ncomp] = code;
    ++c.ncomp;
  }
  // Called once the codes are in, since the units follow from them; a later change of a code needs
  // another call.
  peldor::column_setup(c);
  return c;
}

void add_all(ColumnStats& st, int k, std::initializer_list<float> values, bool logs) {
  for (float x : values) peldor::add_value(st, k, peldor::scale_value(x, logs));
}

TEST(SelfAdjust, CodeFromTheMean) {
  // Worked by hand: the integer part of the mean log (or of log10 |mean|), lowered by one for a
  // mean below 0, clamped to -4..5.
  struct Row { bool logs; double mean; int code; };
  // The sign that lowers the code is that of the mean itself, not of its logarithm. Raw 0.004 has
  // log10 -2.4, integer part -2, and stays at -2; a mean log of -2.0 goes to -3. For -7.5 the
  // steps are -7, -8, then the clamp to -4.
  const Row rows[] = {
      {true, 2.7, 2},   {true, -0.3, -1}, {true, -2.0, -3}, {true, 5.6, 5},  {true, -7.5, -4},
      {true, 0.0, 0},  // a mean of exactly 0 becomes 1.0E-4, code 0
      {false, 0.5, 0}, {false, 1234.0, 3}, {false, 0.004, -2}, {false, -5.0, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.logs << " " << r.mean);
    Columns c = make_columns({1});
    ColumnStats st;
    // Only count and sum are set: 2 * mean over 2 gives back the mean of the row.
    st.n[0] = 2;
    st.sum[0] = 2 * r.mean;
    peldor::self_adjust(st, c, r.logs);
    EXPECT_EQ(c.code[0], r.code);
    EXPECT_EQ(c.unit[0], peldor::magnitude(r.code).unit);
  }
}

TEST(SelfAdjust, ColumnWithoutValuesKeepsItsCode) {
  Columns c = make_columns({4});
  ColumnStats st;
  peldor::self_adjust(st, c, true);
  EXPECT_EQ(c.code[0], 4);
  EXPECT_EQ(c.unit[0], "PCT");
}

class Cells : public testing::Test {
 protected:
  ColumnStats st;
  // One flag per column, all starting at 'I', so that a change to 'E' by make_cells shows.
  char basis[36] = {};
  void SetUp() override {
    peldor::reset_sums(st);
    for (char& b : basis) b = 'I';
  }
};

TEST_F(Cells, LogarithmsTwoValues) {
  // 10 and 100 ppm: logs 1 and 2, mean 1.5, SD sqrt(0.5); worked by hand in 64 bits, the
  // printed digits are far from a rounding boundary.
  Columns c = make_columns({1});
  add_all(st, 0, {10.0F, 100.0F}, true);
  peldor::make_cells(st, c, true, peldor::kPeldorStats, basis);
  const auto& cell = st.cell[0];
  EXPECT_EQ(cell[0], "    2   ");
  EXPECT_EQ(cell[1], "    31.6");
  // The spread in percent is 100 * (10 ** 0.7071 - 1) = 409.5. The next two cells are 10 ** (1.5 +
  // 0.7071) and 10 ** (1.5 - 0.7071).
  EXPECT_EQ(cell[2], "   409.5");
  EXPECT_EQ(cell[3], "   161.1");
  EXPECT_EQ(cell[4], "     6.2");
  EXPECT_EQ(cell[5], "********");  // 10 ** 10.48 does not fit F8.1
  EXPECT_EQ(cell[6], "     0.0");
  EXPECT_FLOAT_EQ(st.sd[0], std::sqrt(0.5F));
  EXPECT_FLOAT_EQ(st.sdm[0], std::sqrt(0.5F) / std::sqrt(2.0F));
  // 12.706 is Student's t for one degree of freedom, two values less one.
  EXPECT_FLOAT_EQ(st.ul[0] - st.am[0], 12.706F * st.sd[0]);
  EXPECT_EQ(basis[0], 'I');
}

TEST_F(Cells, RawValuesThreeValues) {
  // 10, 20, 30 ppm: mean 20, SD 10, t 4.303; F8.0 writes the point.
  Columns c = make_columns({2});
  add_all(st, 0, {10.0F, 20.0F, 30.0F}, false);
  peldor::make_cells(st, c, false, peldor::kPeldorStats, basis);
  const auto& cell = st.cell[0];
  EXPECT_EQ(cell[0], "    3   ");
  EXPECT_EQ(cell[1], "     20.");
  // Without logarithms the percentage is 100 * SD / mean, here 100 * 10 / 20; the limits are 20 +
  // 43.03 and 20 - 43.03.
  EXPECT_EQ(cell[2], "    50.0");
  EXPECT_EQ(cell[3], "     10.");
  EXPECT_EQ(cell[4], "        ");  // no mean - SD without logarithms
  EXPECT_EQ(cell[5], "     63.");
  EXPECT_EQ(cell[6], "    -23.");
}

TEST_F(Cells, UnitsScaleTheValues) {
  // 0.5 ppm shown in PPB (x 1000) and 25000 ppm in PCT (/ 10000), single values.
  Columns c = make_columns({-3, 4, 4});
  add_all(st, 0, {0.5F}, true);
  add_all(st, 1, {25000.0F}, true);
  add_all(st, 2, {25000.0F}, false);
  peldor::make_cells(st, c, true, peldor::kPeldorStats, basis);
  EXPECT_EQ(st.cell[0][1], "  500.00");
  EXPECT_EQ(st.cell[1][1], "    2.50");
  Columns raw = make_columns({4});
  ColumnStats st2;
  add_all(st2, 0, {25000.0F}, false);
  // The choice of logarithms covers a whole call, so the raw value has its own sums and columns.
  peldor::make_cells(st2, raw, false, peldor::kPeldorStats, basis);
  EXPECT_EQ(st2.cell[0][1], "    2.50");
}

TEST_F(Cells, NoValueAndOneValue) {
  Columns c = make_columns({0, 0});
  add_all(st, 1, {3.25F}, true);
  // Set beforehand so that a mean written for the single value, log10 3.25 = 0.51, would show in
  // the last check.
  st.am[1] = 0.0F;
  peldor::make_cells(st, c, true, peldor::kPeldorStats, basis);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(st.cell[0][i], "        ");
  EXPECT_EQ(st.cell[1][0], "    1   ");
  EXPECT_EQ(st.cell[1][1], "    3.25");
  for (int i = 2; i < 7; ++i) EXPECT_EQ(st.cell[1][i], "        ");
  EXPECT_EQ(basis[0], 'E');
  EXPECT_EQ(basis[1], 'E');
  EXPECT_EQ(st.am[1], 0.0F);  // a single value does not set the mean
}

TEST_F(Cells, EqualValuesGiveZeroSpread) {
  Columns c = make_columns({1});
  add_all(st, 0, {5.0F, 5.0F, 5.0F}, true);
  peldor::make_cells(st, c, true, peldor::kPeldorStats, basis);
  EXPECT_EQ(st.cell[0][2], "     0.0");
  EXPECT_EQ(st.cell[0][5], st.cell[0][1]);
  EXPECT_EQ(st.cell[0][6], st.cell[0][1]);
}

TEST_F(Cells, SixtyUseTheTableSixtyOneTwoDeviations) {
  struct Row { int n; float t; };
  for (const Row r : {Row{60, 2.001F}, Row{61, 2.0F}}) {
    SCOPED_TRACE(r.n);
    ColumnStats s;
    Columns c = make_columns({1});
    // The values go in as logarithms already. Alternating 1 and 2 gives an SD near 0.5, so t of
    // 2.001 against 2.0 moves the limits by about 0.0005, well beyond the tolerance of the
    // comparison.
    for (int i = 0; i < r.n; ++i) peldor::add_value(s, 0, i % 2 == 0 ? 1.0F : 2.0F);
    peldor::make_cells(s, c, true, peldor::kPeldorStats, basis);
    EXPECT_FLOAT_EQ(s.ul[0], s.am[0] + r.t * s.sd[0]);
    EXPECT_FLOAT_EQ(s.ll[0], s.am[0] - r.t * s.sd[0]);
  }
}

TEST_F(Cells, RawMeanOfZeroShowsAsterisks) {
  Columns c = make_columns({1});
  add_all(st, 0, {-2.0F, 2.0F}, false);
  peldor::make_cells(st, c, false, peldor::kPeldorStats, basis);
  // The percentage would divide by the mean of 0, so its cell is filled with asterisks while the
  // mean itself still prints.
  EXPECT_EQ(st.cell[0][2], "********");
  EXPECT_EQ(st.cell[0][1], "     0.0");
}

TEST_F(Cells, ListingStyleCountAndNoMeanDeviation) {
  Columns c = make_columns({1});
  add_all(st, 0, {10.0F, 100.0F}, true);
  // A marker no real deviation can equal: it must survive, as the listing style does not compute
  // this value. The count is right-aligned here, and a null basis is accepted.
  st.sdm[0] = -1.0F;
  peldor::make_cells(st, c, true, peldor::kListingStats, nullptr);
  EXPECT_EQ(st.cell[0][0], "       2");
  EXPECT_EQ(st.sdm[0], -1.0F);
}

TEST(Gather, MissingValuesAreSkippedAndNegativeLogsStop) {
  Columns c = make_columns({1, 1});
  ColumnStats st;
  peldor::reset_sums(st);
  peldor::Specimen s;
  s.raw[0] = 1.0F;  // present, logarithm 0
  s.raw[1] = 0.0F;  // missing
  peldor::gather(st, c, s, true);
  // The count alone shows that 1.0 was taken, because its logarithm adds 0 to the sum.
  EXPECT_EQ(st.n[0], 1);
  EXPECT_EQ(st.sum[0], 0.0);
  EXPECT_EQ(st.n[1], 0);
  s.raw[1] = -3.0F;
  EXPECT_THROW(peldor::gather(st, c, s, true), recordio::Error);
  // Fresh sums, so that nothing from the stopped call mixes in; the same -3.0 is an ordinary value
  // without logarithms.
  ColumnStats raw;
  peldor::reset_sums(raw);
  peldor::gather(raw, c, s, false);
  EXPECT_EQ(raw.sum[1], -3.0);
  EXPECT_EQ(raw.ssq[1], 9.0);
}

TEST(Gather, SquaresOfThe32BitValueIn64Bits) {
  // 0.1F squared in 64 bits differs from the 32-bit square widened afterwards.
  ColumnStats st;
  peldor::reset_sums(st);
  peldor::add_value(st, 0, 0.1F);
  // Exact equality holds because the product of two 24-bit significands fits in the 53 bits of a
  // double.
  EXPECT_EQ(st.ssq[0], static_cast<double>(0.1F) * static_cast<double>(0.1F));
  EXPECT_NE(st.ssq[0], static_cast<double>(0.1F * 0.1F));
}

}  // namespace
