#include "wentrop/coefficients.hpp"

#include <cmath>

#include "recordio/recordio.hpp"

namespace wentrop {

void LOGCON(SIMCOM& s) {
  recordio::Routine here("LOGCON");
  for (int j = 1; j <= s.NVAR; ++j) {
    float* col = s.column(j);
    for (int i = 0; i < s.N; ++i)
      col[i] = col[i] == s.XMISS ? kTransformedMissing : recordio::log10_checked(col[i]);
  }
  s.XMISS = kTransformedMissing;
}

void STDCON(SIMCOM& s) {
  recordio::Routine here("STDCON");
  for (int j = 1; j <= s.NVAR; ++j) {
    float* col = s.column(j);
    float count = static_cast<float>(s.N);
    float sum = 0.0F;
    float squares = 0.0F;
    for (int i = 0; i < s.N; ++i) {
      if (col[i] == s.XMISS) {
        count = count - 1.0F;
      } else {
        sum = sum + col[i];
        squares = squares + col[i] * col[i];
      }
    }
    float mean = 0.0F;
    float sd = 0.0F;
    if (count > 1.0F) {
      // Subtle: each operation is rounded to 32 bits; the radicand can come out at or just below
      // 0 for a variate whose values are all (nearly) equal, and is then taken as 0.
      const float radicand = (squares - sum * sum / count) / (count - 1.0F);
      sd = radicand > 0.0F ? std::sqrt(radicand) : 0.0F;
      mean = sum / count;
    }
    for (int i = 0; i < s.N; ++i) {
      float& v = col[i];
      if (v == s.XMISS)
        v = kTransformedMissing;
      else if (count == 1.0F || v == mean || sd == 0.0F)
        v = 0.0F;
      else
        v = (v - mean) / sd;
    }
  }
  s.XMISS = kTransformedMissing;
}

namespace {

// The sums of one row over the variates present in both specimens: |d| (absolute) or d squared,
// and the count NV of those variates.
template <bool absolute> void distance_sums(const SIMCOM& s, int i, std::span<float> d, std::array<int, kMaxSpecimens>& nv) {
  const int n = s.N;
  const float miss = s.XMISS;
  for (int j = 0; j < n; ++j) {
    d[j] = 0.0F;
    nv[j] = s.NVAR;
  }
  // Variates outside, specimens inside: each D(J) still receives its terms in variate order,
  // so every rounded sum is the same as with the specimens outside.
  for (int k = 1; k <= s.NVAR; ++k) {
    const float* col = s.column(k);
    const float xi = col[i - 1];
    if (xi == miss) {
      for (int j = 0; j < n; ++j) nv[j] -= 1;
      continue;
    }
    for (int j = 0; j < n; ++j) {
      const float xj = col[j];
      const bool skip = xj == miss;
      const float diff = std::fabs(xi - xj);
      const float term = absolute ? diff : diff * diff;
      // Subtle: a skipped variate adds +0.0, which leaves the sum unchanged to the bit (it
      // starts at +0.0 and its terms are never negative), so the loop runs without branches.
      d[j] = d[j] + (skip ? 0.0F : term);
      nv[j] -= skip ? 1 : 0;
    }
  }
}

// Coefficients 1 to 5.
void distance_row(const SIMCOM& s, Coefficient c, int i, std::span<float> d) {
  const int n = s.N;
  std::array<int, kMaxSpecimens> nv;
  if (c == Coefficient::MeanCharacterDifference)
    distance_sums<true>(s, i, d, nv);
  else
    distance_sums<false>(s, i, d, nv);
  const bool mean = c == Coefficient::MeanCharacterDifference || c == Coefficient::MeanEuclideanDistance ||
                    c == Coefficient::SquaredMeanEuclideanDistance;
  const bool root = c == Coefficient::MeanEuclideanDistance || c == Coefficient::EuclideanDistance;
  for (int j = 0; j < n; ++j) {
    float v = d[j];
    if (mean) v = nv[j] == 0 ? 0.0F : v / static_cast<float>(nv[j]);  // no variate in common: 0.0
    if (root) v = std::sqrt(v);
    d[j] = v;
  }
  d[i - 1] = 0.0F;  // the diagonal of a distance matrix is 0
}

// `CTHETA`: coefficients 6 and 7, SXY / sqrt(SXX * SYY) over the variates present in both.
void similarity_row(const SIMCOM& s, int i, std::span<float> d) {
  const int n = s.N;
  std::array<float, kMaxSpecimens> sxx, syy, sxy;
  const float miss = s.XMISS;
  for (int j = 0; j < n; ++j) sxx[j] = syy[j] = sxy[j] = 0.0F;
  for (int k = 1; k <= s.NVAR; ++k) {
    const float* col = s.column(k);
    const float xi = col[i - 1];
    if (xi == miss) continue;
    const float xx = xi * xi;
    for (int j = 0; j < n; ++j) {
      const float xj = col[j];
      const bool skip = xj == miss;
      // Subtle: a skipped variate adds +0.0, which leaves a sum unchanged to the bit (a sum
      // that starts at +0.0 never becomes -0.0), so the loop runs without branches.
      const float yy = xj * xj;
      const float xy = xi * xj;
      sxx[j] = sxx[j] + (skip ? 0.0F : xx);
      syy[j] = syy[j] + (skip ? 0.0F : yy);
      sxy[j] = sxy[j] + (skip ? 0.0F : xy);
    }
  }
  for (int j = 0; j < n; ++j) {
    const float product = sxx[j] * syy[j];
    const float cosine = sxy[j] / std::sqrt(product);
    // A specimen whose present values are all 0.0 (or all at the means, after standardization)
    // has no direction: its cosine is taken as 0.0.
    d[j] = product > 0.0F ? cosine : 0.0F;
  }
}

}  // namespace

void coefficient_row(const SIMCOM& s, Coefficient c, int i, std::span<float> d) {
  if (info(c).distance)
    distance_row(s, c, i, d);
  else
    similarity_row(s, i, d);
}

}  // namespace wentrop
