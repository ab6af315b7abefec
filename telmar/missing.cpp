// Missing-value treatments: best-fit estimation passes over the core group, core averages, and
// the missing values of the comparison groups.
#include "recordio/recordio.hpp"
#include "telmar/coregroup.hpp"

namespace telmar {

namespace {
constexpr int kMaxUnknowns = 10;  // the size of the missing-value system
}  // namespace

int best_fit(const numerics::EIGCOM& eig, numerics::MISCOM& mis, int nsel, const bool* unknown, const float* dev,
             float* est) {
  const int n = nsel;
  int nunk = 0;
  for (int j = 0; j < n; ++j)
    if (unknown[j]) ++nunk;
  if (nunk == 0) return 0;
  if (nunk > kMaxUnknowns) {
    // More unknowns than the system holds: the system cannot be solved. The solver writes its
    // page without touching the area; every estimate is 10.0, as for any unsolvable system.
    numerics::ELIMIN(mis, nunk);
    for (int l = 0; l < nunk; ++l) est[l] = 10.0f;
    return nunk;
  }
  // The vectors by variate, so that the terms of each cell are formed together.
  std::array<double, kMaxVariates * kMaxVariates> z{};
  for (int i = 0; i < n; ++i)
    for (int e = 0; e < n; ++e) z[static_cast<std::size_t>(i) * kMaxVariates + e] = eig.vec(i + 1, e + 1);
  const auto zrow = [&z](int i) { return &z[static_cast<std::size_t>(i) * kMaxVariates]; };
  std::array<int, kMaxUnknowns> uj{};  // the unknown variates, in increasing order
  int m = 0;
  for (int j = 0; j < n; ++j)
    if (unknown[j]) uj[m++] = j;
  // Subtle: every cell adds its 64-bit terms one by one into a 32-bit sum, in the order of the
  // known variates and then of the vectors. The cells are independent of one another, so they
  // are summed side by side (each in its own order), which gives the same roundings.
  std::array<std::array<double, kMaxVariates>, kMaxUnknowns> term{};
  std::array<float, kMaxUnknowns> sum{};
  for (int i = 0; i < n; ++i) {
    if (unknown[i]) continue;
    // The deviation is 32-bit, each term 64-bit.
    const double diff = static_cast<double>(dev[i]);
    const double* zi = zrow(i);
    for (int r = 0; r < m; ++r) {
      const double* zj = zrow(uj[r]);
      for (int e = 0; e < n; ++e) term[r][e] = zj[e] * zi[e] * diff / eig.EIGVAL[e];
    }
    for (int e = 0; e < n; ++e)
      for (int r = 0; r < m; ++r) sum[r] = static_cast<float>(static_cast<double>(sum[r]) + term[r][e]);
  }
  for (int r = 0; r < m; ++r) mis.MISRHS[r] = sum[r];
  for (int r = 0; r < m; ++r) {
    const double* zj = zrow(uj[r]);
    for (int c = 0; c < m; ++c) {
      const double* zi = zrow(uj[c]);
      for (int e = 0; e < n; ++e) term[c][e] = zj[e] * zi[e] / eig.EIGVAL[e];
    }
    sum.fill(0.0f);
    for (int e = 0; e < n; ++e)
      for (int c = 0; c < m; ++c) sum[c] = static_cast<float>(static_cast<double>(sum[c]) + term[c][e]);
    for (int c = 0; c < m; ++c) mis.mat(r + 1, c + 1) = sum[c];
  }
  if (nunk == 1)
    mis.MISEST[0] = -mis.MISRHS[0] / mis.mat(1, 1);
  else
    numerics::ELIMIN(mis, nunk);
  for (int l = 0; l < nunk; ++l) est[l] = mis.MISEST[l];
  return nunk;
}

bool estimate_specimen(CoreContext& c, int k) {
  recordio::Routine here("ESTIM");
  const int n = c.setup.NSEL;
  const auto& mean = c.cg.MEAN;
  std::array<bool, kMaxVariates> unknown{};
  std::array<float, kMaxVariates> dev{};
  for (int j = 1; j <= n; ++j) {
    unknown[j - 1] = c.tables.mflag(k, j) == kMissingMark;
    // Values put in earlier never count as present: they are estimated again in every pass.
    if (!unknown[j - 1]) dev[j - 1] = c.tables.x(k, j) - mean[j - 1];
  }
  std::array<float, kMaxVariates> est{};
  if (best_fit(c.eig, c.mis, n, unknown.data(), dev.data(), est.data()) == 0) return false;

  bool any = false;
  int l = 0;
  for (int j = 1; j <= n; ++j) {
    if (!unknown[j - 1]) continue;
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
