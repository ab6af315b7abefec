// The F distribution both ways: the worked example, the swap for F below 1, the corrections for
// one and two denominator degrees of freedom, the bisection, the values outside the formulas'
// domain, and the approximation measured against the exact upper tail from the regularized
// incomplete beta function computed here. Every call of FTABLE runs its 32-bit path; the
// references are 64-bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <vector>

#include "numerics/numerics.hpp"

namespace {

constexpr float kLargest = 3.4028235E38f;

float forward(int n1, int n2, float f) {
  float p = -1.0f;
  numerics::FTABLE(1, n1, n2, f, p);
  return p;
}

float inverse(int n1, int n2, float p) {
  float f = -1.0f;
  numerics::FTABLE(-1, n1, n2, f, p);
  return f;
}

// ---------------------------------------------------------------------------------------------
// The exact F distribution, in 64 bits
// ---------------------------------------------------------------------------------------------

// Continued fraction of the incomplete beta function (modified Lentz), valid for
// x < (a + 1) / (a + b + 2).
double beta_fraction(double a, double b, double x) {
  const double tiny = 1e-300;
  double c = 1.0, d = 1.0 - (a + b) * x / (a + 1.0);
  if (std::fabs(d) < tiny) d = tiny;
  d = 1.0 / d;
  double h = d;
  for (int m = 1; m < 100000; ++m) {
    const double m2 = 2.0 * m;
    double num = m * (b - m) * x / ((a + m2 - 1.0) * (a + m2));
    d = 1.0 + num * d;
    if (std::fabs(d) < tiny) d = tiny;
    c = 1.0 + num / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0 / d;
    h *= d * c;
    num = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1.0));
    d = 1.0 + num * d;
    if (std::fabs(d) < tiny) d = tiny;
    c = 1.0 + num / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0 / d;
    const double step = d * c;
    h *= step;
    if (std::fabs(step - 1.0) < 1e-16) break;
  }
  return h;
}

// Regularized incomplete beta function I_x(a, b).
double incomplete_beta(double a, double b, double x) {
  if (x <= 0.0) return 0.0;
  if (x >= 1.0) return 1.0;
  const double log_front =
      std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x);
  const double front = std::exp(log_front);
  if (x < (a + 1.0) / (a + b + 2.0)) return front * beta_fraction(a, b, x) / a;
  return 1.0 - front * beta_fraction(b, a, 1.0 - x) / b;
}

// Upper-tail probability of F with (n1, n2) degrees of freedom.
double exact_upper_tail(int n1, int n2, double f) {
  return incomplete_beta(0.5 * n2, 0.5 * n1, n2 / (n2 + n1 * f));
}

// The F whose exact upper tail is p, by bisection on log F.
double exact_critical_value(int n1, int n2, double p) {
  double lo = std::log(1e-12), hi = std::log(1e30);
  for (int i = 0; i < 64; ++i) {
    const double mid = 0.5 * (lo + hi);
    (exact_upper_tail(n1, n2, std::exp(mid)) > p ? lo : hi) = mid;
  }
  return std::exp(0.5 * (lo + hi));
}

// Published table values: the reference is self-checked before it is used.
TEST(FDistributionReference, MatchesPublishedCriticalValues) {
  struct Case {
    int n1, n2;
    double p, f;
  };
  // Critical values of F from standard tables (5% and 1% points), four or five digits.
  const Case cases[] = {{1, 1, 0.05, 161.45}, {1, 10, 0.05, 4.9646}, {5, 10, 0.05, 3.3258},
                        {10, 30, 0.01, 2.9791}, {1, 100000, 0.05, 3.8415}, {2, 2, 0.05, 19.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n1 << "," << c.n2 << " p " << c.p);
    EXPECT_NEAR(exact_critical_value(c.n1, c.n2, c.p), c.f, 1e-4 * c.f);
  }
  // F(2, 2): upper tail 1 / (1 + F) exactly.
  EXPECT_NEAR(exact_upper_tail(2, 2, 3.0), 0.25, 1e-14);
}

