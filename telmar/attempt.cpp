// The attempt at core-group formation: sums over the members used, covariance matrix, means,
// characteristic variances and vectors, coordinates, distances, probabilities and flags.
#include <cmath>

#include "recordio/recordio.hpp"
#include "telmar/coregroup.hpp"

namespace telmar {

SpecimenTables::SpecimenTables(int lim)
    : limit(lim),
      IDENT(static_cast<std::size_t>(lim), std::string(8, ' ')),
      ISTAT(static_cast<std::size_t>(lim), 0),
      X(static_cast<std::size_t>(lim) * kMaxVariates, 0.0f),
      MFLAG(static_cast<std::size_t>(lim) * kMaxVariates, ' ') {}

CoreGroup::CoreGroup(int limit)
    : SC(static_cast<std::size_t>(limit) * kMaxVariates, 0.0f),
      D2(static_cast<std::size_t>(limit), 0.0f),
      PROB(static_cast<std::size_t>(limit), 0.0f),
      STXT(static_cast<std::size_t>(limit), std::string(4, ' ')) {}

namespace {
std::size_t cell(int i, int j) { return static_cast<std::size_t>(j - 1) * kMaxVariates + (i - 1); }
}  // namespace

bool form_sums(CoreContext& c) {
  recordio::Routine here("SUMS");
  CoreGroup& cg = c.cg;
  const int n = c.setup.NSEL;
  cg.SXY.fill(0.0f);
  cg.SX.fill(0.0f);
  cg.SY.fill(0.0f);
  cg.NIJ.fill(0.0f);
  cg.NMISS = 0;
  cg.RNS = 0.0f;
  cg.NCORE = c.groups.NGRP > 0 ? c.groups.IFIRST[1] - 1 : c.tables.NTOT;
  // The pair counts are sums of 1.0 in 32 bits, exact for any number of members a table holds:
  // they are counted as integers (the complete members once for every pair) and stored at the
  // end, the same values.
  int complete = 0;
  std::array<int, kMaxVariates * kMaxVariates> pairs{};
  for (int k = 1; k <= cg.NCORE; ++k) {
    cg.STXT[k - 1] = "    ";
    const int st = c.tables.ISTAT[k - 1];
    if (st == kExcluded) {
      cg.STXT[k - 1] = "EXCL";
      continue;
    }
    if (st == kHasMissing || st == kReplaced) ++cg.NMISS;
    cg.RNS = cg.RNS + 1.0f;
    // Only the complete pairs count: gather the present values once.
    std::array<int, kMaxVariates> at{};
    std::array<float, kMaxVariates> val{};
    int m = 0;
    for (int i = 1; i <= n; ++i)
      if (c.tables.x(k, i) != 0.0f) {
        at[m] = i - 1;
        val[m++] = c.tables.x(k, i);
      }
    // The sums of products and the pair counts are symmetric (xi * xj is xj * xi, bit for
    // bit) and SY of a pair is SX of the pair the other way round: only SX is summed over every
    // pair, SXY and the pair counts over the pairs i <= j, and the rest is copied below. Every cell still
    // adds its terms one by one in member order.
    if (m == n) {
      // A complete record: every pair counts (the same sums, without the gather).
      ++complete;
      for (int j = 0; j < n; ++j) {
        const float xj = val[j];
        const std::size_t base = static_cast<std::size_t>(j) * kMaxVariates;
        for (int i = 0; i <= j; ++i) cg.SXY[base + i] = cg.SXY[base + i] + val[i] * xj;
        for (int i = 0; i < n; ++i) cg.SX[base + i] = cg.SX[base + i] + val[i];
      }
      continue;
    }
    for (int b = 0; b < m; ++b) {
      const float xj = val[b];
      const std::size_t base = static_cast<std::size_t>(at[b]) * kMaxVariates;
      for (int a = 0; a < m; ++a) {
        // Subtle: every partial sum is a 32-bit store.
        const std::size_t ij = base + static_cast<std::size_t>(at[a]);
        if (a <= b) {
          cg.SXY[ij] = cg.SXY[ij] + val[a] * xj;
          ++pairs[ij];
        }
        cg.SX[ij] = cg.SX[ij] + val[a];
      }
    }
  }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const std::size_t ij = static_cast<std::size_t>(j) * kMaxVariates + static_cast<std::size_t>(i);
      const std::size_t ji = static_cast<std::size_t>(i) * kMaxVariates + static_cast<std::size_t>(j);
      if (i > j) cg.SXY[ij] = cg.SXY[ji];
      cg.NIJ[ij] = static_cast<float>(complete + pairs[i <= j ? ij : ji]);
      cg.SY[ij] = cg.SX[ji];
    }
  if (n == 0 || cg.RNS < 2.0f) return false;
  if (c.setup.hotelling && cg.RNS <= static_cast<float>(n)) return false;
  for (int i = 1; i <= n; ++i)
    if (cg.NIJ[cell(i, i)] == 0.0f) return false;
  return true;
}

