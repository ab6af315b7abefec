// The attempt arithmetic on small core groups worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core_fixture.hpp"

namespace telmar {
namespace {

// Values worked by hand: variate 1 = {1, 2, 3, 6}, variate 2 = {2, 4, missing, 6}, one member
// excluded (status 11) with values that would change every sum.
TEST(CoreAttempt, PairwiseSumsWithTheCommonDivisor) {
  CoreFixture f(2, false);
  f.add({1, 2});
  f.add({2, 4});
  f.add({3, 0});
  f.add({6, 6});
  f.add({100, 100}, kExcluded);
  f.cg.MISS = 2;
  ASSERT_TRUE(form_sums(f.c));
  EXPECT_EQ(f.cg.RNS, 4.0f);
  EXPECT_EQ(f.cg.NMISS, 1);
  EXPECT_EQ(f.cg.STXT[4], "EXCL");
  EXPECT_EQ(f.cg.STXT[0], "    ");
  form_covariance(f.c);
  // Variate 1: mean 3, sum of squares about the mean 14, divisor RNS - 1 = 3.
  EXPECT_FLOAT_EQ(f.cg.MEAN[0], 3.0f);
  EXPECT_FLOAT_EQ(f.cg.cov(1, 1), 14.0f / 3.0f);
  // Variate 2 over its three present values: mean 4, sum of squares 8, still divided by 3.
  EXPECT_FLOAT_EQ(f.cg.MEAN[1], 4.0f);
  EXPECT_FLOAT_EQ(f.cg.cov(2, 2), 8.0f / 3.0f);
  // Complete pairs (1,2), (2,4), (6,6): SXY 46, SX 9, SY 12, n 3: (46 - 36) / 3.
  EXPECT_FLOAT_EQ(f.cg.cov(1, 2), 10.0f / 3.0f);
  EXPECT_FLOAT_EQ(f.cg.cov(2, 1), 10.0f / 3.0f);
  EXPECT_FLOAT_EQ(f.cg.SD[0], std::sqrt(14.0f / 3.0f));
  EXPECT_EQ(f.cg.NDF, 100000);  // infinite sample without Hotelling
  EXPECT_EQ(f.cg.MISS, 2);      // a member with missing values keeps MISS
}

TEST(CoreAttempt, NoMemberWithMissingValuesSetsMissToZero) {
  CoreFixture f(1, true);
  f.add({1});
  f.add({2});
  f.add({4});
  f.add({0}, kExcluded);
  f.cg.MISS = 3;
  ASSERT_TRUE(form_sums(f.c));
  form_covariance(f.c);
  EXPECT_EQ(f.cg.MISS, 0);
  EXPECT_EQ(f.cg.NDF, 2);  // RNS - 1 with Hotelling
}

// Five members with the same value 5.1 in variate 2: the 32-bit sums give SXY = 130.04999 and
// SX*SX/NIJ = 130.05000 (worked in a script that rounds every store to 32 bits), so the variance
// comes out as -3.8E-6, not 0. That is no spread: SD = 0, and the run goes on.
TEST(CoreAttempt, AVarianceBelowZeroFromRoundingIsNoSpread) {
  CoreFixture f(2, false);
  for (float fe : {412.0f, 398.0f, 431.0f, 405.0f, 420.0f}) f.add({fe, 5.1f});
  f.cg.MISS = 2;
  ASSERT_TRUE(form_sums(f.c));
  EXPECT_NO_THROW(form_covariance(f.c));
  EXPECT_LT(f.cg.cov(2, 2), 0.0f);
  EXPECT_GT(f.cg.cov(2, 2), -1.0e-5f);
  EXPECT_EQ(f.cg.SD[1], 0.0f);
  EXPECT_FLOAT_EQ(f.cg.MEAN[1], 5.1f);
  EXPECT_GT(f.cg.SD[0], 0.0f);
}

TEST(CoreAttempt, CoreGroupsTooSmallForTheirVariates) {
  struct Row {
    const char* what;
    int nsel;
    bool hotelling;
    std::vector<std::vector<float>> members;
    bool usable;
  };
  const std::vector<Row> rows = {
      {"no variate selected", 0, false, {{}, {}, {}}, false},
      {"one member", 1, false, {{1}}, false},
      {"a variate never present", 2, false, {{1, 0}, {2, 0}, {3, 0}}, false},
      {"Hotelling with members = variates", 2, true, {{1, 2}, {2, 1}}, false},
      {"Hotelling with one member more", 2, true, {{1, 2}, {2, 1}, {3, 5}}, true},
      {"two members without Hotelling", 2, false, {{1, 2}, {2, 1}}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CoreFixture f(row.nsel, row.hotelling);
    for (const auto& m : row.members) {
      const int k = ++f.tables.NTOT;
      for (std::size_t i = 0; i < m.size(); ++i) f.tables.x(k, static_cast<int>(i) + 1) = m[i];
    }
    EXPECT_EQ(form_sums(f.c), row.usable);
  }
}

// Coordinates against a hand-made eigen system: vector 1 = (1, -1)/sqrt2 with variance 1, vector 2
// = (1, 1)/sqrt2 with variance 0 (raised to the widened 1.0E-6 before dividing).
TEST(CoreAttempt, CoordinatesAndTheVarianceFloor) {
  CoreFixture f(2, false);
  f.add({3, 1});
  f.cg.MEAN = {};
  f.cg.MEAN[0] = 1.0f;
  f.cg.MEAN[1] = 1.0f;
  const double h = std::sqrt(0.5);
  f.eig.EIGVAL[0] = 1.0;
  f.eig.EIGVAL[1] = 0.0;
  f.eig.vec(1, 1) = h;
  f.eig.vec(2, 1) = -h;
  f.eig.vec(1, 2) = h;
  f.eig.vec(2, 2) = h;
  form_coordinates(f.c);
  EXPECT_EQ(f.eig.EIGVAL[1], static_cast<double>(1.0e-6f));
  // Deviations (2, 0): coordinate 1 = 2h / 1, coordinate 2 = 2h / sqrt(1.0E-6).
  const float sc1 = static_cast<float>(2.0 * h);
  const float sc2 = static_cast<float>(static_cast<double>(sc1) / std::sqrt(static_cast<double>(1.0e-6f)));
  EXPECT_EQ(f.cg.sc(1, 1), sc1);
  EXPECT_EQ(f.cg.sc(1, 2), sc2);
  EXPECT_EQ(f.cg.D2[0], sc1 * sc1 + sc2 * sc2);
}

// A member whose probability is at or below PCTEL is flagged, whether or not elimination runs.
TEST(CoreAttempt, FlagsAtOrBelowTheEliminationPercent) {
  CoreFixture f(1, false);
  f.add({1});
  f.add({2});
  f.add({3}, kExcluded);
  f.cg.NCORE = 3;
  f.cg.NDF = 100000;
  f.cg.D2[0] = 0.5f;
  f.cg.D2[1] = 25.0f;
  f.cg.D2[2] = 25.0f;
  f.setup.PCTEL = 5.0f;
  flag_members(f.c);
  EXPECT_EQ(f.cg.NDF2, 100000);
  EXPECT_GT(f.cg.PROB[0], 5.0f);
  EXPECT_LT(f.cg.PROB[1], 5.0f);
  EXPECT_EQ(f.tables.ISTAT[0], kComplete);
  EXPECT_EQ(f.tables.ISTAT[1], kExcluded);
  EXPECT_EQ(f.cg.NELIM, 1);  // an excluded member is not counted again
  // Exactly at PCTEL: flagged.
  f.setup.PCTEL = f.cg.PROB[0];
  f.tables.ISTAT[0] = kComplete;
  flag_members(f.c);
  EXPECT_EQ(f.tables.ISTAT[0], kExcluded);
}

}  // namespace
}  // namespace telmar
