// Characteristic values and vectors of symmetric matrices: the edge cases of the reduction and
// the QL iteration, and random matrices of order 2 to 36 checked against a cyclic Jacobi solver
// written here. The work is 64-bit throughout; the 32-bit path is only the input matrix, which
// every test hands in as 32-bit values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "numerics/eigen.hpp"
#include "numerics/numerics.hpp"

namespace {

using numerics::EIGCOM;

constexpr int kLd = 36;  // both callers hand in matrices of leading dimension 36

// A 32-bit column-major matrix of leading dimension 36, as the callers hold the covariances.
struct Matrix32 {
  std::vector<float> a = std::vector<float>(kLd * kLd, 0.0f);
  float& operator()(int i, int j) { return a[(i - 1) + kLd * (j - 1)]; }
  float operator()(int i, int j) const { return a[(i - 1) + kLd * (j - 1)]; }
};

// A work area filled with a recognisable pattern, to show what the routines leave alone.
EIGCOM patterned() {
  EIGCOM e;
  for (int i = 0; i < 36; ++i) {
    e.EIGVAL[i] = 1000.0 + i;
    e.OFFDIA[i] = -1000.0 - i;
  }
  for (int i = 0; i < 36 * 36; ++i) e.EIGVEC[i] = 0.5 + i;
  return e;
}

int decompose(EIGCOM& e, int n, const Matrix32& m) {
  numerics::TRED2(e, kLd, n, m.a.data());
  int ierr = -1;
  numerics::TQL2(e, n, ierr);
  return ierr;
}

// ---------------------------------------------------------------------------------------------
// Edge cases
// ---------------------------------------------------------------------------------------------

// Worked by hand: a 1 x 1 matrix is its own eigenvalue with the unit vector; compared exactly,
// since no arithmetic touches the value.
TEST(EigenEdges, OrderOneIsItsOwnValue) {
  Matrix32 m;
  m(1, 1) = 2.5f;
  EIGCOM e = patterned();
  EXPECT_EQ(decompose(e, 1, m), 0);
  EXPECT_EQ(e.EIGVAL[0], 2.5);
  EXPECT_EQ(e.OFFDIA[0], 0.0);
  EXPECT_EQ(e.vec(1, 1), 1.0);
  EXPECT_EQ(e.EIGVAL[1], 1001.0) << "only row and column 1 are used";
  EXPECT_EQ(e.vec(2, 1), e.EIGVEC[1]);
  EXPECT_EQ(e.vec(2, 1), 1.5);
}

// A run with no variate selected leaves the work area untouched and reports success.
TEST(EigenEdges, NoVariateLeavesTheAreaUntouched) {
  for (int n : {0, -1, -36}) {
    SCOPED_TRACE(n);
    Matrix32 m;
    m(1, 1) = 7.0f;
    EIGCOM e = patterned();
    const EIGCOM before = e;
    int ierr = 99;
    numerics::TRED2(e, kLd, n, m.a.data());
    numerics::TQL2(e, n, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(std::memcmp(&e, &before, sizeof e), 0);
  }
}

// Worked by hand: a diagonal matrix needs no rotation, so the values come out exactly (compared
// exactly), sorted ascending by the selection sort, and the vectors are the matching columns of
// the identity.
// Only a strictly smaller value moves, so the first of equal values found stays in front.
TEST(EigenEdges, DiagonalMatrixIsSortedWithItsPermutation) {
  struct Case {
    std::vector<float> diagonal;
    std::vector<int> source;  // the unit vector that ends in each column, in ascending order
  };
  const Case cases[] = {
      {{3, 1, 2, 1, 3}, {2, 4, 3, 1, 5}},  // equal values keep their relative order here
      {{1, 1, 1}, {1, 2, 3}},
      {{2, 2, 1}, {3, 2, 1}},  // the exchange of 1 and 3 puts the second 2 in front of the first
      {{-1, 5, 0, -4}, {4, 1, 3, 2}},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.diagonal.size());
    SCOPED_TRACE(n);
    Matrix32 m;
    for (int i = 1; i <= n; ++i) m(i, i) = c.diagonal[i - 1];
    EIGCOM e = patterned();
    EXPECT_EQ(decompose(e, n, m), 0);
    for (int j = 1; j <= n; ++j) {
      SCOPED_TRACE(j);
      const int src = c.source[j - 1];
      EXPECT_EQ(e.EIGVAL[j - 1], c.diagonal[src - 1]);
      for (int i = 1; i <= n; ++i) EXPECT_EQ(e.vec(i, j), i == src ? 1.0 : 0.0) << "row " << i;
    }
  }
}

// The upper triangle is never looked at and the matrix is never written: results with a
// symmetric matrix and with garbage (NaN, huge values) above the diagonal agree bit for bit,
// also when the leading dimension equals the order.
TEST(EigenEdges, UpperTriangleIgnoredAndMatrixUnchanged) {
  const int n = 5;
  const float lower[5][5] = {{4, 0, 0, 0, 0},
                             {1.5f, 3, 0, 0, 0},
                             {-0.25f, 2, 6, 0, 0},
                             {0.75f, -1, 0.5f, 2, 0},
                             {0.1f, 0.2f, -0.3f, 0.4f, 5}};
  Matrix32 sym;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= i; ++j) sym(i, j) = sym(j, i) = lower[i - 1][j - 1];
  EIGCOM reference = patterned();
  ASSERT_EQ(decompose(reference, n, sym), 0);

