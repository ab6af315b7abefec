// Best-fit estimates and averages on hand-made core groups.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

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

// ---- best fits formed side by side ----------------------------------------------------------

// The right-hand side of one case as the rule gives it: every term 64-bit, added one by one into
// a 32-bit sum, known variates in order and then the vectors.
float rhs_one_by_one(const numerics::EIGCOM& eig, int n, const FitCase& fc, int j) {
  float sum = 0.0f;
  for (int i = 0; i < n; ++i) {
    if (fc.unknown[i]) continue;
    const double diff = fc.dev[i];
    for (int e = 0; e < n; ++e)
      sum = static_cast<float>(static_cast<double>(sum) + eig.vec(j + 1, e + 1) * eig.vec(i + 1, e + 1) * diff / eig.EIGVAL[e]);
  }
  return sum;
}

float cell_one_by_one(const numerics::EIGCOM& eig, int n, int a, int b) {
  float sum = 0.0f;
  for (int e = 0; e < n; ++e)
    sum = static_cast<float>(static_cast<double>(sum) + eig.vec(a + 1, e + 1) * eig.vec(b + 1, e + 1) / eig.EIGVAL[e]);
  return sum;
}

// Compares bits, so that +0.0 and -0.0 differ.
::testing::AssertionResult same_bits(float got, float want) {
  if (std::bit_cast<std::uint32_t>(got) == std::bit_cast<std::uint32_t>(want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " (0x" << std::hex << std::bit_cast<std::uint32_t>(got) << ") != " << want
                                       << " (0x" << std::bit_cast<std::uint32_t>(want) << ")";
}

// Many specimens' systems formed together (lanes of unequal length, shorter ones padded) give
// bit for bit the sums of each specimen's system formed alone in the rule's order; so do the
// matrix cells kept by the basis. Seeded random cores and cases: any number of variates, 0 to 12
// unknowns, deviations from tiny to large and of either sign (tiny negative ones give sums of
// -0.0, which must survive the padding).
TEST(BestFitSideBySide, SumsAreThoseOfEachSpecimenAlone) {
  std::uint64_t seed = 20261231;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(seed >> 11) / 9007199254740992.0;  // [0, 1)
  };
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    const int n = 1 + static_cast<int>(next() * kMaxVariates);
    numerics::EIGCOM eig{};
    for (int e = 0; e < n; ++e) {
      eig.EIGVAL[e] = std::pow(10.0, -6.0 + 8.0 * next());
      for (int i = 0; i < n; ++i) eig.vec(i + 1, e + 1) = 2.0 * next() - 1.0;
    }
    std::vector<FitCase> cases(1 + static_cast<std::size_t>(next() * 40));
    for (FitCase& fc : cases) {
      const int want = static_cast<int>(next() * 13);
      for (int u = 0; u < want; ++u) fc.unknown[static_cast<std::size_t>(next() * n)] = true;
      const double scale = next() < 0.1 ? 1e-44 : std::pow(10.0, -3.0 + 6.0 * next());
      for (int i = 0; i < n; ++i) {
        const double r = next();
        fc.dev[i] = r < 0.05 ? 0.0f : r < 0.1 ? -0.0f : static_cast<float>((2.0 * next() - 1.0) * scale);
      }
    }
    FitBasis basis(eig, n);
    form_fit_sums(basis, cases);
    for (std::size_t k = 0; k < cases.size(); ++k) {
      const FitCase& fc = cases[k];
      int nunk = 0;
      for (int j = 0; j < n; ++j) nunk += fc.unknown[j] ? 1 : 0;
      if (nunk == 0 || nunk > 10) continue;
      int r = 0;
      for (int j = 0; j < n; ++j) {
        if (!fc.unknown[j]) continue;
        EXPECT_TRUE(same_bits(fc.rhs[r], rhs_one_by_one(eig, n, fc, j))) << "case " << k << " unknown " << j;
        for (int b = 0; b < n; ++b)
          if (fc.unknown[b]) {
            EXPECT_TRUE(same_bits(basis.cell(j, b), cell_one_by_one(eig, n, j, b)));
          }
        ++r;
      }
    }
  }
}

// A short chain whose sum is -0.0 shares its lanes with a longer one: the padding keeps the sign.
TEST(BestFitSideBySide, PaddingKeepsANegativeZeroSum) {
  numerics::EIGCOM eig{};
  for (int e = 1; e <= 3; ++e) {
    eig.EIGVAL[e - 1] = 1.0;
    for (int i = 1; i <= 3; ++i) eig.vec(i, e) = 0.5;
  }
  std::vector<FitCase> cases(2);
  cases[0].unknown[0] = true;  // two known variates: six terms
  cases[0].dev = {0, 1.0f, 2.0f};
  cases[1].unknown[0] = cases[1].unknown[1] = true;  // one known: three terms, each -0.0 in 32 bits
  cases[1].dev[2] = -1e-45f;
  FitBasis basis(eig, 3);
  form_fit_sums(basis, cases);
  EXPECT_TRUE(same_bits(cases[1].rhs[0], -0.0f));
  EXPECT_TRUE(same_bits(cases[1].rhs[1], -0.0f));
  EXPECT_TRUE(same_bits(cases[0].rhs[0], rhs_one_by_one(eig, 3, cases[0], 0)));
}

}  // namespace
}  // namespace telmar
