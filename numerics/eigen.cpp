// Characteristic values and vectors of a core group's variance-covariance matrix: Householder
// reduction to tridiagonal form (TRED2), then the implicit QL iteration with shifts (TQL2).
// All work is 64-bit; the input matrix is 32-bit and only its lower triangle is read.
#include <cmath>
#include <utility>

#include "numerics/eigen.hpp"

namespace numerics {

namespace {

// The relative precision against which TQL2 tests an off-diagonal element for negligibility.
constexpr double MACHEP = 0x1p-45;  // 2**-45 = 2.842170943040401E-14

// 1-based views of the work area: D = EIGVAL, E = OFFDIA, Z = EIGVEC.
struct Views {
  EIGCOM& eig;
  double& D(int i) { return eig.EIGVAL[i - 1]; }
  double& E(int i) { return eig.OFFDIA[i - 1]; }
  double& Z(int i, int j) { return eig.vec(i, j); }
};

}  // namespace

void TRED2(EIGCOM& eig, int NM, int N, const float* A) {
  // No variate selected: nothing to reduce, and the literal steps would write outside the area.
  if (N < 1) return;
  Views w{eig};
  auto a = [&](int i, int j) { return static_cast<double>(A[(i - 1) + static_cast<long>(NM) * (j - 1)]); };

  // Copy the lower triangle with the diagonal; the upper triangle of Z is work space below.
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= i; ++j) w.Z(i, j) = a(i, j);

  if (N > 1) {
    for (int i = N; i >= 2; --i) {
      const int l = i - 1;
      double h = 0.0;
      double scale = 0.0;
      if (l >= 2)
        for (int k = 1; k <= l; ++k) scale = scale + std::fabs(w.Z(i, k));

      if (l < 2 || scale == 0.0) {
        // Row already tridiagonal (or the last one): nothing to annihilate.
        w.E(i) = w.Z(i, l);
      } else {
        // Rescale the row so that the sum of squares cannot overflow or underflow.
        for (int k = 1; k <= l; ++k) {
          w.Z(i, k) = w.Z(i, k) / scale;
          h = h + w.Z(i, k) * w.Z(i, k);
        }
        double f = w.Z(i, l);
        // Subtle: the sign comes from F's sign bit, so F = -0.0 gives G = +sqrt(H).
        double g = -std::copysign(std::sqrt(h), f);
        w.E(i) = scale * g;
        h = h - f * g;
        w.Z(i, l) = f - g;
        f = 0.0;

        for (int j = 1; j <= l; ++j) {
          w.Z(j, i) = w.Z(i, j) / (scale * h);
          // One running sum over the lower triangle, first along row J, then down column J.
          g = 0.0;
          for (int k = 1; k <= j; ++k) g = g + w.Z(j, k) * w.Z(i, k);
          for (int k = j + 1; k <= l; ++k) g = g + w.Z(k, j) * w.Z(i, k);
          w.E(j) = g / h;
          f = f + w.E(j) * w.Z(i, j);
        }

        const double hh = f / (h + h);
        for (int j = 1; j <= l; ++j) {
          f = w.Z(i, j);
          g = w.E(j) - hh * f;
          w.E(j) = g;
          for (int k = 1; k <= j; ++k) w.Z(j, k) = w.Z(j, k) - f * w.E(k) - g * w.Z(i, k);
        }

        for (int k = 1; k <= l; ++k) w.Z(i, k) = scale * w.Z(i, k);
      }
      w.D(i) = h;
    }
  }

  w.D(1) = 0.0;
  w.E(1) = 0.0;

  // Accumulate the transformations into Z, and move the diagonal into D.
  for (int i = 1; i <= N; ++i) {
    const int l = i - 1;
    if (w.D(i) != 0.0) {
      for (int j = 1; j <= l; ++j) {
        double g = 0.0;
        for (int k = 1; k <= l; ++k) g = g + w.Z(i, k) * w.Z(k, j);
        for (int k = 1; k <= l; ++k) w.Z(k, j) = w.Z(k, j) - g * w.Z(k, i);
      }
    }
    w.D(i) = w.Z(i, i);
    w.Z(i, i) = 1.0;
    for (int j = 1; j <= l; ++j) {
      w.Z(i, j) = 0.0;
      w.Z(j, i) = 0.0;
    }
  }
}

