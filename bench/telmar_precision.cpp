// How far TELMAR's 32-bit sums move its results: runs TELMAR's core-group formation on a study
// (its answers file and data, in a fresh temporary folder), then takes the final data table and
// membership and computes the same statistics twice with one independent piece of code: once
// with every sum, covariance, coordinate and probability in 32-bit reals as TELMAR stores them,
// once entirely in 64 bits. It prints how far TELMAR's own percent probabilities and
// characteristic variances lie from the 64-bit ones (and, as a check of the recomputation, from
// the 32-bit one).
//
//   telmar_precision EXAMPLES_DIR ANSWERS_FILE
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "recordio/recordio.hpp"
#include "telmar/telmar.hpp"

namespace fs = std::filesystem;

namespace {

// Characteristic values of a symmetric matrix by cyclic Jacobi rotations, in 64 bits, ascending,
// with their vectors as columns of v (n by n, row-major).
void jacobi(std::vector<double> a, int n, std::vector<double>& val, std::vector<double>& v) {
  // Starting from the identity, v collects each rotation applied to a, which is the function's own
  // copy, so column e of v stays paired with diagonal element e.
  v.assign(static_cast<std::size_t>(n * n), 0.0);
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i * n + i)] = 1.0;
  auto at = [n](std::vector<double>& m, int i, int j) -> double& { return m[static_cast<std::size_t>(i * n + j)]; };
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0;
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) off += at(a, i, j) * at(a, i, j);
    // The sum of squares above the diagonal measures what is left to remove. The limit is
    // absolute, not scaled to the matrix, and the sweep cap ends the loop if the sum never falls
    // below it.
    if (off < 1e-30) break;
    for (int p = 0; p < n; ++p)
      for (int q = p + 1; q < n; ++q) {
        // A zero element needs no rotation, and theta below would divide by it.
        if (at(a, p, q) == 0.0) continue;
        const double theta = (at(a, q, q) - at(a, p, p)) / (2 * at(a, p, q));
        // This is the smaller root of t*t + 2*theta*t - 1 = 0, which keeps the rotation within 45
        // degrees. With both diagonal elements 2 and the off-diagonal 1, theta is 0, t is 1, and
        // the diagonal becomes 1 and 3.
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (int k = 0; k < n; ++k) {
          const double akp = at(a, k, p), akq = at(a, k, q);
          at(a, k, p) = c * akp - s * akq;
          at(a, k, q) = s * akp + c * akq;
        }
        // The row pass must work on the columns just updated: the two passes together form the
        // transposed rotation times a times the rotation, which keeps a symmetric and clears
        // element (p, q).
        for (int k = 0; k < n; ++k) {
          const double apk = at(a, p, k), aqk = at(a, q, k);
          at(a, p, k) = c * apk - s * aqk;
          at(a, q, k) = s * apk + c * aqk;
        }
        for (int k = 0; k < n; ++k) {
          const double vkp = at(v, k, p), vkq = at(v, k, q);
          at(v, k, p) = c * vkp - s * vkq;
          at(v, k, q) = s * vkp + c * vkq;
        }
      }
  }
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
  // Positions are sorted instead of values, so that the same order can then move the vector
  // columns along with their values.
  std::sort(order.begin(), order.end(), [&](int x, int y) { return at(a, x, x) < at(a, y, y); });
  std::vector<double> sorted(static_cast<std::size_t>(n * n));
  val.resize(static_cast<std::size_t>(n));
  for (int e = 0; e < n; ++e) {
    val[static_cast<std::size_t>(e)] = at(a, order[static_cast<std::size_t>(e)], order[static_cast<std::size_t>(e)]);
    for (int i = 0; i < n; ++i) sorted[static_cast<std::size_t>(i * n + e)] = at(v, i, order[static_cast<std::size_t>(e)]);
  }
  v = sorted;
}

// The F distribution's upper tail by the same closed approximation TELMAR uses (cube-root
// transform to a normal deviate, rational tail), in the precision T.
template <class T> T upper_tail(T f, int n1, int n2) {
  bool swapped = false;
  // The approximation is applied to the side with f at least 1. Below that, the tail of f with
  // (n1, n2) is one minus the tail of 1/f with (n2, n1): f = 0.5 with 4 and 10 is worked as 2 with
  // 10 and 4.
  if (f < T(1)) {
    f = T(1) / f;
    std::swap(n1, n2);
    swapped = true;
  }
  const T a1 = T(0.22222222) / T(n1), a2 = T(0.22222222) / T(n2);
  T z = ((T(1) - a2) * std::pow(f, T(0.33333334)) - (T(1) - a1)) / std::sqrt(a2 * std::pow(f, T(0.6666667)) + a1);
  // These corrections see n2 after any exchange, so for an f below 1 they test the caller's n1.
  if (n2 == 1) z = z + T(0.08) * std::pow(z, T(5));
  if (n2 == 2) z = z + T(0.01) * std::pow(z, T(5));
  T p = T(0.5) / std::pow(T(1) + z * (T(0.196854) + z * (T(0.1151945) + z * (T(0.00034365) + z * T(0.0195452)))), T(4));
  return swapped ? T(1) - p : p;
}