void form_covariance(CoreContext& c) {
  recordio::Routine here("COVAR");
  CoreGroup& cg = c.cg;
  const int n = c.setup.NSEL;
  cg.NDF = static_cast<std::int32_t>(cg.RNS - 1.0f);
  if (!c.setup.hotelling) cg.NDF = 100000;
  // The two-sided Student t value for probability ELIM: the square root of F(1, NDF).
  std::int32_t one = 1, ndf = cg.NDF;
  float p = c.setup.ELIM;
  numerics::FTABLE(-1, one, ndf, cg.DCRIT, p);
  cg.DCRIT = recordio::sqrt_checked(cg.DCRIT);

  if (cg.NMISS == 0) {
    if (c.flavour.no_missing == NoMissingRule::MissBecomesZero)
      cg.MISS = 0;
    else if (cg.MISS == 4)
      cg.MISS = 3;
  }
  const float divisor = cg.RNS - 1.0f;
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) {
      const std::size_t ij = cell(i, j);
      // A pair of variates never present together has no covariance.
      if (cg.NIJ[ij] == 0.0f) {
        cg.COV[ij] = 0.0f;
        continue;
      }
      const float t = cg.SX[ij] * cg.SY[ij] / cg.NIJ[ij];
      cg.COV[ij] = (cg.SXY[ij] - t) / divisor;
    }
  for (int i = 1; i <= n; ++i) {
    cg.MEAN[i - 1] = cg.SX[cell(i, i)] / cg.NIJ[cell(i, i)];
    // Subtle: the 32-bit sums of a (nearly) constant variate can leave its variance a hair
    // below zero; that is no spread at all, not a square root of a negative number.
    const float var = cg.cov(i, i);
    cg.SD[i - 1] = var > 0.0f ? recordio::sqrt_checked(var) : 0.0f;
  }
}

CoordinateBasis::CoordinateBasis(numerics::EIGCOM& eig, int nsel) : n(nsel) {
  for (int e = 0; e < n; ++e)
    if (eig.EIGVAL[e] <= 0.0) eig.EIGVAL[e] = kVarianceFloor;
  for (int e = 0; e < n; ++e) root[e] = recordio::sqrt_checked(eig.EIGVAL[e]);
  // The vectors by variate, so that the coordinates on every vector grow together; each
  // coordinate still adds its terms in variate order.
  for (int e = 1; e <= n; ++e)
    for (int i = 1; i <= n; ++i) zt[static_cast<std::size_t>(i - 1) * kMaxVariates + (e - 1)] = eig.vec(i, e);
}

float CoordinateBasis::coordinates(const float* dev, float* out) const {
  std::array<float, kMaxVariates> sc{};
  for (int i = 0; i < n; ++i) {
    // Subtle: the deviation is 32-bit, each term 64-bit, the sum a 32-bit store.
    const double diff = static_cast<double>(dev[i]);
    const double* z = &zt[static_cast<std::size_t>(i) * kMaxVariates];
    for (int e = 0; e < n; ++e) sc[e] = static_cast<float>(static_cast<double>(sc[e]) + diff * z[e]);
  }
  float d2 = 0.0f;
  for (int e = 0; e < n; ++e) {
    const float v = static_cast<float>(static_cast<double>(sc[e]) / root[e]);
    out[e] = v;
    d2 = d2 + v * v;
  }
  return d2;
}