  for (int ld : {kLd, n}) {
    SCOPED_TRACE(ld);
    std::vector<float> a(static_cast<std::size_t>(ld) * n, 0.0f);
    for (int j = 1; j <= n; ++j)
      for (int i = 1; i <= n; ++i)
        a[(i - 1) + ld * (j - 1)] = i >= j ? lower[i - 1][j - 1]
                                           : (j % 2 ? std::numeric_limits<float>::quiet_NaN() : 1e30f);
    const std::vector<float> before = a;
    EIGCOM e = patterned();
    numerics::TRED2(e, ld, n, a.data());
    int ierr = -1;
    numerics::TQL2(e, n, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(std::memcmp(a.data(), before.data(), a.size() * sizeof(float)), 0);
    for (int j = 1; j <= n; ++j) {
      EXPECT_EQ(e.EIGVAL[j - 1], reference.EIGVAL[j - 1]);
      for (int i = 1; i <= n; ++i) EXPECT_EQ(e.vec(i, j), reference.vec(i, j));
    }
  }
}

// Worked by hand: [[2,1],[1,2]] has the values 1 and 3 with the vectors (1,-1)/sqrt2 and
// (1,1)/sqrt2; [[5,-2],[-2,2]] has 1 and 6. Tolerance 1e-15: a few 64-bit roundings; the input
// is 32-bit but exactly representable.
TEST(EigenEdges, TwoByTwoAscendingWithUnitVectors) {
  struct Case {
    float a11, a21, a22;
    double low, high;
  };
  const Case cases[] = {{2, 1, 2, 1, 3}, {5, -2, 2, 1, 6}, {1, 0.5f, 1, 0.5, 1.5}, {-3, 4, 3, -5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a11);
    Matrix32 m;
    m(1, 1) = c.a11;
    m(2, 1) = c.a21;
    m(2, 2) = c.a22;
    EIGCOM e = patterned();
    EXPECT_EQ(decompose(e, 2, m), 0);
    EXPECT_NEAR(e.EIGVAL[0], c.low, 1e-14);
    EXPECT_NEAR(e.EIGVAL[1], c.high, 1e-14);
    for (int j = 1; j <= 2; ++j) {
      const double x = e.vec(1, j), y = e.vec(2, j), lambda = e.EIGVAL[j - 1];
      EXPECT_NEAR(x * x + y * y, 1.0, 1e-15);
      EXPECT_NEAR(c.a11 * x + c.a21 * y, lambda * x, 1e-14);
      EXPECT_NEAR(c.a21 * x + c.a22 * y, lambda * y, 1e-14);
    }
  }
}

// The signs of the Householder step and of the QL shift come from the sign bit: an element of
// -0.0 takes the branch of a negative number. Reference: the same matrix with the signed zero
// replaced by a value of the same sign too small to change anything else gives the same
// vectors (to 1e-12 for 1e-30 in the reduction; to 1e-6 for the shift, where the stand-in is a
// diagonal 1 + 2**-23 that makes P a tiny value of the zero's sign); a branch taken on the
// value instead of the sign bit flips a vector. 64-bit work, 32-bit input.
TEST(EigenEdges, SignsComeFromTheSignBit) {
  struct Case {
    const char* what;
    int n;
    std::vector<float> lower, stand_in;  // row by row: A(1,1); A(2,1) A(2,2); ...
    double tolerance;
  };
  const float above_one = 1.0f + 0x1p-23f;
  const Case cases[] = {
      // Householder row 3: F = A(3,2)
      {"reduction -0", 3, {2, 0.5f, 1, 0.75f, -0.0f, 3}, {2, 0.5f, 1, 0.75f, -1e-30f, 3}, 1e-12},
      {"reduction +0", 3, {2, 0.5f, 1, 0.75f, 0.0f, 3}, {2, 0.5f, 1, 0.75f, 1e-30f, 3}, 1e-12},
      // QL shift: P = (D(2) - D(1)) / (2 E(1)) = 0 / (2 A(2,1)), signed by A(2,1)
      {"shift -0", 2, {1, -0.5f, 1}, {1, -0.5f, above_one}, 1e-6},
      {"shift +0", 2, {1, 0.5f, 1}, {1, 0.5f, above_one}, 1e-6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EIGCOM results[2];
    for (int variant = 0; variant < 2; ++variant) {
      const std::vector<float>& values = variant ? c.stand_in : c.lower;
      Matrix32 m;
      int k = 0;
      for (int i = 1; i <= c.n; ++i)
        for (int j = 1; j <= i; ++j) m(i, j) = values[k++];
      results[variant] = patterned();
      ASSERT_EQ(decompose(results[variant], c.n, m), 0);
    }
    for (int j = 1; j <= c.n; ++j)
      for (int i = 1; i <= c.n; ++i)
        EXPECT_NEAR(results[0].vec(i, j), results[1].vec(i, j), c.tolerance) << "element " << i << "," << j;
  }
}

// The negligibility bound never decreases within a call. Worked by hand: after the value 1e6
// the bound is 2**-45 * 1e6 (about 2.8e-8), so the coupling of 1e-9 between the values 1 and 2
// is dropped without a rotation and their vectors stay exact unit vectors (sorted: the values
// 1, 2, 1e6 of rows 2, 3, 1); a bound taken afresh (2**-45 * 1) would rotate them by 1e-9.
TEST(EigenEdges, BoundNeverDecreases) {
  Matrix32 m;
  m(1, 1) = 1e6f;
  m(2, 2) = 1.0f;
  m(3, 3) = 2.0f;
  m(3, 2) = 1e-9f;
  EIGCOM e = patterned();
  ASSERT_EQ(decompose(e, 3, m), 0);
  EXPECT_EQ(e.EIGVAL[0], 1.0);
  EXPECT_EQ(e.EIGVAL[1], 2.0);
  EXPECT_EQ(e.EIGVAL[2], 1e6);
  const int source[] = {2, 3, 1};
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i)
      EXPECT_EQ(std::fabs(e.vec(i, j)), i == source[j - 1] ? 1.0 : 0.0) << i << "," << j;
}

// An eigenvalue that does not converge within the limit: IERR names it, the values found
// before it stay where they were found, nothing is sorted, and the outcome is the same on every
// run. No matrix of the suite's needs more than a few of the 30 iterations, so the path is
// exercised with lower limits. Worked by hand: the variate 1 (value 100) is uncoupled, so
// eigenvalue 1 needs no iteration and is exactly 100 with the unit vector; eigenvalue 2 needs
// three iterations (64-bit work). Sorted, 100 would be the last value.
TEST(EigenEdges, NonConvergenceStopsUnsortedAndReportsTheValue) {
  Matrix32 m;
  const int n = 6;
  m(1, 1) = 100.0f;
  for (int i = 2; i <= n; ++i)
    for (int j = 2; j <= i; ++j) m(i, j) = m(j, i) = static_cast<float>(7 - i) + 0.25f * static_cast<float>(i * j % 5);
  EIGCOM full = patterned();
  ASSERT_EQ(decompose(full, n, m), 0);
  EXPECT_EQ(full.EIGVAL[n - 1], 100.0);

  for (int limit : {0, 1, 2}) {
    SCOPED_TRACE(limit);
    EIGCOM runs[2];
    int ierr[2];
    for (int r = 0; r < 2; ++r) {
      runs[r] = patterned();
      numerics::TRED2(runs[r], kLd, n, m.a.data());
      numerics::ql_iteration(runs[r], n, ierr[r], limit);
    }
    EXPECT_EQ(std::memcmp(&runs[0], &runs[1], sizeof(EIGCOM)), 0) << "deterministic";
    EXPECT_EQ(ierr[0], 2);
    EXPECT_EQ(ierr[1], 2);
    EXPECT_EQ(runs[0].EIGVAL[0], 100.0);
    for (int i = 1; i <= n; ++i) EXPECT_EQ(std::fabs(runs[0].vec(i, 1)), i == 1 ? 1.0 : 0.0) << "row " << i;
  }
  // With the limit the programs use, the same matrix converges and is sorted, as TQL2 gives it.
  int ierr = -1;
  EIGCOM e = patterned();
  numerics::TRED2(e, kLd, n, m.a.data());
  numerics::ql_iteration(e, n, ierr, numerics::kQlIterationLimit);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(std::memcmp(&e, &full, sizeof(EIGCOM)), 0);
}

// ---------------------------------------------------------------------------------------------
// Random symmetric matrices against an independent cyclic Jacobi solver
// ---------------------------------------------------------------------------------------------

using Dense = std::vector<std::vector<double>>;

// Eigenvalues of a symmetric matrix by cyclic Jacobi rotations, sorted ascending. Independent
// of the Householder and QL route; converges quadratically to full 64-bit accuracy.
std::vector<double> jacobi_eigenvalues(Dense a) {
  const int n = static_cast<int>(a.size());
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0.0, total = 0.0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        total += a[i][j] * a[i][j];
        if (i != j) off += a[i][j] * a[i][j];
      }
    if (off <= 1e-32 * total) break;
    for (int p = 0; p < n - 1; ++p)
      for (int q = p + 1; q < n; ++q) {
        if (a[p][q] == 0.0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
        for (int k = 0; k < n; ++k) {  // columns p and q
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < n; ++k) {  // rows p and q
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
      }
  }
  std::vector<double> values(n);
  for (int i = 0; i < n; ++i) values[i] = a[i][i];
  std::sort(values.begin(), values.end());
  return values;
}

// A random orthogonal matrix from Gram-Schmidt on Gaussian columns (twice, for orthogonality
// to full 64-bit accuracy).
Dense random_orthogonal(int n, std::mt19937_64& rng) {
  std::normal_distribution<double> g;
  Dense q(n, std::vector<double>(n));
  for (auto& row : q)
    for (double& v : row) v = g(rng);
  for (int j = 0; j < n; ++j)
    for (int pass = 0; pass < 2; ++pass) {
      for (int k = 0; k < j; ++k) {
        double dot = 0;
        for (int i = 0; i < n; ++i) dot += q[i][j] * q[i][k];
        for (int i = 0; i < n; ++i) q[i][j] -= dot * q[i][k];
      }
      double norm = 0;
      for (int i = 0; i < n; ++i) norm += q[i][j] * q[i][j];
      norm = std::sqrt(norm);
      for (int i = 0; i < n; ++i) q[i][j] /= norm;
    }
  return q;
}

enum class Kind { Uniform, BadlyConditioned, Repeated, Covariance };

// A symmetric matrix of the chosen kind, rounded to 32 bits as the callers hold it.
Matrix32 random_symmetric(int n, Kind kind, std::mt19937_64& rng) {
  Matrix32 m;
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Dense a(n, std::vector<double>(n, 0.0));
  if (kind == Kind::Uniform) {
    for (int i = 0; i < n; ++i)
      for (int j = 0; j <= i; ++j) a[i][j] = a[j][i] = u(rng);
  } else if (kind == Kind::Covariance) {
    // Sums of products of deviations, like a variance-covariance matrix of log concentrations
    // with variates of very different spread.
    const int specimens = n + 5;
    Dense x(specimens, std::vector<double>(n));
    for (int v = 0; v < n; ++v) {
      const double spread = std::pow(10.0, 3.0 * (u(rng)));
      for (int s = 0; s < specimens; ++s) x[s][v] = spread * u(rng);
    }
    for (int i = 0; i < n; ++i)
      for (int j = 0; j <= i; ++j) {
        double sum = 0;
        for (int s = 0; s < specimens; ++s) sum += x[s][i] * x[s][j];
        a[i][j] = a[j][i] = sum / (specimens - 1);
      }
  } else {
    std::vector<double> lambda(n);
    for (int i = 0; i < n; ++i) {
      if (kind == Kind::BadlyConditioned)
        lambda[i] = std::pow(10.0, -12.0 * i / std::max(1, n - 1)) * (i % 3 == 1 ? -1.0 : 1.0);
      else
        lambda[i] = 1.0 + static_cast<double>(i % 3);  // three values, each repeated
    }
    const Dense q = random_orthogonal(n, rng);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j <= i; ++j) {
        double sum = 0;
        for (int k = 0; k < n; ++k) sum += q[i][k] * lambda[k] * q[j][k];
        a[i][j] = a[j][i] = sum;
      }
  }
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= i; ++j) m(i, j) = m(j, i) = static_cast<float>(a[i - 1][j - 1]);
  return m;
}

