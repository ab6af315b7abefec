// Gaussian elimination with complete pivoting for a specimen's missing-value system, in 32-bit
// reals with every partial result rounded to 32 bits as it is stored.
#include <cmath>
#include <utility>

#include "numerics/missing_system.hpp"

namespace numerics {

namespace {

// A difference smaller than this fraction of the product subtracted is taken as exact
// cancellation and stored as 0.
constexpr float kCancellation = 1.0E-4f;

// Augmented matrix [MISMAT | MISRHS], the right-hand side in column N+1, with 1-based access.
struct Work {
  float cells[kMaxUnknowns * (kMaxUnknowns + 1)];
  float& operator()(int i, int j) { return cells[(i - 1) + kMaxUnknowns * (j - 1)]; }
};

}  // namespace

bool solve_missing_system(MISCOM& mis, int N) {
  if (N < 1) return true;
  if (N > kMaxUnknowns) return false;

  Work w;
  int indx[kMaxUnknowns];  // indx[J-1] = the unknown now in column J
  float y[kMaxUnknowns];   // the solution in permuted order

  for (int i = 1; i <= N; ++i) {
    w(i, N + 1) = mis.MISRHS[i - 1];
    for (int j = 1; j <= N; ++j) w(i, j) = mis.mat(i, j);
    indx[i - 1] = i;
  }

  for (int k = 1;;) {
    // Subtle: the pivot moves only on a strictly larger magnitude, so on ties the diagonal
    // element wins, then the first position scanning rows outer, columns inner.
    int ip = k;
    int jp = k;
    float big = std::fabs(w(k, k));
    for (int i = k; i <= N; ++i) {
      for (int j = k; j <= N; ++j) {
        if (std::fabs(w(i, j)) > big) {
          big = std::fabs(w(i, j));
          ip = i;
          jp = j;
        }
      }
    }
    if (ip > k) {
      for (int j = k; j <= N + 1; ++j) std::swap(w(k, j), w(ip, j));
    }
    if (jp > k) {
      std::swap(indx[k - 1], indx[jp - 1]);
      for (int i = 1; i <= N; ++i) std::swap(w(i, k), w(i, jp));
    }
    if (w(k, k) == 0.0f) return false;

    // Normalize the pivot row column by column, eliminating each column right after its
    // division; the pivot itself and the column below it are left as they are.
    for (int j = k + 1; j <= N + 1; ++j) {
      w(k, j) = w(k, j) / w(k, k);
      for (int i = k + 1; i <= N; ++i) {
        const float t = w(i, k) * w(k, j);
        w(i, j) = w(i, j) - t;
        if (std::fabs(w(i, j)) < kCancellation * std::fabs(t)) w(i, j) = 0.0f;
      }
    }

    ++k;
    if (k > N) return false;  // a single unknown: the elimination has passed the last row
    if (k == N) break;
  }

  if (w(N, N) == 0.0f) return false;

  y[N - 1] = w(N, N + 1) / w(N, N);
  for (int k = N - 1; k >= 1; --k) {
    float sum = w(k, N + 1);
    for (int j = k + 1; j <= N; ++j) sum = sum - w(k, j) * y[j - 1];
    y[k - 1] = sum;
  }

  // Back to the unknowns' own order, with the change of sign of the right-hand side.
  for (int j = 1; j <= N; ++j) mis.MISEST[indx[j - 1] - 1] = -y[j - 1];
  return true;
}

}  // namespace numerics
