#include <gtest/gtest.h>

#include <cmath>

#include "peldor/fit.hpp"

namespace {

using peldor::ColumnStats;
using peldor::Columns;
using peldor::FitChoices;
using peldor::Specimen;

class Fit : public testing::Test {
 protected:
  Columns cols;
  ColumnStats st;
  FitChoices fc;
  void SetUp() override {
    cols.ncomp = 3;
    for (int k = 0; k < 3; ++k) {
      cols.iord[k] = k;
      cols.code[k] = 1;
    }
    peldor::column_setup(cols);
    peldor::reset_sums(st);
    fc.fit = 3;
    // Group means (log10 ppm) of the unadjusted cycle.
    st.am = {};
    st.am[0] = 1.0F;
    st.am[1] = 2.0F;
    st.am[2] = 3.0F;
  }
  Specimen specimen(float a, float b, float c) {
    Specimen s;
    s.raw[0] = a;
    s.raw[1] = b;
    s.raw[2] = c;
    return s;
  }
};

TEST_F(Fit, FlaggedValuesScaledToTheMeans) {
  // Logs 2, 3, 4 against means 1, 2, 3: every difference is 1, the factor is 10.
  fc.basis = {'I', 'I', 'I'};
  fc.flag = {'*', '*', ' '};
  Specimen s = specimen(100.0F, 1000.0F, 10000.0F);
  peldor::fit_specimen(s, cols, st, fc);
  EXPECT_FLOAT_EQ(s.raw[0], 10.0F);
  EXPECT_FLOAT_EQ(s.raw[1], 100.0F);
  EXPECT_FLOAT_EQ(s.raw[2], 10000.0F);  // not flagged: as read, through its logarithm
  // Every present value counts in the adjusted sums, adjusted or not.
  EXPECT_EQ(st.n[0], 1);
  EXPECT_EQ(st.n[2], 1);
  EXPECT_FLOAT_EQ(static_cast<float>(st.sum[0]), 1.0F);
  EXPECT_FLOAT_EQ(static_cast<float>(st.sum[2]), 4.0F);
}

TEST_F(Fit, MissingBasisValueDoesNotCountAndStaysMissing) {
  // Basis columns 1 and 2; column 2 is missing, so the fit rests on column 1 alone (diff 0.5).
  fc.basis = {'I', 'I', 'E'};
  fc.flag = {'*', '*', '*'};
  Specimen s = specimen(std::pow(10.0F, 1.5F), 0.0F, 1000.0F);
  peldor::fit_specimen(s, cols, st, fc);
  EXPECT_FLOAT_EQ(s.raw[0], 10.0F);
  EXPECT_EQ(s.raw[1], 0.0F);
  EXPECT_NEAR(s.raw[2], 1000.0F / std::pow(10.0F, 0.5F), 1e-2);
  EXPECT_EQ(st.n[1], 0);
}

TEST_F(Fit, NoBasisValuePresentLeavesTheSpecimenAsRead) {
  fc.basis = {'I', 'E', 'E'};
  fc.flag = {'*', '*', '*'};
  Specimen s = specimen(0.0F, 500.0F, 20.0F);
  peldor::fit_specimen(s, cols, st, fc);
  EXPECT_EQ(s.raw[0], 0.0F);
  EXPECT_FLOAT_EQ(s.raw[1], 500.0F);
  EXPECT_FLOAT_EQ(s.raw[2], 20.0F);
  EXPECT_EQ(st.n[1], 1);
  EXPECT_EQ(st.n[2], 1);
}

TEST_F(Fit, OnePpmIsPresentAndFitted) {
  // 1.0 ppm has the logarithm 0 but is a measured value: it takes part and is written back.
  fc.basis = {'I', 'E', 'E'};
  fc.flag = {'*', ' ', ' '};
  Specimen s = specimen(1.0F, 1.0F, 0.0F);
  peldor::fit_specimen(s, cols, st, fc);
  EXPECT_FLOAT_EQ(s.raw[0], 10.0F);  // log 0 - (0 - 1) = 1
  EXPECT_EQ(s.raw[1], 1.0F);
  EXPECT_EQ(st.n[1], 1);
}

TEST_F(Fit, ReferenceReplacesTheMeansAndTheReferenceRow) {
  fc.fit = 4;
  fc.basis = {'I', 'E', 'I'};
  fc.flag = {'*', '*', '*'};
  fc.ref = {};
  fc.ref[0] = 2.0F;
  fc.ref[2] = 2.0F;
  Specimen s = specimen(1000.0F, 50.0F, 100.0F);  // diffs 1 and 0: factor 10 ** 0.5
  peldor::fit_specimen(s, cols, st, fc);
  EXPECT_EQ(st.am[0], 2.0F);
  EXPECT_EQ(st.am[1], 0.0F);
  EXPECT_NEAR(s.raw[0], 1000.0F / std::sqrt(10.0F), 1e-2);
  peldor::AdjustedCycle adj;
  // The reference row follows the unit of the adjusted cycle: column 0 now in PPB.
  cols.code[0] = -2;
  peldor::column_setup(cols);
  peldor::reference_cells(cols, fc, adj);
  EXPECT_EQ(adj.refc[0], "100000.0");
  EXPECT_EQ(adj.refc[1], "        ");
  EXPECT_EQ(adj.refc[2], "   100.0");
  EXPECT_EQ(adj.flag[1], '*');
}

}  // namespace
