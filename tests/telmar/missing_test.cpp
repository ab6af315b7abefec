// Best-fit estimates and averages on hand-made core groups.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "core_fixture.hpp"

namespace telmar {
namespace {

// The covariance matrix [[2, 1], [1, 2]]: vector 1 = (1, -1)/sqrt2 with variance 1, vector 2
// = (1, 1)/sqrt2 with variance 3. Means (10, 20).
struct MissingFixture : CoreFixture {
  MissingFixture() : CoreFixture(2, false) {
    const double h = std::sqrt(0.5);
    eig.EIGVAL[0] = 1.0;
    eig.EIGVAL[1] = 3.0;
    eig.vec(1, 1) = h;
    eig.vec(2, 1) = -h;
    eig.vec(1, 2) = h;
    eig.vec(2, 2) = h;
    cg.MEAN[0] = 10.0f;
    cg.MEAN[1] = 20.0f;
  }
  int add(float a, float b, int status) {
    const int k = CoreFixture::add({a, b}, status);
    tables.ISTAT[k - 1] = status;
    return k;
  }
};

// With one value missing the best fit is the conditional mean: x1 = m1 + (c12 / c22)(x2 - m2),
// here 10 + (1/2)(24 - 20) = 12 (worked by hand; the 32-bit path rounds once per term, so the
// result is within a few units in the last place).
TEST(MissingValues, OneUnknownIsTheConditionalMean) {
  MissingFixture f;
  const int k = f.add(0.0f, 24.0f, kHasMissing);
  EXPECT_TRUE(estimate_specimen(f.c, k));
  EXPECT_NEAR(f.tables.x(k, 1), 12.0f, 1e-5);
  EXPECT_EQ(f.tables.x(k, 2), 24.0f);
  // The flag stays: a value put in is estimated again in the next pass, from the same data.
  f.tables.x(k, 1) = 99.0f;
  EXPECT_TRUE(estimate_specimen(f.c, k));
  EXPECT_NEAR(f.tables.x(k, 1), 12.0f, 1e-5);
}

// A specimen at the core means has an estimate of exactly 0, which leaves its value at 0.
TEST(MissingValues, AZeroEstimateLeavesTheValueMissing) {
  MissingFixture f;
  const int k = f.add(0.0f, 20.0f, kHasMissing);
  EXPECT_FALSE(estimate_specimen(f.c, k));
  EXPECT_EQ(f.tables.x(k, 1), 0.0f);
}

TEST(MissingValues, AveragesKeepAnExcludedMemberOut) {
  MissingFixture f;
  const int a = f.add(0.0f, 21.0f, kHasMissing);
  const int b = f.add(0.0f, 0.0f, kExcluded);
  const int d = f.add(11.0f, 22.0f, kComplete);
  core_averages(f.c, 1, 3);
  EXPECT_EQ(f.tables.x(a, 1), 10.0f);
  EXPECT_EQ(f.tables.ISTAT[a - 1], kReplaced);
  EXPECT_EQ(f.tables.x(b, 2), 20.0f);
  EXPECT_EQ(f.tables.ISTAT[b - 1], kExcluded);
  EXPECT_EQ(f.tables.ISTAT[d - 1], kComplete);
}

// A comparison group takes its own averages, or the core mean for a variate it never has.
TEST(MissingValues, ComparisonGroupAverages) {
  MissingFixture f;
  f.add(9.0f, 19.0f, kComplete);
  f.groups.NGRP = 1;
  f.groups.IFIRST[1] = 2;
  f.groups.SGMISS[1] = 1;
  const int p = f.add(4.0f, 0.0f, 1);
  const int q = f.add(0.0f, 0.0f, 1);
  const int r = f.add(5.0f, 0.0f, 1);
  comparison_missing(f.c);
  EXPECT_EQ(f.tables.x(q, 1), 4.5f);
  EXPECT_EQ(f.tables.x(p, 2), 20.0f);
  EXPECT_EQ(f.tables.x(r, 2), 20.0f);
  EXPECT_EQ(f.tables.ISTAT[q - 1], 1);
}

// The deviation of a present value from its core mean is rounded to 32 bits, each term of the
// system is formed in 64 bits and every sum is a 32-bit store. The expected bits were worked
// out apart from this program; a deviation kept in 64 bits gives 0x42c70338, sums kept in 64
// bits 0x42c7033a.
TEST(MissingValues, EstimateRoundsTheDeviationAndEveryStoreTo32Bits) {
  MissingFixture f;
  f.eig.EIGVAL[0] = 0.37;
  f.eig.EIGVAL[1] = 2.9;
  f.cg.MEAN[1] = 7.77f;
  const int k = f.add(0.0f, 123.456f, kHasMissing);
  EXPECT_TRUE(estimate_specimen(f.c, k));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(f.tables.x(k, 1)), 0x42c70339u);
}

// A pass estimates the core members with missing values (status 12, or 10 from an earlier
// pass) and nobody else; only a non-zero estimate makes a member status 10.
TEST(MissingValues, APassEstimatesOnlyCoreMembersWithMissingValues) {
  MissingFixture f;
  const int fresh = f.add(0.0f, 24.0f, kHasMissing);
  const int at_mean = f.add(0.0f, 20.0f, kHasMissing);
  const int excluded = f.add(0.0f, 24.0f, kExcluded);
  const int again = f.add(0.0f, 24.0f, kHasMissing);
  f.tables.x(again, 1) = 99.0f;  // put in by an earlier pass
  f.tables.ISTAT[again - 1] = kReplaced;
  f.cg.NCORE = 4;
  f.groups.NGRP = 1;
  f.groups.IFIRST[1] = 5;
  const int other = f.add(0.0f, 24.0f, 1);
  estimation_pass(f.c);
  struct Row {
    const char* what;
    int k;
    float x1;
    int status;
  };
  for (const Row& row : {Row{"status 12", fresh, 12.0f, kReplaced}, Row{"estimate 0", at_mean, 0.0f, kHasMissing},
                         Row{"excluded", excluded, 0.0f, kExcluded}, Row{"status 10", again, 12.0f, kReplaced},
                         Row{"comparison specimen", other, 0.0f, 1}}) {
    SCOPED_TRACE(row.what);
    EXPECT_NEAR(f.tables.x(row.k, 1), row.x1, 1e-5);
    EXPECT_EQ(f.tables.ISTAT[row.k - 1], row.status);
  }
}

// A best-fit comparison group is estimated against the core without status changes; a complete
// specimen is left alone, and a characteristic variance of 0 is first raised to the floor
// instead of dividing by it.
TEST(MissingValues, BestFitComparisonGroup) {
  MissingFixture f;
  f.add(9.0f, 19.0f, kComplete);
  f.cg.NCORE = 1;
  f.groups.NGRP = 1;
  f.groups.IFIRST[1] = 2;
  f.groups.SGMISS[1] = 2;
  f.eig.EIGVAL[0] = 0.0;
  const int p = f.add(0.0f, 24.0f, 1);
  const int q = f.add(11.0f, 23.0f, 1);
  comparison_missing(f.c);
  EXPECT_EQ(f.eig.EIGVAL[0], kVarianceFloor);
  // Nearly all weight on the vector (1, -1): the estimate follows the present value, 10 + 4.
  EXPECT_NEAR(f.tables.x(p, 1), 14.0f, 1e-4);
  EXPECT_EQ(f.tables.ISTAT[p - 1], 1);
  EXPECT_EQ(f.tables.x(q, 1), 11.0f);
  EXPECT_EQ(f.tables.x(q, 2), 23.0f);
}

}  // namespace
}  // namespace telmar
