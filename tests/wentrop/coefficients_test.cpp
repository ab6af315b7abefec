// The transforms and the seven coefficients on small tables worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "wentrop/coefficients.hpp"

namespace {

using wentrop::Coefficient;
using wentrop::SIMCOM;

// Four specimens, three variates, 0.0 missing:
//   S1 (1, 2, 3)   S2 (4, -, 7)   S3 = S1   S4 all missing.
SIMCOM fixture() {
  SIMCOM s;
  const float rows[4][3] = {{1, 2, 3}, {4, 0, 7}, {1, 2, 3}, {0, 0, 0}};
  s.N = 4;
  s.NVAR = 3;
  for (int i = 1; i <= 4; ++i)
    for (int k = 1; k <= 3; ++k) s.x(i, k) = rows[i - 1][k - 1];
  return s;
}

float cell(const SIMCOM& s, Coefficient c, int i, int j) {
  std::vector<float> d(static_cast<std::size_t>(s.N), -7.0F);
  wentrop::coefficient_row(s, c, i, d);
  return d[static_cast<std::size_t>(j - 1)];
}

TEST(Coefficients, HandWorkedPairsWithMissingValues) {
  // By hand: S1-S2 share variates 1 and 3 (d = 3 and 4, NV = 2); S1-S3 are equal; S1-S4 share
  // none. Cosine S1-S2: SXY = 4 + 21 = 25, SXX = 1 + 9, SYY = 16 + 49: 25 / sqrt(650).
  // Pearson: after standardization variate 1 is (-1/sqrt3, 2/sqrt3, -1/sqrt3) for S1..S3,
  // variate 2 has a zero standard deviation (0.0 everywhere present), variate 3 equals variate 1,
  // so S1 and S2 are exactly opposed (-1) and S1, S3 equal (1).
  // Tolerance 2e-7 relative: a few roundings of 32-bit arithmetic.
  struct Row {
    Coefficient c;
    int i, j;
    float want;
  } rows[] = {
      {Coefficient::MeanCharacterDifference, 1, 2, 3.5F},
      {Coefficient::MeanCharacterDifference, 2, 1, 3.5F},
      {Coefficient::MeanEuclideanDistance, 1, 2, 3.5355339F},
      {Coefficient::SquaredMeanEuclideanDistance, 1, 2, 12.5F},
      {Coefficient::EuclideanDistance, 1, 2, 5.0F},
      {Coefficient::SquaredEuclideanDistance, 1, 2, 25.0F},
      {Coefficient::CosineTheta, 1, 2, 0.98058068F},
      {Coefficient::PearsonCorrelation, 1, 2, -1.0F},
      // equal specimens
      {Coefficient::MeanCharacterDifference, 1, 3, 0.0F},
      {Coefficient::SquaredEuclideanDistance, 3, 1, 0.0F},
      {Coefficient::CosineTheta, 1, 3, 1.0F},
      {Coefficient::PearsonCorrelation, 1, 3, 1.0F},
      // no variate present in both: 0.0 for every coefficient, never a division by zero
      {Coefficient::MeanCharacterDifference, 1, 4, 0.0F},
      {Coefficient::MeanEuclideanDistance, 4, 2, 0.0F},
      {Coefficient::SquaredMeanEuclideanDistance, 1, 4, 0.0F},
      {Coefficient::EuclideanDistance, 1, 4, 0.0F},
      {Coefficient::SquaredEuclideanDistance, 4, 1, 0.0F},
      {Coefficient::CosineTheta, 1, 4, 0.0F},
      {Coefficient::PearsonCorrelation, 4, 1, 0.0F},
      // diagonals: 0 for distances, computed for similarities (0.0 where nothing is present)
      {Coefficient::EuclideanDistance, 2, 2, 0.0F},
      {Coefficient::CosineTheta, 2, 2, 1.0F},
      {Coefficient::CosineTheta, 4, 4, 0.0F},
      {Coefficient::PearsonCorrelation, 1, 1, 1.0F},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "coefficient " << static_cast<int>(r.c) << " pair " << r.i << "," << r.j);
    SIMCOM s = fixture();
    if (r.c == Coefficient::PearsonCorrelation) wentrop::STDCON(s);
    const float got = cell(s, r.c, r.i, r.j);
    EXPECT_TRUE(std::isfinite(got));
    EXPECT_NEAR(got, r.want, 2e-7F * std::max(1.0F, std::fabs(r.want)));
  }
}

TEST(Coefficients, MissingDatumCodeOtherThanZero) {
  // With -1.0 as the code, 0.0 is a value: two specimens (0, 5) and (0, -1) share variate 1,
  // whose distance is 0; variate 2 is missing in the second. By hand: every distance 0, NV = 1.
  SIMCOM s;
  s.N = 2;
  s.NVAR = 2;
  s.XMISS = -1.0F;
  s.x(1, 1) = 0.0F;
  s.x(1, 2) = 5.0F;
  s.x(2, 1) = 0.0F;
  s.x(2, 2) = -1.0F;
  for (int c = 1; c <= 5; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(cell(s, static_cast<Coefficient>(c), 1, 2), 0.0F);
  }
  // cosine: SXX = SYY = 0 (only the 0.0 of variate 1 in common): 0.0, not a division by zero
  EXPECT_EQ(cell(s, Coefficient::CosineTheta, 1, 2), 0.0F);
}