void TQL2(EIGCOM& eig, int N, int& IERR) { ql_iteration(eig, N, IERR, kQlIterationLimit); }

void ql_iteration(EIGCOM& eig, int N, int& IERR, int iteration_limit) {
  IERR = 0;
  // N = 1: the single value is already final. N < 1: no variate selected, nothing to do.
  if (N <= 1) return;
  Views w{eig};

  for (int i = 2; i <= N; ++i) w.E(i - 1) = w.E(i);
  double f = 0.0;
  double b = 0.0;
  w.E(N) = 0.0;

  for (int l = 1; l <= N; ++l) {
    int iterations = 0;
    double h = MACHEP * (std::fabs(w.D(l)) + std::fabs(w.E(l)));
    // Subtle: the negligibility bound only grows over the whole call.
    if (b < h) b = h;

    // The first negligible off-diagonal element from L upward. E(N) = 0 ends the search; the
    // bound at N also keeps a value that is not a number from running past the end.
    int m = l;
    while (m < N && !(std::fabs(w.E(m)) <= b)) ++m;

    if (m != l) {
      do {
        if (iterations == iteration_limit) {
          // No convergence for eigenvalue L: stop here, report L, sort nothing.
          IERR = l;
          return;
        }
        ++iterations;

        // Shift from the leading 2 x 2 block.
        double p = (w.D(l + 1) - w.D(l)) / (2.0 * w.E(l));
        double r = std::sqrt(p * p + 1.0);
        h = w.D(l) - w.E(l) / (p + std::copysign(r, p));
        for (int i = l; i <= N; ++i) w.D(i) = w.D(i) - h;
        f = f + h;

        // QL sweep from M-1 down to L, applying each rotation to the vectors.
        p = w.D(m);
        double c = 1.0;
        double s = 0.0;
        for (int i = m - 1; i >= l; --i) {
          double g = c * w.E(i);
          h = c * p;
          if (std::fabs(p) >= std::fabs(w.E(i))) {
            c = w.E(i) / p;
            r = std::sqrt(c * c + 1.0);
            w.E(i + 1) = s * p * r;
            s = c / r;
            c = 1.0 / r;
          } else {
            c = p / w.E(i);
            r = std::sqrt(c * c + 1.0);
            w.E(i + 1) = s * w.E(i) * r;
            s = 1.0 / r;
            c = c * s;
          }
          p = c * w.D(i) - s * g;
          w.D(i + 1) = h + s * (c * g + s * w.D(i));
          for (int k = 1; k <= N; ++k) {
            h = w.Z(k, i + 1);
            w.Z(k, i + 1) = s * w.Z(k, i) + c * h;
            w.Z(k, i) = c * w.Z(k, i) - s * h;
          }
        }
        w.E(l) = s * p;
        w.D(l) = c * p;
      } while (std::fabs(w.E(l)) > b);
    }
    w.D(l) = w.D(l) + f;
  }

  // Ascending selection sort of the values with their vectors. Subtle: only a strictly smaller
  // value moves, so of equal eigenvalues the first one found keeps its place in front.
  for (int ii = 2; ii <= N; ++ii) {
    const int i = ii - 1;
    int k = i;
    double p = w.D(i);
    for (int j = ii; j <= N; ++j) {
      if (w.D(j) < p) {
        k = j;
        p = w.D(j);
      }
    }
    if (k != i) {
      w.D(k) = w.D(i);
      w.D(i) = p;
      for (int j = 1; j <= N; ++j) std::swap(w.Z(j, i), w.Z(j, k));
    }
  }
}

}  // namespace numerics