// ---------------------------------------------------------------------------------------------
// The formulas, evaluated in 64 bits as an independent reference
// ---------------------------------------------------------------------------------------------

// The forward formula without the exchange, with the fifth-power coefficient given.
double paulson_tail(int n1, int n2, double f, double correction) {
  const double a1 = (2.0 / 9.0) / n1, a2 = (2.0 / 9.0) / n2;
  double z = ((1 - a2) * std::cbrt(f) - (1 - a1)) / std::sqrt(a2 * std::pow(f, 2.0 / 3.0) + a1);
  z += correction * std::pow(z, 5);
  return 0.5 / std::pow(1 + z * (0.196854 + z * (0.1151945 + z * (0.00034365 + z * 0.0195452))), 4);
}

// The normal deviate of the inverse formula.
double deviate(double p) {
  const double t = std::sqrt(std::log(1 / (p * p)));
  return t - (2.30753 + 0.27061 * t) / (1 + 0.99229 * t + 0.04481 * t * t);
}

// The Paulson relation solved for F at the deviate x.
double paulson_inverse(int n1, int n2, double x) {
  const double a1 = (2.0 / 9.0) / n1, a2 = (2.0 / 9.0) / n2, s = x * x;
  const double qa = (2.0 / 9.0) * s / n2 - (1 - a2) * (1 - a2);
  const double qb = 2 * (1 - a1) * (1 - a2);
  const double qc = (2.0 / 9.0) * s / n1 - (1 - a1) * (1 - a1);
  return std::pow((qb + std::sqrt(qb * qb - 4 * qa * qc)) / (-2 * qa), 3);
}

// The bisection that undoes the fifth-power correction: the last midpoint, or the centre of
// the final interval (the wrong reading, to show that the test tells them apart).
double undo_correction(double x0, double c, bool last_midpoint) {
  double lo = 0, hi = x0, x = x0;
  while (hi - lo >= 0.01) {
    x = (lo + hi) / 2;
    const double r = x + c * std::pow(x, 5) - x0;
    if (r == 0) break;
    (r < 0 ? lo : hi) = x;
  }
  return last_midpoint ? x : (x0 < 0.01 ? x0 : (lo + hi) / 2);
}

// ---------------------------------------------------------------------------------------------
// Edge cases
// ---------------------------------------------------------------------------------------------

// The critical deviation of a core group with an infinite sample at 5%. Reference: worked by
// hand through the formulas, F about 3.746 (the exact 5% point is 3.841, t = 1.960), square
// root about 1.935, and about 0.0498 back through the forward way; tolerance half a unit in the
// last digit given. The arguments come back unchanged.
TEST(FTable, WorkedExampleOneAndInfiniteDegrees) {
  int n1 = 1, n2 = 100000;
  float f = 0, p = 0.05f;
  numerics::FTABLE(-1, n1, n2, f, p);
  EXPECT_NEAR(f, 3.746, 0.0005);
  EXPECT_NEAR(std::sqrt(f), 1.935, 0.0005);
  EXPECT_EQ(p, 0.05f);
  EXPECT_EQ(n1, 1);
  EXPECT_EQ(n2, 100000);
  numerics::FTABLE(1, n1, n2, f, p);
  EXPECT_NEAR(p, 0.0498, 0.00005);
  EXPECT_EQ(n1, 1);
  EXPECT_EQ(n2, 100000);
}

