#include "darnek/cluster.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace darnek {
namespace {

// A square matrix given by its lower triangle, packed row by row as the work area holds it.
using Square = std::vector<std::vector<float>>;

std::vector<Cell> packed(const Square& m) {
  std::vector<Cell> d;
  for (std::size_t i = 0; i < m.size(); ++i)
    for (std::size_t j = 0; j <= i; ++j) d.push_back(Cell::of_real(m[i][j]));
  return d;
}

struct Result {
  std::vector<std::pair<int, int>> pairs;
  std::vector<float> levels;
};

// Runs the clustering on exact-size spans, so the sanitizer build sees any access beyond them.
Result run(const Square& m, Method method, MatrixKind kind) {
  const int n = static_cast<int>(m.size());
  std::vector<Cell> d = packed(m);
  std::vector<Cell> pairs(static_cast<std::size_t>(2 * (n - 1))), level(static_cast<std::size_t>(n - 1));
  std::vector<Cell> w1(static_cast<std::size_t>(n)), w2(static_cast<std::size_t>(n)), w3(static_cast<std::size_t>(n));
  CLSAGG(n, d, pairs, level, method, kind, w1, w2, w3);
  Result r;
  for (int k = 0; k < n - 1; ++k) {
    r.pairs.emplace_back(pairs[static_cast<std::size_t>(2 * k)].integer(), pairs[static_cast<std::size_t>(2 * k + 1)].integer());
    r.levels.push_back(level[static_cast<std::size_t>(k)].real());
  }
  return r;
}

Square random_matrix(int n, std::mt19937& rng, float lo, float hi, float diagonal) {
  std::uniform_real_distribution<float> u(lo, hi);
  Square m(static_cast<std::size_t>(n), std::vector<float>(static_cast<std::size_t>(n), 0.0f));
  for (int i = 0; i < n; ++i) {
    m[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] = diagonal;
    for (int j = 0; j < i; ++j) m[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = u(rng);
  }
  return m;
}

// A matrix of a table of cases; `ties` when its entries repeat (the tie order is then checked).
struct MatrixCase {
  const char* what;
  Square m;
  MatrixKind kind;
  bool ties = false;
};

// The entry between samples x and y as read, on the closeness scale (similarities negated).
double entry(const Square& m, MatrixKind kind, int x, int y) {
  const int r = std::max(x, y), c = std::min(x, y);
  const double v = m[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
  return kind == MatrixKind::Similarity ? -v : v;
}

// The within-cluster rules from what they mean, over the samples of the union of a and b:
// the mean of the off-diagonal entries (4), the mean of all entries with the diagonal (5), the
// sum of all entries over the size (6); and Ward's criterion on the entries less the mean of
// their two diagonal entries (7), in its closed form nA*nB/(nA+nB) * (2*mean between -
// mean within a - mean within b), each mean over every ordered pair, the zero diagonal included.
double within(const Square& m, MatrixKind kind, Method method, const std::vector<int>& a, const std::vector<int>& b) {
  if (method == Method::NaturesGroups) {
    const auto adjusted = [&](int x, int y) {
      return x == y ? 0.0 : entry(m, kind, x, y) - (entry(m, kind, x, x) + entry(m, kind, y, y)) / 2;
    };
    const auto mean = [&](const std::vector<int>& p, const std::vector<int>& q) {
      double sum = 0;
      for (int x : p)
        for (int y : q) sum += adjusted(x, y);
      return sum / static_cast<double>(p.size() * q.size());
    };
    const double na = static_cast<double>(a.size()), nb = static_cast<double>(b.size());
    return na * nb / (na + nb) * (2 * mean(a, b) - mean(a, a) - mean(b, b));
  }
  std::vector<int> u = a;
  u.insert(u.end(), b.begin(), b.end());
  double off = 0, diagonal = 0;
  for (int x : u) {
    diagonal += entry(m, kind, x, x);
    for (int y : u)
      if (y != x) off += entry(m, kind, x, y);
  }
  const double s = static_cast<double>(u.size());
  if (method == Method::OffDiagonalMeanWithin) return off / (s * (s - 1));
  if (method == Method::MeanWithin) return (off + diagonal) / (s * s);
  return (off + diagonal) / s;
}

// Textbook linkage between two clusters of samples, from the sample-to-sample entries as read:
// the smallest, largest or mean entry between them, on the closeness scale (similarities negated),
// or the value of the union by a within-cluster rule (above).
double linkage(const Square& m, MatrixKind kind, Method method, const std::vector<int>& a, const std::vector<int>& b) {
  if (number_of(method) >= 4) return within(m, kind, method, a, b);
  double lo = std::numeric_limits<double>::infinity(), hi = -lo, sum = 0;
  for (int x : a)
    for (int y : b) {
      const double v = entry(m, kind, x, y);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      sum += v;
    }
  if (method == Method::SingleLink) return lo;
  if (method == Method::CompleteLink) return hi;
  return sum / static_cast<double>(a.size() * b.size());
}

// Follows the clustering's merges one by one and, before each, recomputes the textbook linkage of
// every pair of current clusters from the original matrix. Each merge must join two current
// clusters, named by their lowest samples (the higher first), at the smallest linkage; the level
// must be that linkage with the matrix's sign. `tolerance` 0 demands exact equality and the tie
// order (lowest higher representative, then lowest lower one); otherwise the level must lie
// within `tolerance` relative of the smallest linkage.
void expect_linkage(const Square& m, MatrixKind kind, Method method, double tolerance) {
  const Result r = run(m, method, kind);
  const int n = static_cast<int>(m.size());
  std::vector<std::vector<int>> clusters(static_cast<std::size_t>(n + 1));  // by lowest sample
  for (int i = 1; i <= n; ++i) clusters[static_cast<std::size_t>(i)] = {i};
  for (int k = 0; k < n - 1; ++k) {
    SCOPED_TRACE(::testing::Message() << "merge " << k + 1);
    double best = std::numeric_limits<double>::infinity();
    std::pair<int, int> first{0, 0};
    for (int i = 2; i <= n; ++i) {
      if (clusters[static_cast<std::size_t>(i)].empty()) continue;
      for (int j = 1; j < i; ++j) {
        if (clusters[static_cast<std::size_t>(j)].empty()) continue;
        const double v = linkage(m, kind, method, clusters[static_cast<std::size_t>(i)], clusters[static_cast<std::size_t>(j)]);
        if (v < best) {
          best = v;
          first = {i, j};
        }
      }
    }
    const auto [i, j] = r.pairs[static_cast<std::size_t>(k)];
    ASSERT_TRUE(i > j && j >= 1 && i <= n && !clusters[static_cast<std::size_t>(i)].empty() &&
                !clusters[static_cast<std::size_t>(j)].empty())
        << i << "," << j;
    const double closeness = kind == MatrixKind::Similarity ? -r.levels[static_cast<std::size_t>(k)] : r.levels[static_cast<std::size_t>(k)];
    const double own = linkage(m, kind, method, clusters[static_cast<std::size_t>(i)], clusters[static_cast<std::size_t>(j)]);
    if (tolerance == 0) {
      ASSERT_EQ(r.pairs[static_cast<std::size_t>(k)], first);
      ASSERT_EQ(closeness, best);
    } else {
      ASSERT_NEAR(closeness, own, tolerance * std::max(1.0, std::fabs(own)));
      ASSERT_LE(own, best + tolerance * std::max(1.0, std::fabs(best)));
    }
    auto& keep = clusters[static_cast<std::size_t>(j)];
    keep.insert(keep.end(), clusters[static_cast<std::size_t>(i)].begin(), clusters[static_cast<std::size_t>(i)].end());
    clusters[static_cast<std::size_t>(i)].clear();
  }
}

// Single, complete and average link against the textbook definitions on a table of matrices.
// Reference: the linkage recomputed from the original entries at every merge (above), in 64 bits.
// Single and complete link copy entries, so they must agree exactly, tie order included (the
// matrices of small integers force many ties). Average link is within 1e-5 relative: the update
// is a running weighted mean rounded to 32 bits at every merge, a few units in the last place per
// level of nesting.
TEST(ClusteringTest, LinkageMethodsAgainstTheirDefinitions) {
  std::mt19937 rng(1231);
  std::vector<MatrixCase> cases;
  cases.push_back({"random distances", random_matrix(40, rng, 0.0f, 10.0f, 0.0f), MatrixKind::Distance, false});
  Square ties = random_matrix(30, rng, 0.0f, 1.0f, 0.0f);
  for (auto& row : ties)
    for (float& v : row) v = std::floor(v * 4.0f);  // entries 0 to 3
  cases.push_back({"integer distances with ties", ties, MatrixKind::Distance, true});
  cases.push_back({"similarities", random_matrix(25, rng, -1.0f, 1.0f, 1.0f), MatrixKind::Similarity, false});
  Square sim_ties = ties;
  for (std::size_t i = 0; i < sim_ties.size(); ++i) sim_ties[i][i] = 5.0f;
  cases.push_back({"integer similarities with ties", sim_ties, MatrixKind::Similarity, true});
  cases.push_back({"two samples", Square{{0.0f, 0.0f}, {2.5f, 0.0f}}, MatrixKind::Distance, false});
  cases.push_back({"307 samples", random_matrix(307, rng, 0.0f, 100.0f, 0.0f), MatrixKind::Distance, false});
  cases.push_back({"307 similarities", random_matrix(307, rng, -1.0f, 1.0f, 1.0f), MatrixKind::Similarity, false});
  for (const MatrixCase& c : cases) {
    SCOPED_TRACE(c.what);
    {
      SCOPED_TRACE("single link");
      expect_linkage(c.m, c.kind, Method::SingleLink, 0);
    }
    {
      SCOPED_TRACE("complete link");
      expect_linkage(c.m, c.kind, Method::CompleteLink, 0);
    }
    if (!c.ties) {
      SCOPED_TRACE("average link");
      expect_linkage(c.m, c.kind, Method::AverageLink, 1e-5);
    }
  }
}

// The within-mean rules and natures groups against what they mean, on matrices whose clusters
// grow to every size (the hand-worked four-sample matrix never merges two clusters of several
// samples each next to a third). Reference: the rule's value for every pair of current clusters
// recomputed from the original entries at each merge, in 64 bits (`within` above). Tolerance
// 1e-4 relative: each entry is a 32-bit running update whose terms partly cancel (the sizes
// weight values near one another), and errors grow with each level of nesting.
TEST(ClusteringTest, WithinRulesAgainstTheirDefinitions) {
  std::mt19937 rng(4711);
  std::vector<MatrixCase> cases;
  cases.push_back({"distances, zero diagonal", random_matrix(30, rng, 0.0f, 10.0f, 0.0f), MatrixKind::Distance, false});
  Square varied = random_matrix(24, rng, 1.0f, 10.0f, 0.0f);
  std::uniform_real_distribution<float> d(0.0f, 2.0f);
  for (std::size_t i = 0; i < varied.size(); ++i) varied[i][i] = d(rng);
  cases.push_back({"distances, diagonal of varied entries", varied, MatrixKind::Distance, false});
  cases.push_back({"similarities, unit diagonal", random_matrix(25, rng, -1.0f, 1.0f, 1.0f), MatrixKind::Similarity, false});
  for (const MatrixCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (Method method : {Method::OffDiagonalMeanWithin, Method::MeanWithin, Method::WeightedMeanWithin,
                          Method::NaturesGroups}) {
      SCOPED_TRACE(method_name(method));
      expect_linkage(c.m, c.kind, method, 1e-4);
    }
  }
}

// Equal smallest entries: the lowest row wins, then the lowest column.
TEST(ClusteringTest, TieOrder) {
  struct Case {
    Square m;
    std::pair<int, int> first;
  };
  const std::vector<Case> cases = {
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {2, 1}},
      {{{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}, {3, 1}},
      {{{0, 0, 0, 0}, {5, 0, 0, 0}, {5, 1, 0, 0}, {1, 5, 5, 0}}, {3, 2}},
  };
  for (const Case& c : cases)
    for (int method = 1; method <= kMethodCount; ++method) {
      SCOPED_TRACE(method);
      EXPECT_EQ(run(c.m, *method_of(method), MatrixKind::Distance).pairs[0], c.first);
    }
}

// Two samples: one merge (2, 1). Its level is the entry as read where the pre-adjustment leaves
// it alone; the mean within halves it against a zero diagonal, and the weighted mean within and
// natures groups shift it by the mean of a non-zero diagonal. Worked by hand; every value is
// exact in 32 bits except the similarity case, which is rounded once as written.
TEST(ClusteringTest, TwoSamples) {
  struct Case {
    float d11, d21, d22;
    MatrixKind kind;
    std::array<float, 7> level;  // methods 1 to 7
  };
  const std::vector<Case> cases = {
      {0, 5, 0, MatrixKind::Distance, {5, 5, 5, 5, 2.5f, 5, 5}},
      {1, 5, 3, MatrixKind::Distance, {5, 5, 5, 5, 3.5f, 7, 3}},
      // Unit diagonal similarity 0.8: natures groups clusters on 1 - r and reports its negation.
      {1, 0.8f, 1, MatrixKind::Similarity, {0.8f, 0.8f, 0.8f, 0.8f, -((-0.8f + -1.0f) / 2.0f), -(-0.8f + -1.0f), -(-0.8f + 1.0f)}},
  };
  for (const Case& c : cases)
    for (int method = 1; method <= kMethodCount; ++method) {
      SCOPED_TRACE(::testing::Message() << c.d21 << " method " << method);
      const Result r = run({{c.d11, 0}, {c.d21, c.d22}}, *method_of(method), c.kind);
      ASSERT_EQ(r.pairs.size(), 1u);
      EXPECT_EQ(r.pairs[0], (std::pair<int, int>{2, 1}));
      EXPECT_EQ(r.levels[0], c.level[static_cast<std::size_t>(method - 1)]);
    }
}

// Methods 4 to 7 on a four-sample distance matrix, worked by hand from the update rules and
// checked against the meaning of each rule (the mean of the off-diagonal entries within the
// union, the mean of all its entries, their sum over its size, Ward's recurrence).
//   d21 = 2, d31 = 4, d32 = 6, d41 = 7, d42 = 9, d43 = 5, zero diagonal (for method 4 also a
//   diagonal of 100, 50, 30, 70, which must not matter).
TEST(ClusteringTest, WithinMeansAndNaturesGroupsByHand) {
  auto matrix = [](std::array<float, 4> diag) {
    return Square{{diag[0], 0, 0, 0}, {2, diag[1], 0, 0}, {4, 6, diag[2], 0}, {7, 9, 5, diag[3]}};
  };
  struct Case {
    Method method;
    std::array<float, 4> diagonal;
    std::vector<std::pair<int, int>> pairs;
    std::vector<float> levels;
    float tolerance;
  };
  const std::vector<Case> cases = {
      // {1,2} 2; {1,2,3}: (2+4+6)/3 = 4; all: 33/6 = 5.5.
      {Method::OffDiagonalMeanWithin, {0, 0, 0, 0}, {{2, 1}, {3, 1}, {4, 1}}, {2, 4, 5.5f}, 0},
      // The diagonal of single samples never matters to method 4.
      {Method::OffDiagonalMeanWithin, {100, 50, 30, 70}, {{2, 1}, {3, 1}, {4, 1}}, {2, 4, 5.5f}, 0},
      // Halved entries; {1,2}: 2*2/4 = 1; {3,4}: 2*5/4 = 2.5; all: 66/16 = 4.125 (the last rounded
      // through 24/9, so within 2e-7 relative).
      {Method::MeanWithin, {0, 0, 0, 0}, {{2, 1}, {4, 3}, {3, 1}}, {1, 2.5f, 4.125f}, 1e-6f},
      // {1,2}: 4/2 = 2; {3,4}: 10/2 = 5; all: 66/4 = 16.5.
      {Method::WeightedMeanWithin, {0, 0, 0, 0}, {{2, 1}, {4, 3}, {3, 1}}, {2, 5, 16.5f}, 0},
      // Ward: after {1,2} at 2, d(3) = (2*6+2*4-2)/3 = 6, d(4) = (2*9+2*7-2)/3 = 10; {3,4} at 5;
      // then (3*10+3*6-2*5)/4 = 9.5.
      {Method::NaturesGroups, {0, 0, 0, 0}, {{2, 1}, {4, 3}, {3, 1}}, {2, 5, 9.5f}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(method_name(c.method));
    const Result r = run(matrix(c.diagonal), c.method, MatrixKind::Distance);
    EXPECT_EQ(r.pairs, c.pairs);
    for (std::size_t k = 0; k < c.levels.size(); ++k) EXPECT_NEAR(r.levels[k], c.levels[k], c.tolerance * c.levels[k]);
  }
}

// A large diagonal lifts the adjusted entries of the weighted mean within above the bound taken
// from the entries as read ((10+1)*1.1 = 12.1 < 15): the bound is lifted with them, so every
// search finds its pair. By hand: (2,1) at 5+10 = 15; then [2*17 + 2*16 + (2*15-10-10) - 10]/3 = 22.
TEST(ClusteringTest, BoundHeldAboveAdjustedEntries) {
  const Result r = run({{10, 0, 0}, {5, 10, 0}, {6, 7, 10}}, Method::WeightedMeanWithin, MatrixKind::Distance);
  EXPECT_EQ(r.pairs, (std::vector<std::pair<int, int>>{{2, 1}, {3, 1}}));
  EXPECT_EQ(r.levels, (std::vector<float>{15, 22}));
}

// Entries that are not numbers are never below the bound: each search falls back on the first
// active pair instead of reusing the indices of an earlier merge.
TEST(ClusteringTest, NoPairBelowTheBound) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int method = 1; method <= kMethodCount; ++method) {
    SCOPED_TRACE(method);
    const Result r = run({{0, 0, 0, 0}, {nan, 0, 0, 0}, {nan, nan, 0, 0}, {nan, nan, nan, 0}}, *method_of(method),
                         MatrixKind::Distance);
    EXPECT_EQ(r.pairs, (std::vector<std::pair<int, int>>{{2, 1}, {3, 1}, {4, 1}}));
  }
}

// Every method on a larger matrix of either kind: a sound tree, sample 1 surviving every merge of
// its cluster and named second in the last merge.
TEST(ClusteringTest, EveryMethodGivesATree) {
  std::mt19937 rng(77);
  for (MatrixKind kind : {MatrixKind::Distance, MatrixKind::Similarity}) {
    const Square m = random_matrix(60, rng, 0.0f, 1.0f, kind == MatrixKind::Similarity ? 1.0f : 0.0f);
    for (int method = 1; method <= kMethodCount; ++method) {
      SCOPED_TRACE(::testing::Message() << "method " << method << " kind " << number_of(kind));
      const Result r = run(m, *method_of(method), kind);
      std::vector<bool> retired(61);
      for (auto [i, j] : r.pairs) {
        ASSERT_GT(i, j);
        ASSERT_FALSE(retired[static_cast<std::size_t>(i)] || retired[static_cast<std::size_t>(j)]);
        retired[static_cast<std::size_t>(i)] = true;
      }
      EXPECT_EQ(r.pairs.back().second, 1);
    }
  }
}

}  // namespace
}  // namespace darnek