void form_coordinates(CoreContext& c) {
  recordio::Routine here("COORDS");
  CoreGroup& cg = c.cg;
  const int n = c.setup.NSEL;
  const CoordinateBasis basis(c.eig, n);
  std::array<float, kMaxVariates> dev{};
  for (int k = 1; k <= c.tables.NTOT; ++k) {
    for (int i = 1; i <= n; ++i) dev[i - 1] = c.tables.x(k, i) - cg.MEAN[i - 1];
    cg.D2[k - 1] = basis.coordinates(dev.data(), &cg.SC[static_cast<std::size_t>(k - 1) * kMaxVariates]);
  }
}

float percent_probability(std::int32_t ndf, std::int32_t ndf2, int nsel, float d2) {
  // The product NSEL*NDF is a 32-bit integer before it divides.
  const std::int32_t denom = nsel * ndf;
  float fstat = static_cast<float>(ndf2) * d2 / static_cast<float>(denom);
  std::int32_t n1 = nsel, n2 = ndf2;
  float pstat = 0.0f;
  numerics::FTABLE(1, n1, n2, fstat, pstat);
  return 100.0f * pstat;
}

float percent_probability(const CoreGroup& cg, int nsel, float d2) { return percent_probability(cg.NDF, cg.NDF2, nsel, d2); }

void flag_members(CoreContext& c) {
  recordio::Routine here("FLAGS");
  CoreGroup& cg = c.cg;
  const int n = c.setup.NSEL;
  cg.NELIM = 0;
  cg.NDF2 = cg.NDF - n + 1;
  if (!c.setup.hotelling) cg.NDF2 = 100000;
  for (int k = 1; k <= cg.NCORE; ++k) {
    cg.PROB[k - 1] = percent_probability(cg, n, cg.D2[k - 1]);
    std::int32_t& st = c.tables.ISTAT[k - 1];
    if (cg.PROB[k - 1] <= c.setup.PCTEL && (st == kComplete || st == kReplaced || st == kHasMissing)) {
      st = kExcluded;
      ++cg.NELIM;
    }
  }
}

bool variance_below_floor(const CoreContext& c) {
  for (int i = 0; i < c.setup.NSEL; ++i)
    if (c.eig.EIGVAL[i] < kVarianceFloor) return true;
  return false;
}

AttemptsEnd run_attempts(CoreContext& c) {
  recordio::Routine here("ATTEMP");
  CoreGroup& cg = c.cg;
  for (;;) {
    ++cg.NATT;
    for (;;) {
      if (!form_sums(c)) {
        write_termination(c.flavour.resume_channel,
                          "CORE GROUP TOO SMALL FOR THE SELECTED VARIATES.   COMPUTATION TERMINATED.");
        return AttemptsEnd::TooSmall;
      }
      form_covariance(c);
      const bool quiet = cg.MISS == 4 && cg.ITER < 4;  // MISS 4 prints no matrices before its fourth pass
      if (c.setup.print_cov && !quiet) write_covariance_page(c);
      numerics::TRED2(c.eig, kMaxVariates, c.setup.NSEL, cg.COV.data());
      std::int32_t ierr = 0;
      numerics::TQL2(c.eig, c.setup.NSEL, ierr);  // a failed TQL2 goes on with what EIGCOM holds
      if (!quiet) write_characteristic_page(c);

      if (cg.ITER != 4 && (cg.MISS == 3 || cg.MISS == 4) && cg.NMISS != 0 && !variance_below_floor(c)) {
        estimation_pass(c);
        ++cg.ITER;
        continue;  // sums again, without a new attempt number
      }
      if (c.flavour.averages_whenever_no_pass || (cg.ITER != 4 && cg.MISS != 0))
        core_averages(c, 1, cg.NCORE);
      break;
    }
    if (c.groups.NGRP > 0) comparison_missing(c);
    form_coordinates(c);
    flag_members(c);
    write_core_pages(c);
    if (!(c.setup.eliminate && cg.NELIM > 0)) break;
  }
  return AttemptsEnd::Done;
}

}  // namespace telmar