// F = 1 exactly is not exchanged: with N1 = N2 the deviate is exactly 0 and P exactly 0.5
// (worked by hand); with N1 != N2 P is the unexchanged formula (64-bit reference, tolerance
// 1e-6 for a dozen 32-bit roundings) and not 1 minus the exchanged one.
TEST(FTable, FOfOneIsNotExchanged) {
  EXPECT_EQ(forward(5, 5, 1.0f), 0.5f);
  EXPECT_EQ(forward(1, 1, 1.0f), 0.5f);
  const float p = forward(3, 7, 1.0f);
  EXPECT_NEAR(p, paulson_tail(3, 7, 1.0, 0.0), 1e-6);
  EXPECT_GT(std::fabs(p - (1 - paulson_tail(7, 3, 1.0, 0.0))), 1e-3);
  int n1 = 3, n2 = 7;
  float f = 1.0f, q = 0;
  numerics::FTABLE(0, n1, n2, f, q);  // MODE 0 is the forward way too
  EXPECT_EQ(q, p);
  EXPECT_EQ(f, 1.0f);
}

// F below 1: the result is 1 minus the upper tail of 1/F with the degrees of freedom
// exchanged, bit for bit; F holds 1/F on return and N1, N2 are restored. The exchanged N2 is
// the one whose fifth-power correction applies.
TEST(FTable, FBelowOneExchangesAndRestores) {
  struct Case {
    int n1, n2;
    float f;
  };
  const Case cases[] = {{3, 7, 0.25f}, {1, 10, 0.5f}, {10, 2, 0.1f}, {36, 100000, 0.999f}, {1, 1, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n1 << "," << c.n2 << " F " << c.f);
    int n1 = c.n1, n2 = c.n2;
    float f = c.f, p = -1;
    numerics::FTABLE(1, n1, n2, f, p);
    EXPECT_EQ(f, 1.0f / c.f);
    EXPECT_EQ(n1, c.n1);
    EXPECT_EQ(n2, c.n2);
    EXPECT_EQ(p, 1.0f - forward(c.n2, c.n1, 1.0f / c.f));
  }
}

// Reference: the forward formula in 64 bits with the coefficient 0.08, 0.01 and none for
// N2 = 1, 2, 3; tolerance 2e-6 (32-bit roundings of the transform and the polynomial). The
// other coefficients are shown to differ by far more, so the wrong one cannot pass.
TEST(FTable, FifthPowerCorrectionsForOneAndTwoDenominatorDegrees) {
  struct Case {
    int n2;
    double correction;
  };
  const Case cases[] = {{1, 0.08}, {2, 0.01}, {3, 0.0}};
  for (const Case& c : cases)
    for (float f : {10.0f, 40.0f, 1000.0f}) {
      SCOPED_TRACE(testing::Message() << "N2 " << c.n2 << " F " << f);
      const float p = forward(3, c.n2, f);
      EXPECT_NEAR(p, paulson_tail(3, c.n2, f, c.correction), 2e-6);
      for (double other : {0.08, 0.01, 0.0}) {
        if (other != c.correction) {
          EXPECT_GT(std::fabs(p - paulson_tail(3, c.n2, f, other)), 1e-4) << "coefficient " << other;
        }
      }
    }
}

// The inverse way for N2 <= 2 takes the last midpoint of the bisection (reference: the same
// bisection and the quadratic in 64 bits, tolerance 1e-5 relative for the 32-bit path through
// the cube), not the centre of the final interval, which is shown to differ by far more. At
// P = 0.5 the deviate is below the width and no midpoint is computed (tolerance 1e-3 there).
// Above two degrees the deviate goes to the quadratic as it is.
TEST(FTable, InverseBisectionKeepsTheLastMidpoint) {
  struct Case {
    int n2;
    double c;
    float p;
  };
  const Case cases[] = {{1, 0.08, 0.05f}, {1, 0.08, 0.1f}, {1, 0.08, 0.01f}, {2, 0.01, 0.05f},
                        {2, 0.01, 0.01f}, {2, 0.01, 0.001f}, {1, 0.08, 0.5f}, {2, 0.01, 0.5f},
                        {3, 0.0, 0.05f}, {10, 0.0, 0.01f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "N2 " << c.n2 << " P " << c.p);
    const double x0 = deviate(c.p);
    const double x = c.c == 0.0 ? x0 : undo_correction(x0, c.c, true);
    const double expected = paulson_inverse(1, c.n2, x);
    const float f = inverse(1, c.n2, c.p);
    // At P = 0.5 the discriminant nearly vanishes and its 32-bit rounding shows in the root.
    EXPECT_NEAR(f, expected, (c.p == 0.5f ? 1e-3 : 1e-5) * expected);
    if (c.c != 0.0 && x0 >= 0.01) {
      const double centre = paulson_inverse(1, c.n2, undo_correction(x0, c.c, false));
      EXPECT_GT(std::fabs(centre - expected), 1e-3 * expected);
    }
  }
}