// Both lists are 64-bit whatever T was, so widening a 32-bit result adds no rounding to the
// comparison.
struct Result {
  std::vector<double> eigval;  // ascending
  std::vector<double> prob;    // percent, every specimen
};

// The core-group statistics of the final members, every sum held in T.
template <class T> Result statistics(const telmar::TelmarRun& r) {
  const int n = r.setup.NSEL;
  const int ncore = r.cg.NCORE;
  const auto& tb = r.tables;
  // Sums are kept per pair of variates, since a specimen may count for one pair and not for
  // another; sx and sy therefore also depend on both i and j.
  std::vector<T> sxy(static_cast<std::size_t>(n * n)), sx(sxy.size()), sy(sxy.size()), nij(sxy.size());
  T rns = 0;
  for (int k = 1; k <= ncore; ++k) {
    // Members with this status enter neither the sums nor rns, so rns can be smaller than NCORE.
    if (tb.ISTAT[static_cast<std::size_t>(k - 1)] == 11) continue;
    rns = rns + T(1);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        const T xi = tb.x(k, i), xj = tb.x(k, j);
        // Zero means no value here. A specimen with 2, 0, 5 adds to pairs (1,1), (1,3), (3,1) and
        // (3,3) only.
        if (xi == T(0) || xj == T(0)) continue;
        const std::size_t c = static_cast<std::size_t>((i - 1) * n + (j - 1));
        sxy[c] = sxy[c] + xi * xj;
        sx[c] = sx[c] + xi;
        sy[c] = sy[c] + xj;
        nij[c] = nij[c] + T(1);
      }
  }
  std::vector<T> cov(sxy.size()), mean(static_cast<std::size_t>(n));
  // The mean correction uses the pair's own count, the divisor the number of members used. For one
  // variate with values 1, 2, 3 this is (14 - 6 * 6 / 3) / 2 = 1.
  for (std::size_t c = 0; c < cov.size(); ++c) cov[c] = (sxy[c] - sx[c] * sy[c] / nij[c]) / (rns - T(1));
  for (int i = 0; i < n; ++i) {
    const std::size_t c = static_cast<std::size_t>(i * n + i);
    mean[static_cast<std::size_t>(i)] = sx[c] / nij[c];
  }
  // The characteristic values are found in 64 bits for either T, so the two results differ through
  // the sums and later steps, not through the solver.
  std::vector<double> a(cov.begin(), cov.end()), val, vec;
  jacobi(a, n, val, vec);
  // The floor keeps the square root and division below defined, and it is also what eigval
  // reports.
  for (double& e : val) e = e <= 0 ? 1.0e-6 : e;
  const int ndf = r.setup.hotelling ? static_cast<int>(rns - T(1)) : 100000;
  // With 25 members used and 10 variates, the Hotelling choice gives ndf = 24 and ndf2 = 15, so a
  // d2 of 20 becomes f = 15 * 20 / 240 = 1.25. Otherwise the two cancel and f is d2 / n = 2.
  const int ndf2 = r.setup.hotelling ? ndf - n + 1 : 100000;
  Result out;
  out.eigval = val;
  for (int k = 1; k <= tb.NTOT; ++k) {
    std::vector<T> sc(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
      const T dev = T(tb.x(k, i)) - mean[static_cast<std::size_t>(i - 1)];
      // Each product is added in 64 bits and the running coordinate rounded to T at every step, so
      // the 32-bit case loses digits at each store.
      for (int e = 0; e < n; ++e)
        sc[static_cast<std::size_t>(e)] = T(double(sc[static_cast<std::size_t>(e)]) + double(dev) * vec[static_cast<std::size_t>((i - 1) * n + e)]);
    }
    T d2 = 0;
    for (int e = 0; e < n; ++e) {
      // Dividing by the root of the variance puts the coordinates on one scale; their squares add
      // up to the squared generalized distance from the core mean.
      const T v = T(double(sc[static_cast<std::size_t>(e)]) / std::sqrt(val[static_cast<std::size_t>(e)]));
      d2 = d2 + v * v;
    }
    const T f = T(ndf2) * d2 / T(n * ndf);
    out.prob.push_back(100.0 * double(upper_tail<T>(f, n, ndf2)));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: telmar_precision EXAMPLES_DIR ANSWERS_FILE\n");
    return 2;
  }
  // The paths are made absolute before the working directory changes below.
  const fs::path examples = fs::absolute(argv[1]), answers = fs::absolute(argv[2]);
  const fs::path work = fs::temp_directory_path() / ("telmar_precision_" + std::to_string(::getpid()));
  fs::create_directories(work);
  for (const auto& e : fs::directory_iterator(examples))
    if (e.path().extension() == ".dat" || e.path().extension() == ".par") fs::copy(e.path(), work / e.path().filename());
  fs::current_path(work);
  std::FILE* in = std::fopen(answers.c_str(), "r");
  std::FILE* console = std::tmpfile();
  if (!in || !console) return 2;
  // The answers file takes the place of the keyboard, and the dialogue's output goes to a
  // temporary file, away from the figures printed here.
  recordio::io().set_console_streams(in, console);

  auto r = std::make_unique<telmar::TelmarRun>();
  // This stays false if the dialogue ends early or the attempts do not finish, so a zero status
  // alone does not count as success.
  bool formed = false;
  const int status = recordio::run_program(recordio::StopStyle::Report, [&] {
    // The setup of TELMAR's main routine, then its attempts.
    if (telmar::run_dialogue(*r) != telmar::DialogueEnd::Proceed) return;
    telmar::take_answers(r->setup, r->ANSLOG, r->ANSHOT, r->ANSCOV, r->ANSELM, r->sel);
    r->setup.TITLE = r->TITLE[0];
    r->setup.DNAME = r->DNAME[0];
    r->cg.MISS = r->MISS;
    telmar::CoreContext c = r->core();
    formed = telmar::run_attempts(c) == telmar::AttemptsEnd::Done;
  });
  // The process leaves the temporary folder before deleting it; the results needed from here on
  // are in r.
  fs::current_path(examples);
  fs::remove_all(work);
  if (status != 0 || !formed) {
    std::fprintf(stderr, "the core group was not formed (status %d)\n", status);
    return 1;
  }

  const int n = r->setup.NSEL;
  std::vector<double> telmar_prob;
  for (int k = 1; k <= r->tables.NTOT; ++k)
    telmar_prob.push_back(telmar::percent_probability(r->cg, n, r->cg.D2[static_cast<std::size_t>(k - 1)]));
  // Both runs use the same final table and membership, so no difference comes from a different
  // choice of members.
  const Result r32 = statistics<float>(*r), r64 = statistics<double>(*r);

  auto worst_prob = [&](const std::vector<double>& a, const std::vector<double>& b, int& at) {
    double w = 0;
    for (std::size_t k = 0; k < a.size(); ++k)
      if (std::fabs(a[k] - b[k]) > w) w = std::fabs(a[k] - b[k]), at = static_cast<int>(k) + 1;
    return w;
  };
  // Differences are relative to b, so large and small variances weigh alike: 2.02 against 2.00
  // counts as 0.01. The position is numbered from 1, and the first of equal differences is kept.
  auto worst_rel = [&](const std::vector<double>& a, const std::vector<double>& b, int& at) {
    double w = 0;
    for (std::size_t e = 0; e < a.size(); ++e) {
      const double d = std::fabs(a[e] - b[e]) / std::fabs(b[e]);
      if (d > w) w = d, at = static_cast<int>(e) + 1;
    }
    return w;
  };
  // Variances are compared position by position, so this list has to be in the same ascending
  // order as eigval.
  std::vector<double> telmar_val(r->eig.EIGVAL, r->eig.EIGVAL + n);
  int kp = 0, kp32 = 0, ev = 0, ev32 = 0;
  const double dp = worst_prob(telmar_prob, r64.prob, kp), dp32 = worst_prob(telmar_prob, r32.prob, kp32);
  const double dv = worst_rel(telmar_val, r64.eigval, ev), dv32 = worst_rel(telmar_val, r32.eigval, ev32);
  double mean_dp = 0;
  for (std::size_t k = 0; k < telmar_prob.size(); ++k) mean_dp += std::fabs(telmar_prob[k] - r64.prob[k]);
  mean_dp /= static_cast<double>(telmar_prob.size());
  std::printf("%d specimens, %d variates, %d core members used\n", r->tables.NTOT, n, static_cast<int>(r->cg.RNS));
  std::printf("percent probabilities, TELMAR against 64 bits: largest difference %.3f points (specimen %d: %.3f against %.3f), mean %.4f\n",
              dp, kp, telmar_prob[static_cast<std::size_t>(kp - 1)], r64.prob[static_cast<std::size_t>(kp - 1)], mean_dp);
  std::printf("characteristic variances, TELMAR against 64 bits: largest relative difference %.2e (vector %d: %.6e against %.6e)\n",
              dv, ev, telmar_val[static_cast<std::size_t>(ev - 1)], r64.eigval[static_cast<std::size_t>(ev - 1)]);
  // A small difference here shows that the recomputation follows TELMAR's own arithmetic, which
  // the 64-bit comparison relies on.
  std::printf("check of the recomputation, TELMAR against the same in 32 bits: %.4f points, relative %.1e\n", dp32, dv32);
  return 0;
}
