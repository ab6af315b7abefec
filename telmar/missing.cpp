// Missing-value treatments: best-fit estimation passes over the core group, core averages, and
// the missing values of the comparison groups.
#include "recordio/recordio.hpp"
#include "telmar/coregroup.hpp"

namespace telmar {

namespace {
constexpr int kMaxUnknowns = 10;  // the size of the missing-value system
}  // namespace

bool estimate_specimen(CoreContext& c, int k) {
  recordio::Routine here("ESTIM");
  const int n = c.setup.NSEL;
  const auto& eig = c.eig;
  const auto& mean = c.cg.MEAN;
  numerics::MISCOM& mis = c.mis;

  int nunk = 0;
  for (int j = 1; j <= n; ++j)
    if (c.tables.mflag(k, j) == kMissingMark) ++nunk;
  if (nunk == 0) return false;

  std::array<float, kMaxVariates> est{};
  if (nunk > kMaxUnknowns) {
    // More unknowns than the system holds: the system cannot be solved. The solver writes its
    // page without touching the area; every estimate is 10.0, as for any unsolvable system.
    numerics::ELIMIN(mis, nunk);
    est.fill(10.0f);
  } else {
    int row = 0;
    for (int j = 1; j <= n; ++j) {
      if (c.tables.mflag(k, j) != kMissingMark) continue;
      ++row;
      float& rhs = mis.MISRHS[row - 1];
      rhs = 0.0f;
      int col = 0;
      for (int i = 1; i <= n; ++i) {
        if (c.tables.mflag(k, i) != kMissingMark) {
          // Subtle: the deviation is rounded to 32 bits, each term is 64-bit, the cell 32-bit.
          const float diff = c.tables.x(k, i) - mean[i - 1];
          for (int e = 1; e <= n; ++e)
            rhs = static_cast<float>(static_cast<double>(rhs) +
                                     eig.vec(j, e) * eig.vec(i, e) * static_cast<double>(diff) / eig.EIGVAL[e - 1]);
        } else {
          ++col;
          float& m = mis.mat(row, col);
          m = 0.0f;
          for (int e = 1; e <= n; ++e)
            m = static_cast<float>(static_cast<double>(m) + eig.vec(j, e) * eig.vec(i, e) / eig.EIGVAL[e - 1]);
        }
      }
    }
    if (nunk == 1) {
      mis.MISEST[0] = -mis.MISRHS[0] / mis.mat(1, 1);
    } else {
      numerics::ELIMIN(mis, nunk);
    }
    for (int l = 0; l < nunk; ++l) est[l] = mis.MISEST[l];
  }

  bool any = false;
  int l = 0;
  for (int j = 1; j <= n; ++j) {
    if (c.tables.mflag(k, j) != kMissingMark) continue;
    const float e = est[l++];
    // An estimate of exactly 0 leaves the value at 0.
    if (e != 0.0f) {
      c.tables.x(k, j) = e + mean[j - 1];
      any = true;
    }
  }
  return any;
}

void estimation_pass(CoreContext& c) {
  recordio::Routine here("ESTPAS");
  for (int k = 1; k <= c.cg.NCORE; ++k) {
    std::int32_t& st = c.tables.ISTAT[k - 1];
    if (st != kHasMissing && st != kReplaced) continue;
    if (estimate_specimen(c, k)) st = kReplaced;
  }
}

void core_averages(CoreContext& c, int first, int last) {
  recordio::Routine here("AVERAG");
  for (int k = first; k <= last; ++k)
    for (int j = 1; j <= c.setup.NSEL; ++j) {
      if (c.tables.x(k, j) != 0.0f) continue;
      c.tables.x(k, j) = c.cg.MEAN[j - 1];
      // A flagged member stays out for good: its filled value does not make it a member again.
      if (c.tables.ISTAT[k - 1] != kExcluded) c.tables.ISTAT[k - 1] = kReplaced;
    }
}

void comparison_missing(CoreContext& c) {
  recordio::Routine here("SUBMIS");
  const int n = c.setup.NSEL;
  for (int g = 1; g <= c.groups.NGRP; ++g) {
    const int kfirst = c.groups.IFIRST[g];
    const int klast = c.groups.last(g, c.tables.NTOT);
    if (c.groups.SGMISS[g] == 2) {
      // The best fit divides by the characteristic variances: a variance not above 0 is raised
      // to the floor that the coordinates would give it a moment later.
      for (int e = 0; e < n; ++e)
        if (c.eig.EIGVAL[e] <= 0.0) c.eig.EIGVAL[e] = kVarianceFloor;
      for (int k = kfirst; k <= klast; ++k) estimate_specimen(c, k);
      continue;
    }
    for (int i = 1; i <= n; ++i) {
      float gsum = 0.0f, gcnt = 0.0f;
      for (int k = kfirst; k <= klast; ++k)
        if (c.tables.x(k, i) != 0.0f) {
          gsum = gsum + c.tables.x(k, i);
          gcnt = gcnt + 1.0f;
        }
      const float fill = gcnt > 0.0f ? gsum / gcnt : c.cg.MEAN[i - 1];
      for (int k = kfirst; k <= klast; ++k)
        if (c.tables.x(k, i) == 0.0f) c.tables.x(k, i) = fill;
    }
  }
}

}  // namespace telmar