// Outside the formulas' domain. Forward: no F above 0 or no degrees of freedom gives P = 1
// and leaves F, N1 and N2 as they were. Inverse: P <= 0, no degrees of freedom, or a tail so
// small that P**2 underflows give the largest 32-bit value; P > 1 gives F = 0. Inside the
// domain, a tail that the approximation never reaches (N2 = 1 below about 0.0045, N2 = 3
// below about 0.0005) also gives the largest value, and the forward tail there is above P.
TEST(FTable, ValuesOutsideTheDomain) {
  struct Forward {
    int n1, n2;
    float f;
  };
  const Forward forwards[] = {{3, 7, 0.0f},  {3, 7, -0.0f}, {3, 7, -2.5f}, {0, 7, 0.5f},
                              {3, 0, 2.0f},  {-1, 7, 0.5f}, {3, -4, 0.5f}, {0, 0, 3.0f}};
  for (const Forward& c : forwards) {
    SCOPED_TRACE(testing::Message() << "forward " << c.n1 << "," << c.n2 << " F " << c.f);
    int n1 = c.n1, n2 = c.n2;
    float f = c.f, p = -1;
    numerics::FTABLE(1, n1, n2, f, p);
    EXPECT_EQ(p, 1.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(f), std::bit_cast<std::uint32_t>(c.f));
    EXPECT_EQ(n1, c.n1);
    EXPECT_EQ(n2, c.n2);
  }

  struct Inverse {
    int n1, n2;
    float p, f;
  };
  const Inverse inverses[] = {{1, 10, 0.0f, kLargest},   {1, 10, -0.5f, kLargest}, {1, 10, 1.5f, 0.0f},
                              {0, 10, 0.05f, kLargest},  {1, 0, 0.05f, kLargest},  {1, -3, 0.05f, kLargest},
                              {1, 10, 1e-30f, kLargest}, {1, 1, 0.001f, kLargest}, {1, 3, 0.0001f, kLargest}};
  for (const Inverse& c : inverses) {
    SCOPED_TRACE(testing::Message() << "inverse " << c.n1 << "," << c.n2 << " P " << c.p);
    int n1 = c.n1, n2 = c.n2;
    float f = -1, p = c.p;
    numerics::FTABLE(-1, n1, n2, f, p);
    EXPECT_EQ(f, c.f);
    EXPECT_EQ(p, c.p);
    EXPECT_EQ(n1, c.n1);
    EXPECT_EQ(n2, c.n2);
    if (c.n1 > 0 && c.n2 > 0 && c.p > 0 && c.p <= 1) {
      EXPECT_GT(forward(c.n1, c.n2, kLargest), c.p);
    }
  }

  // P = 1 and P = 0.5 are inside the domain: finite values from the formulas. At 0.5 the
  // discriminant of the quadratic can round below 0 although it is positive in exact
  // arithmetic; the result is the double root ((1 - A1) / (1 - A2))**3 (64-bit reference,
  // tolerance 1e-3 relative for the rounding of the vanishing discriminant's root).
  for (int n1 : {2, 4, 7, 36})
    for (int n2 : {30, 1000, 100000}) {
      SCOPED_TRACE(testing::Message() << "median " << n1 << "," << n2);
      const double ratio = (1 - (2.0 / 9.0) / n1) / (1 - (2.0 / 9.0) / n2);
      EXPECT_NEAR(inverse(n1, n2, 0.5f), ratio * ratio * ratio, 1e-3);
      const float at_one = inverse(n1, n2, 1.0f);
      EXPECT_TRUE(at_one > 0.0f && at_one < kLargest) << at_one;
    }
}

