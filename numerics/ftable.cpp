// FTABLE: the F distribution both ways in 32-bit reals. Forward, the Paulson cube-root
// transform of F to a standard normal deviate followed by a rational approximation of the
// normal upper tail; inverse, a rational approximation of the normal deviate of P followed by
// the Paulson relation solved for F as a quadratic. One or two denominator degrees of freedom
// get a fifth-power correction of the deviate, which the inverse way undoes by bisection.
//
// Subtle: every constant and every partial result is a 32-bit real; the integer powers are
// products, as a compiler forms them: x**2 = x*x, x**3 = x*x**2, x**4 = x**2*x**2,
// x**5 = x*x**4.
#include <cmath>
#include <limits>
#include <utility>

#include "numerics/numerics.hpp"

namespace numerics {

namespace {

constexpr float kTwoNinths = 0.22222222f;
constexpr float kOneThird = 0.33333334f;
constexpr float kTwoThirds = 0.6666667f;

// Fifth-power corrections of the deviate for one and two denominator degrees of freedom.
constexpr float kCorrection1 = 0.08f;
constexpr float kCorrection2 = 0.01f;

// Normal upper tail: 0.5 / (1 + c1 Z + c2 Z**2 + c3 Z**3 + c4 Z**4)**4.
constexpr float kTailNumerator = 0.5f;
constexpr float kC1 = 0.196854f;
constexpr float kC2 = 0.1151945f;
constexpr float kC3 = 0.00034365f;
constexpr float kC4 = 0.0195452f;

// Normal deviate of an upper tail P, with T = sqrt(ln(1/P**2)).
constexpr float kA0 = 2.30753f;
constexpr float kA1 = 0.27061f;
constexpr float kB1 = 0.99229f;
constexpr float kB2 = 0.04481f;

// The bisection that undoes the fifth-power correction stops below this width.
constexpr float kBisectionWidth = 0.01f;

// The critical value beyond every finite F, for a probability that no F reaches.
constexpr float kLargest = std::numeric_limits<float>::max();  // 3.4028235E38

float square(float x) { return x * x; }
float fifth(float x) {
  const float x2 = x * x;
  return x * (x2 * x2);
}

float upper_tail(int N1, int N2, float F) {
  const float a1 = kTwoNinths / static_cast<float>(N1);
  const float a2 = kTwoNinths / static_cast<float>(N2);
  float z = ((1.0f - a2) * std::pow(F, kOneThird) - (1.0f - a1)) /
            std::sqrt(a2 * std::pow(F, kTwoThirds) + a1);
  if (N2 == 1) z = z + kCorrection1 * fifth(z);
  if (N2 == 2) z = z + kCorrection2 * fifth(z);
  const float q = 1.0f + z * (kC1 + z * (kC2 + z * (kC3 + z * kC4)));
  const float q2 = q * q;
  return kTailNumerator / (q2 * q2);
}

float critical_value(int N1, int N2, float P) {
  const float t = std::sqrt(std::log(1.0f / square(P)));
  float x = t - (kA0 + kA1 * t) / (1.0f + kB1 * t + kB2 * square(t));

  if (N2 <= 2) {
    const float c = N2 < 2 ? kCorrection1 : kCorrection2;
    // Subtle: the result is the last midpoint computed, not the centre of the final interval;
    // a deviate below the width computes no midpoint and stays as it is.
    const float x0 = x;
    float lo = 0.0f;
    float hi = x0;
    while (hi - lo >= kBisectionWidth) {
      x = (lo + hi) / 2.0f;
      const float r = x + c * fifth(x) - x0;
      if (r == 0.0f) break;
      if (r < 0.0f) lo = x;
      if (r > 0.0f) hi = x;
    }
  }

  const float s = square(x);
  const float a1 = kTwoNinths / static_cast<float>(N1);
  const float a2 = kTwoNinths / static_cast<float>(N2);
  const float qa = kTwoNinths * s / static_cast<float>(N2) - square(1.0f - a2);
  const float qb = 2.0f * (1.0f - a1) * (1.0f - a2);
  const float qc = kTwoNinths * s / static_cast<float>(N1) - square(1.0f - a1);
  // A deviate at or beyond the bound (1 - A2) / sqrt(A2) that the cube-root transform reaches
  // as F grows (QA >= 0) has no finite F, and neither has a deviate that is not a number (P so
  // small that P**2 underflows): the critical value is then beyond every F, as for P = 0.
  if (!(qa < 0.0f)) return kLargest;
  // With QA < 0 the discriminant is positive in exact arithmetic; near P = 0.5 (a deviate near
  // 0) it is the difference of two nearly equal products and can round below 0. It is then 0.
  float discriminant = square(qb) - 4.0f * qa * qc;
  if (discriminant < 0.0f) discriminant = 0.0f;
  const float root = (qb + std::sqrt(discriminant)) / (-2.0f * qa);
  const float f = root * square(root);
  return f <= kLargest ? f : kLargest;
}

}  // namespace

void FTABLE(int MODE, int& N1, int& N2, float& F, float& P) {
  if (MODE >= 0) {
    // A specimen at the centroid (F = 0) belongs with certainty; so does any specimen when the
    // degrees of freedom leave nothing to measure against.
    if (F <= 0.0f || N1 <= 0 || N2 <= 0) {
      P = 1.0f;
      return;
    }
    // F below 1: the lower tail of F is the upper tail of 1/F with the degrees of freedom
    // exchanged. F stays 1/F on return; N1 and N2 are restored.
    const bool swapped = F < 1.0f;
    if (swapped) {
      F = 1.0f / F;
      std::swap(N1, N2);
    }
    P = upper_tail(N1, N2, F);
    if (swapped) {
      P = 1.0f - P;
      std::swap(N1, N2);
    }
    return;
  }

  if (P <= 0.0f || N1 <= 0 || N2 <= 0) {
    F = kLargest;
  } else if (P > 1.0f) {
    F = 0.0f;
  } else {
    F = critical_value(N1, N2, P);
  }
}

}  // namespace numerics
