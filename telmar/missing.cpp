// Missing-value treatments: best-fit estimation passes over the core group, core averages, and
// the missing values of the comparison groups.
#include <algorithm>
#include <cstring>
#include <vector>

#include "recordio/recordio.hpp"
#include "telmar/coregroup.hpp"

namespace telmar {

namespace {

// The unknown variates of a case, in increasing order; returns NUNK (all of them counted, also
// beyond the size of the system).
int unknown_variates(const bool* unknown, int n, std::array<int, kMaxUnknowns>& uj) {
  int nunk = 0;
  for (int j = 0; j < n; ++j)
    if (unknown[j]) {
      if (nunk < kMaxUnknowns) uj[static_cast<std::size_t>(nunk)] = j;
      ++nunk;
    }
  return nunk;
}

// Right-hand-side cells summed side by side, one per lane.
constexpr int kLanes = 8;
typedef double Pair __attribute__((vector_size(16)));
typedef float PairOf32 __attribute__((vector_size(8)));
typedef long long Mask __attribute__((vector_size(16)));

struct Chain {
  int fc;     // the case
  int r;      // its unknown
  int steps;  // terms: known variates x vectors
};

}  // namespace

FitBasis::FitBasis(const numerics::EIGCOM& eig, int nsel) : n_(nsel) {
  for (int i = 0; i < n_; ++i)
    for (int e = 0; e < n_; ++e) z_[static_cast<std::size_t>(i) * kMaxVariates + e] = eig.vec(i + 1, e + 1);
  for (int e = 0; e < n_; ++e) eigval_[static_cast<std::size_t>(e)] = eig.EIGVAL[e];
}

float FitBasis::cell(int a, int b) {
  const std::size_t at = static_cast<std::size_t>(a) * kMaxVariates + static_cast<std::size_t>(b);
  if (!formed_[at]) {
    // Subtle: each term is 64-bit, the sum a 32-bit store after every term. The product of the
    // two vector elements is the same in either order, so the cell serves (a, b) and (b, a).
    const double* za = row(a);
    const double* zb = row(b);
    float sum = 0.0f;
    for (int e = 0; e < n_; ++e) sum = static_cast<float>(static_cast<double>(sum) + za[e] * zb[e] / eigval_[e]);
    const std::size_t mirror = static_cast<std::size_t>(b) * kMaxVariates + static_cast<std::size_t>(a);
    cell_[at] = cell_[mirror] = sum;
    formed_[at] = formed_[mirror] = true;
  }
  return cell_[at];
}

void form_fit_sums(const FitBasis& b, std::span<FitCase> cases) {
  const int n = b.nsel();
  std::vector<Chain> chains;
  std::vector<std::array<int, kMaxUnknowns>> uj(cases.size());
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const int nunk = unknown_variates(cases[k].unknown.data(), n, uj[k]);
    if (nunk == 0 || nunk > kMaxUnknowns) continue;
    for (int r = 0; r < nunk; ++r) chains.push_back({static_cast<int>(k), r, (n - nunk) * n});
  }
  // Chains of equal length share their lanes best.
  std::stable_sort(chains.begin(), chains.end(), [](const Chain& x, const Chain& y) { return x.steps > y.steps; });
  // A group of chains goes through its known variates together, two lanes to a vector: the
  // terms of one step are formed side by side and each is added into its own 32-bit sum (held in
  // 64 bits, rounded to 32 bits after every term). A lane whose chain is shorter adds -0.0 once
  // it is done, which leaves every 32-bit sum as it is (a sum of +0.0 or -0.0 included).
  const Pair kNegativeZero = {-0.0, -0.0};
  for (std::size_t g = 0; g < chains.size(); g += kLanes) {
    const std::size_t lanes = std::min<std::size_t>(kLanes, chains.size() - g);
    std::array<double, kMaxVariates * kLanes> zj{};  // lane by lane within each vector
    std::array<std::array<const double*, kMaxVariates>, kLanes> zi;
    std::array<std::array<double, kMaxVariates>, kLanes> diff{};
    std::array<int, kLanes> len{};
    for (std::size_t l = 0; l < kLanes; ++l) {
      zi[l].fill(b.row(0));
      if (l >= lanes) continue;
      const Chain& ch = chains[g + l];
      const FitCase& fc = cases[static_cast<std::size_t>(ch.fc)];
      const double* z = b.row(uj[static_cast<std::size_t>(ch.fc)][static_cast<std::size_t>(ch.r)]);
      for (int e = 0; e < n; ++e) zj[static_cast<std::size_t>(e) * kLanes + l] = z[e];
      for (int i = 0; i < n; ++i) {
        if (fc.unknown[static_cast<std::size_t>(i)]) continue;
        zi[l][static_cast<std::size_t>(len[l])] = b.row(i);
        // The deviation is 32-bit, each term 64-bit.
        diff[l][static_cast<std::size_t>(len[l])] = static_cast<double>(fc.dev[static_cast<std::size_t>(i)]);
        ++len[l];
      }
    }
    const int most = *std::max_element(len.begin(), len.end());
    const int least = *std::min_element(len.begin(), len.end());
    Pair sum[kLanes / 2] = {};
    for (int ii = 0; ii < most; ++ii) {
      Pair d[kLanes / 2];
      Mask done[kLanes / 2];
      const double* row[kLanes];
      for (std::size_t l = 0; l < kLanes; ++l) row[l] = zi[l][static_cast<std::size_t>(ii)];
      for (std::size_t p = 0; p < kLanes / 2; ++p) {
        d[p] = Pair{diff[2 * p][static_cast<std::size_t>(ii)], diff[2 * p + 1][static_cast<std::size_t>(ii)]};
        done[p] = Mask{ii < len[2 * p] ? 0 : -1, ii < len[2 * p + 1] ? 0 : -1};
      }
      const bool all = ii < least;
      for (int e = 0; e < n; ++e) {
        const double v = b.variance(e);
        const Pair var = {v, v};
        for (std::size_t p = 0; p < kLanes / 2; ++p) {
          Pair zjp;
          std::memcpy(&zjp, &zj[static_cast<std::size_t>(e) * kLanes + 2 * p], sizeof zjp);
          const Pair zip = {row[2 * p][e], row[2 * p + 1][e]};
          Pair t = zjp * zip * d[p] / var;
          if (!all) t = done[p] ? kNegativeZero : t;
          sum[p] = __builtin_convertvector(__builtin_convertvector(sum[p] + t, PairOf32), Pair);
        }
      }
    }
    for (std::size_t l = 0; l < lanes; ++l) {
      const Chain& ch = chains[g + l];
      cases[static_cast<std::size_t>(ch.fc)].rhs[static_cast<std::size_t>(ch.r)] = static_cast<float>(sum[l / 2][l % 2]);
    }
  }
}