// Reference: the 32-bit matrix widened to 64 bits (what the routines decompose), its residuals
// and the eigenvalues of the Jacobi solver above. Tolerances: residual and orthogonality
// 1e-10, eigenvalues 1e-9, both relative to the Frobenius norm of A; the 64-bit work reaches
// about 1e-14, so the margins catch any wrong step while allowing for order-36 accumulation.
// The 32-bit path is exercised only in the input conversion.
TEST(EigenRandom, ResidualOrthogonalityAndValuesAgainstJacobi) {
  std::mt19937_64 rng(20261231);
  const Kind kinds[] = {Kind::Uniform, Kind::BadlyConditioned, Kind::Repeated, Kind::Covariance};
  for (int n = 2; n <= 36; ++n) {
    for (Kind kind : kinds) {
      SCOPED_TRACE(testing::Message() << "order " << n << " kind " << static_cast<int>(kind));
      const Matrix32 m = random_symmetric(n, kind, rng);
      Dense a(n, std::vector<double>(n));
      double norm = 0;
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          a[i][j] = m(i + 1, j + 1);
          norm += a[i][j] * a[i][j];
        }
      norm = std::sqrt(norm);

      EIGCOM e = patterned();
      ASSERT_EQ(decompose(e, n, m), 0);

      double worst_residual = 0, worst_orthogonality = 0, worst_value = 0;
      const std::vector<double> reference = jacobi_eigenvalues(a);
      for (int j = 1; j <= n; ++j) {
        if (j > 1) {
          EXPECT_LE(e.EIGVAL[j - 2], e.EIGVAL[j - 1]) << "ascending at " << j;
        }
        worst_value = std::max(worst_value, std::fabs(e.EIGVAL[j - 1] - reference[j - 1]));
        for (int i = 1; i <= n; ++i) {
          double av = 0;
          for (int k = 1; k <= n; ++k) av += a[i - 1][k - 1] * e.vec(k, j);
          worst_residual = std::max(worst_residual, std::fabs(av - e.EIGVAL[j - 1] * e.vec(i, j)));
        }
        for (int k = 1; k <= n; ++k) {
          double dot = 0;
          for (int i = 1; i <= n; ++i) dot += e.vec(i, j) * e.vec(i, k);
          worst_orthogonality = std::max(worst_orthogonality, std::fabs(dot - (j == k ? 1.0 : 0.0)));
        }
      }
      EXPECT_LE(worst_residual, 1e-10 * norm);
      EXPECT_LE(worst_orthogonality, 1e-10);
      EXPECT_LE(worst_value, 1e-9 * norm);
      // Rows and columns beyond the order keep what they held.
      if (n < 36) {
        EXPECT_EQ(e.vec(n + 1, 1), 0.5 + n);
        EXPECT_EQ(e.EIGVAL[n], 1000.0 + n);
        EXPECT_EQ(e.OFFDIA[n], -1000.0 - n);
      }
    }
  }
}

}  // namespace
