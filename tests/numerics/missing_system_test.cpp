// The missing-value system: complete pivoting with its tie rules, the cancellation rule, the
// cases it cannot solve, and random 10 x 10 systems against a 64-bit solve written here. Every
// solve runs the 32-bit path; the references are worked by hand or 64-bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "numerics/missing_system.hpp"

namespace {

using numerics::MISCOM;

MISCOM system_of(const std::vector<std::vector<float>>& m, const std::vector<float>& rhs) {
  MISCOM mis(3);
  for (std::size_t i = 0; i < m.size(); ++i) {
    for (std::size_t j = 0; j < m.size(); ++j) mis.mat(int(i) + 1, int(j) + 1) = m[i][j];
    mis.MISRHS[i] = rhs[i];
  }
  for (float& e : mis.MISEST) e = -777.0f;
  return mis;
}

// -MISMAT**-1 * MISRHS in 64 bits by Gaussian elimination with partial pivoting.
std::vector<double> reference_solution(const MISCOM& mis, int n) {
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) a[i][j] = mis.MISMAT[i + 10 * j];
    a[i][n] = -static_cast<double>(mis.MISRHS[i]);
  }
  for (int k = 0; k < n; ++k) {
    int p = k;
    for (int i = k + 1; i < n; ++i)
      if (std::fabs(a[i][k]) > std::fabs(a[p][k])) p = i;
    std::swap(a[k], a[p]);
    for (int i = k + 1; i < n; ++i) {
      const double f = a[i][k] / a[k][k];
      for (int j = k; j <= n; ++j) a[i][j] -= f * a[k][j];
    }
  }
  std::vector<double> x(n);
  for (int k = n - 1; k >= 0; --k) {
    double s = a[k][n];
    for (int j = k + 1; j < n; ++j) s -= a[k][j] * x[j];
    x[k] = s / a[k][k];
  }
  return x;
}

// Worked by hand: each system has a solution exactly representable in 32 bits, reached with
// roundings that are exact, so the comparison is exact. The largest element sits off the
// diagonal, so rows and columns are exchanged; the unknowns come back in their own order with
// the change of sign (MISMAT * MISEST = -MISRHS).
TEST(MissingSystem, OffDiagonalPivotComesBackInOrder) {
  struct Case {
    std::vector<std::vector<float>> m;
    std::vector<float> rhs;
    std::vector<float> expected;
  };
  const Case cases[] = {
      // largest 4 at (1,2): column exchange
      {{{1, 4}, {2, 1}}, {-9, -4}, {1, 2}},
      // largest 8 at (2,1): row exchange
      {{{1, 2}, {8, 1}}, {-5, -10}, {1, 2}},
      // largest -8 at (3,2): both exchanges, then 2 at (3,3) of what remains
      {{{1, 0, 2}, {0, 1, 1}, {1, -8, 1}}, {-7, -5, 12}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.rhs.size());
    SCOPED_TRACE(n);
    MISCOM mis = system_of(c.m, c.rhs);
    ASSERT_TRUE(numerics::solve_missing_system(mis, n));
    for (int i = 0; i < n; ++i) EXPECT_EQ(mis.MISEST[i], c.expected[i]) << "unknown " << i + 1;
    EXPECT_EQ(mis.MISEST[n], -777.0f) << "estimates beyond N untouched";
  }
}