TEST(Transforms, LogarithmsLeaveMissingCellsAt99) {
  SIMCOM s;
  s.N = 2;
  s.NVAR = 2;
  s.x(1, 1) = 100.0F;
  s.x(1, 2) = 0.0F;
  s.x(2, 1) = 1.0F;
  s.x(2, 2) = 0.001F;
  wentrop::LOGCON(s);
  EXPECT_EQ(s.XMISS, 99.0F);
  EXPECT_EQ(s.x(1, 1), 2.0F);
  EXPECT_EQ(s.x(1, 2), 99.0F);
  EXPECT_EQ(s.x(2, 1), 0.0F);  // a logarithm of 0 is a value now, not missing
  EXPECT_NEAR(s.x(2, 2), -3.0F, 4e-7F);
}

TEST(Transforms, StandardizationCases) {
  // Each row: one variate's column (0.0 missing) and the standardized column by hand.
  struct Row {
    const char* what;
    std::vector<float> in, want;
  } rows[] = {
      {"1 2 3: mean 2, standard deviation 1", {1, 2, 3}, {-1, 0, 1}},
      {"one present value becomes 0.0", {0, 5, 0}, {99, 0, 99}},
      {"no present value stays missing", {0, 0, 0}, {99, 99, 99}},
      {"all equal: every value is the mean", {0.1F, 0.1F, 0.1F}, {0, 0, 0}},
      {"two values: divisor count - 1", {2, 0, 4}, {-0.70710677F, 99, 0.70710677F}},
      // Three neighbouring floats around 0.3, none equal to their rounded mean 0.300000042:
      // the 32-bit radicand comes out -1.49E-8 (found by a search over such triples), taken
      // as a standard deviation of 0, so every value becomes 0.0 and none is NaN.
      {"radicand rounded below 0", {0.300000101F, 0.299999923F, 0.300000072F}, {0, 0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    SIMCOM s;
    s.N = static_cast<std::int16_t>(r.in.size());
    s.NVAR = 1;
    for (std::size_t i = 0; i < r.in.size(); ++i) s.x(static_cast<int>(i) + 1, 1) = r.in[i];
    wentrop::STDCON(s);
    EXPECT_EQ(s.XMISS, 99.0F);
    for (std::size_t i = 0; i < r.in.size(); ++i) EXPECT_NEAR(s.x(static_cast<int>(i) + 1, 1), r.want[i], 1e-7F) << i;
  }
}

TEST(Transforms, StandardizationSumsAre32Bit) {
  // 2**24 absorbs every following 1 in a 32-bit sum (16777216 + 1 rounds back to even), so the
  // mean and the spread differ from a 64-bit accumulation. The reference is computed here in
  // the order the data lie, each operation rounded to 32 bits; the 64-bit result is computed
  // too, to show that the case tells the two apart. Exact comparison: same operations.
  const std::vector<float> in = {16777216.0F, 1.0F, 1.0F, 1.0F, 3.0F, 8.0F};
  float sum = 0.0F, squares = 0.0F;
  double dsum = 0.0, dsquares = 0.0;
  for (float v : in) {
    sum = sum + v;
    squares = squares + v * v;
    dsum += v;
    dsquares += static_cast<double>(v) * v;
  }
  const float count = static_cast<float>(in.size());
  const float radicand = (squares - sum * sum / count) / (count - 1.0F);
  const float sd = radicand > 0.0F ? std::sqrt(radicand) : 0.0F;
  const float mean = sum / count;
  const double dcount = static_cast<double>(in.size());
  const double dmean = dsum / dcount;
  const double dsd = std::sqrt((dsquares - dsum * dsum / dcount) / (dcount - 1.0));

  SIMCOM s;
  s.N = static_cast<std::int16_t>(in.size());
  s.NVAR = 1;
  for (std::size_t i = 0; i < in.size(); ++i) s.x(static_cast<int>(i) + 1, 1) = in[i];
  wentrop::STDCON(s);
  bool differs_from_64_bit = false;
  for (std::size_t i = 0; i < in.size(); ++i) {
    SCOPED_TRACE(i);
    const float v = in[i];
    const float want = (v == mean || sd == 0.0F) ? 0.0F : (v - mean) / sd;
    EXPECT_EQ(s.x(static_cast<int>(i) + 1, 1), want);
    differs_from_64_bit |= static_cast<float>((v - dmean) / dsd) != want;
  }
  EXPECT_TRUE(differs_from_64_bit);
}

TEST(Transforms, DistanceSumsAre32BitInVariateOrder) {
  // Terms 2**24, 1, 1 in this order: 32-bit sums leave 2**24 (each 1 rounds away); the reverse
  // order or a 64-bit sum would give 2**24 + 2. Coefficient 1 over three variates, by hand.
  SIMCOM s;
  s.N = 2;
  s.NVAR = 3;
  const float a[3] = {16777217.0F, 2.0F, 2.0F};  // 16777217 is stored as 16777216
  const float b[3] = {0.5F, 1.0F, 1.0F};         // |differences|: 16777216 (rounded), 1, 1
  for (int k = 1; k <= 3; ++k) {
    s.x(1, k) = a[k - 1];
    s.x(2, k) = b[k - 1];
  }
  std::vector<float> d(2);
  wentrop::coefficient_row(s, Coefficient::SquaredEuclideanDistance, 1, d);
  // (16777216)**2 = 2**48 exactly; 1 + 1 vanish against it
  EXPECT_EQ(d[1], 281474976710656.0F);
  wentrop::coefficient_row(s, Coefficient::MeanCharacterDifference, 1, d);
  EXPECT_EQ(d[1], 16777216.0F / 3.0F);
}

}  // namespace