// ---------------------------------------------------------------------------------------------
// The approximation against the exact distribution
// ---------------------------------------------------------------------------------------------

const int kDenominators[] = {1, 2, 3, 5, 10, 30, 100, 1000, 100000};

// Upper tails from 0.999 to 0.0001: steps of 0.005 down to 0.1, then eight per decade.
std::vector<double> tails() {
  std::vector<double> t;
  for (int k = 999; k >= 100; k -= 5) t.push_back(k / 1000.0);
  for (int k = 1; k <= 24; ++k) t.push_back(0.1 * std::pow(10.0, -k / 8.0));
  return t;
}

// The largest absolute error of the approximation observed over N1 = 1..36 and the tails above,
// per denominator degrees of freedom, rounded up in the fourth decimal. The suite prints these
// probabilities, so the bound documents the approximation: it is worst where the normal
// deviate is negative (F below ((1 - A1) / (1 - A2))**3, which includes F just below 1 after
// the exchange of the degrees of freedom), because the tail polynomial is made for positive
// deviates; for N2 = 1 and 2 with many numerator degrees of freedom, elsewhere for N1 = 1
// (observed 0.0218, 0.0095, 0.0076, 0.0126, 0.0170, 0.0209, 0.0224, 0.0239, 0.0239).
double bound(int n2) {
  static const std::map<int, double> bounds = {{1, 0.0218}, {2, 0.0096}, {3, 0.0077},
                                               {5, 0.0126}, {10, 0.0170}, {30, 0.0210},
                                               {100, 0.0224}, {1000, 0.0240}, {100000, 0.0240}};
  return bounds.at(n2);
}

// Reference: the exact upper tail (incomplete beta above, 64 bits) at the 32-bit F nearest to
// the exact critical value of each tail. Tolerance: the observed bound per N2 (see bound()).
// The 32-bit path is the one under test.
TEST(FDistributionApproximation, ForwardWithinTheObservedBoundOfTheExactTail) {
  const std::vector<double> ps = tails();
  for (int n2 : kDenominators) {
    for (int n1 = 1; n1 <= 36; ++n1)
      for (double p : ps) {
        const float f = static_cast<float>(exact_critical_value(n1, n2, p));
        const double exact = exact_upper_tail(n1, n2, f);
        const double err = std::fabs(forward(n1, n2, f) - exact);
        EXPECT_LE(err, bound(n2)) << "N1 " << n1 << " N2 " << n2 << " F " << f << " exact " << exact;
      }
  }
}

// The inverse way fed back through the forward way returns the tail within the same bound, for
// the tails up to 0.5 that the inverse formula is made for (above 0.5 its normal deviate is
// negative and the quadratic answers for the other tail). Where no finite F reaches the tail
// (the approximation's upper tail never falls that low, as for N2 = 1 below about 0.0045), the
// result is the largest 32-bit value and the forward tail there is still above P.
TEST(FDistributionApproximation, InverseRoundTripsThroughTheForwardWay) {
  std::vector<double> ps;
  for (double p : tails())
    if (p <= 0.5) ps.push_back(p);
  for (int n2 : kDenominators) {
    for (int n1 = 1; n1 <= 36; ++n1)
      for (double p : ps) {
        SCOPED_TRACE(testing::Message() << "N1 " << n1 << " N2 " << n2 << " P " << p);
        const float target = static_cast<float>(p);
        const float f = inverse(n1, n2, target);
        ASSERT_TRUE(f >= 0.0f && f <= kLargest) << f;
        if (f == kLargest) {
          EXPECT_GT(forward(n1, n2, kLargest), target);
          continue;
        }
        const double err = std::fabs(forward(n1, n2, f) - target);
        EXPECT_LE(err, bound(n2)) << "F " << f;
      }
  }
}

}  // namespace