// The pivot moves only on a strictly larger magnitude. The choice shows through the
// cancellation rule: only with the right pivot does the elimination of the right-hand side
// subtract a product that nearly equals it, so that one estimate becomes exactly 0 where the
// exact solution holds a tiny value (worked by hand: 2e-5 and -2e-5/3). The 32-bit path decides.
TEST(MissingSystem, TiesTakeTheDiagonalThenTheFirstInRowOrder) {
  const float eps = 1e-5f;
  struct Case {
    const char* what;
    std::vector<std::vector<float>> m;
    std::vector<float> rhs;
    int zero_unknown;  // 1-based
    float other;       // the other estimate
  };
  const Case cases[] = {
      // |2| at (1,1) and (1,2): the diagonal wins; exact solution (-1 - 2 eps, 2 eps)
      {"diagonal wins", {{2, 2}, {1, 0.5f}}, {2, 1 + eps}, 2, -1.0f},
      // |2| at (1,2) and (2,1), diagonal 1: (1,2) comes first in row order; exact solution
      // (-2 eps / 3, (-3 + eps) / 3)
      {"first in row order", {{1, 2}, {2, 1}}, {2, 1 + eps}, 1, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MISCOM mis = system_of(c.m, c.rhs);
    ASSERT_TRUE(numerics::solve_missing_system(mis, 2));
    EXPECT_EQ(mis.MISEST[c.zero_unknown - 1], 0.0f);
    EXPECT_EQ(mis.MISEST[2 - c.zero_unknown], c.other);
  }
}

// A difference below 1.0E-4 of the product subtracted becomes exactly 0, also in the matrix:
// here the second pivot cancels to 0 and the system, nonsingular in exact arithmetic
// (determinant 1 - 1.00001 = -1e-5), cannot be solved (worked by hand). A difference of one
// part in 1e-3 is kept and solved.
TEST(MissingSystem, NearCancellationGivesAnExactZero) {
  {
    MISCOM mis = system_of({{1, 1}, {1, 1.00001f}}, {1, 2});
    EXPECT_FALSE(numerics::solve_missing_system(mis, 2));
    EXPECT_EQ(mis.MISEST[0], -777.0f) << "a failed solve leaves the estimates to the caller";
  }
  {
    // Reference: the 64-bit solve below of the same 32-bit system (about (999, -1000)). The
    // pivot 1.001 - 1 loses three digits, so 32-bit roundings of 6e-8 grow to about 6e-5:
    // tolerance 1e-4 relative.
    MISCOM mis = system_of({{1, 1}, {1, 1.001f}}, {1, 2});
    ASSERT_TRUE(numerics::solve_missing_system(mis, 2));
    const std::vector<double> x = reference_solution(mis, 2);
    EXPECT_NEAR(mis.MISEST[0], x[0], std::fabs(x[0]) * 1e-4);
    EXPECT_NEAR(mis.MISEST[1], x[1], std::fabs(x[1]) * 1e-4);
    EXPECT_NEAR(x[1], -1000.0, 0.1);
  }
}

// The systems it cannot solve: a zero pivot, a last diagonal element of 0, a single unknown,
// more unknowns than the area holds. Nothing is solved and the estimates stay for ELIMIN to set.
// No unknowns: nothing to solve, success with nothing written.
TEST(MissingSystem, UnsolvableAndEmptySystems) {
  struct Case {
    const char* what;
    std::vector<std::vector<float>> m;
    int n;
    bool solved;
  };
  const Case cases[] = {
      {"two equal rows", {{1, 2, 3}, {1, 2, 3}, {0, 1, 5}}, 3, false},
      {"all zero", {{0, 0}, {0, 0}}, 2, false},
      {"zero pivot at the first step", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 3, false},
      {"last diagonal exactly zero", {{4, 2}, {2, 1}}, 2, false},
      {"a single unknown", {{3}}, 1, false},
      {"more than ten unknowns", {{1}}, 11, false},
      {"no unknowns", {{1}}, 0, true},
      {"negative count", {{1}}, -2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MISCOM mis = system_of(c.m, std::vector<float>(c.m.size(), 1.0f));
    const MISCOM before = mis;
    EXPECT_EQ(numerics::solve_missing_system(mis, c.n), c.solved);
    EXPECT_EQ(std::memcmp(&mis, &before, sizeof mis), 0);
  }
}

// Random 10 x 10 systems (and smaller) against a 64-bit solve: well-conditioned matrices
// (diagonally weighted), so the 32-bit path should agree to a few units in the last place of
// the largest estimate; tolerance 2e-5 of the largest estimate (about 150 roundings of
// 6e-8). The 32-bit path is exercised throughout.
TEST(MissingSystem, RandomSystemsAgreeWithA64BitSolve) {
  std::mt19937 rng(4242);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  for (int trial = 0; trial < 200; ++trial) {
    const int n = 2 + trial % 9;
    SCOPED_TRACE(testing::Message() << "trial " << trial << " order " << n);
    MISCOM mis(4);
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) mis.mat(i, j) = u(rng);
      mis.mat(i, i) += (i % 2 ? 3.0f : -3.0f);
      mis.MISRHS[i - 1] = 100.0f * u(rng);
    }
    ASSERT_TRUE(numerics::solve_missing_system(mis, n));
    const std::vector<double> x = reference_solution(mis, n);
    double largest = 0;
    for (double v : x) largest = std::max(largest, std::fabs(v));
    for (int i = 0; i < n; ++i) EXPECT_NEAR(mis.MISEST[i], x[i], 2e-5 * largest) << "unknown " << i + 1;
  }
}

}  // namespace