int solve_fit(FitBasis& b, numerics::MISCOM& mis, const FitCase& fc, float* est) {
  std::array<int, kMaxUnknowns> uj{};
  const int nunk = unknown_variates(fc.unknown.data(), b.nsel(), uj);
  if (nunk == 0) return 0;
  if (nunk > kMaxUnknowns) {
    // More unknowns than the system holds: the system cannot be solved. The solver writes its
    // page without touching the area; every estimate is 10.0, as for any unsolvable system.
    numerics::ELIMIN(mis, nunk);
    for (int l = 0; l < nunk; ++l) est[l] = 10.0f;
    return nunk;
  }
  for (int r = 0; r < nunk; ++r) mis.MISRHS[r] = fc.rhs[static_cast<std::size_t>(r)];
  for (int r = 0; r < nunk; ++r)
    for (int c = 0; c < nunk; ++c)
      mis.mat(r + 1, c + 1) = b.cell(uj[static_cast<std::size_t>(r)], uj[static_cast<std::size_t>(c)]);
  if (nunk == 1)
    mis.MISEST[0] = -mis.MISRHS[0] / mis.mat(1, 1);
  else
    numerics::ELIMIN(mis, nunk);
  for (int l = 0; l < nunk; ++l) est[l] = mis.MISEST[l];
  return nunk;
}

namespace {

// The case of specimen K: its "M" values unknown, the deviations of the others.
FitCase specimen_case(const CoreContext& c, int k) {
  FitCase fc;
  for (int j = 1; j <= c.setup.NSEL; ++j) {
    const std::size_t at = static_cast<std::size_t>(j - 1);
    fc.unknown[at] = c.tables.mflag(k, j) == kMissingMark;
    // Values put in earlier never count as present: they are estimated again in every pass.
    if (!fc.unknown[at]) fc.dev[at] = c.tables.x(k, j) - c.cg.MEAN[at];
  }
  return fc;
}

// The estimates of specimen K put in; true when one of them is non-zero.
bool put_in(CoreContext& c, int k, const FitCase& fc, const float* est) {
  bool any = false;
  int l = 0;
  for (int j = 1; j <= c.setup.NSEL; ++j) {
    if (!fc.unknown[static_cast<std::size_t>(j - 1)]) continue;
    const float e = est[l++];
    // An estimate of exactly 0 leaves the value at 0.
    if (e != 0.0f) {
      c.tables.x(k, j) = e + c.cg.MEAN[static_cast<std::size_t>(j - 1)];
      any = true;
    }
  }
  return any;
}

}  // namespace

std::vector<bool> estimate_specimens(CoreContext& c, std::span<const int> ks) {
  recordio::Routine here("ESTIM");
  FitBasis b(c.eig, c.setup.NSEL);
  std::vector<FitCase> cases;
  cases.reserve(ks.size());
  for (const int k : ks) cases.push_back(specimen_case(c, k));
  form_fit_sums(b, cases);
  // Solved in the order of the specimens, so that a failure page falls where it did.
  std::vector<bool> any(ks.size(), false);
  std::array<float, kMaxVariates> est{};
  for (std::size_t i = 0; i < ks.size(); ++i)
    if (solve_fit(b, c.mis, cases[i], est.data()) != 0) any[i] = put_in(c, ks[i], cases[i], est.data());
  return any;
}

bool estimate_specimen(CoreContext& c, int k) { return estimate_specimens(c, std::span<const int>(&k, 1))[0]; }

void estimation_pass(CoreContext& c) {
  recordio::Routine here("ESTPAS");
  // Each member's estimates depend only on its own values and the core: all of them are formed
  // against the same basis, side by side.
  std::vector<int> ks;
  for (int k = 1; k <= c.cg.NCORE; ++k) {
    const std::int32_t st = c.tables.ISTAT[k - 1];
    if (st == kHasMissing || st == kReplaced) ks.push_back(k);
  }
  const std::vector<bool> any = estimate_specimens(c, ks);
  for (std::size_t i = 0; i < ks.size(); ++i)
    if (any[i]) c.tables.ISTAT[static_cast<std::size_t>(ks[i] - 1)] = kReplaced;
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
      std::vector<int> ks;
      for (int k = kfirst; k <= klast; ++k) ks.push_back(k);
      estimate_specimens(c, ks);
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
