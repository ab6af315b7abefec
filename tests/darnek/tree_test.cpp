/*
 * Checks the tree routines on arrays of Cells in which merge k fills the cells at 2k-2 and 2k-1.
 * Small trees worked out by hand fix the exact results of ordering, walking, form conversion and
 * fault checking; random trees cover all of these but fault checking through properties recomputed
 * here. In the random test a tree goes to node form and back, and the sample sets taken from its
 * node form are then the reference for both the ordered tree and the walk. The walk is given a
 * tree that TRORD1 has already ordered.
 */
#include "darnek/tree.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace darnek {
namespace {

std::vector<Cell> pair_cells(const std::vector<std::pair<int, int>>& merges) {
  std::vector<Cell> cells;
  for (auto [a, b] : merges) {
    cells.push_back(Cell::of_integer(a));
    cells.push_back(Cell::of_integer(b));
  }
  return cells;
}
std::vector<std::pair<int, int>> merges_of(const std::vector<Cell>& cells) {
  std::vector<std::pair<int, int>> m;
  // Testing i + 1 against the size lets an empty array yield no merges; size() - 1 would wrap
  // round there, being unsigned.
  for (std::size_t i = 0; i + 1 < cells.size(); i += 2) m.emplace_back(cells[i].integer(), cells[i + 1].integer());
  return m;
}
std::vector<int> integers(std::span<const Cell> cells) {
  std::vector<int> v;
  for (Cell c : cells) v.push_back(c.integer());
  return v;
}
std::vector<Cell> reals(const std::vector<float>& v) {
  std::vector<Cell> cells;
  for (float x : v) cells.push_back(Cell::of_real(x));
  return cells;
}

// A random tree in the representative form the clustering produces: at every merge two active
// representatives, the higher number retired.
std::vector<std::pair<int, int>> random_tree(int n, std::mt19937& rng) {
  // Holds the representatives still in play; each merge removes one, so n samples give exactly n -
  // 1 merges.
  std::vector<int> active(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) active[static_cast<std::size_t>(i)] = i + 1;
  std::vector<std::pair<int, int>> merges;
  while (active.size() > 1) {
    std::uniform_int_distribution<std::size_t> pick(0, active.size() - 1);
    std::size_t x = pick(rng), y = pick(rng);
    while (y == x) y = pick(rng);
    int a = active[x], b = active[y];
    // The first member of a pair is the one retired and the second carries the cluster on, so the
    // swap lets a lower number retire as well as a higher one.
    if (rng() % 2 != 0) std::swap(a, b);  // either member may be retired
    merges.emplace_back(a, b);
    // After a swap a may have come from either position, so its index is looked up again before
    // erasing; erasing the wrong one would let a retired member turn up in a later merge.
    active.erase(active.begin() + static_cast<std::ptrdiff_t>(a == active[x] ? x : y));
  }
  return merges;
}

// Printing order and walk. (3,1), (2,1) becomes (1,3), (3,2): the lower sample comes first in
// merge 1, so 3 now represents that cluster, and merge 2 lists the cluster before sample 2.
TEST(TreeOrderTest, ThreeSamplesAndTwo) {
  // The neighbours entry for a gap between two adjacent leaves is the merge that first brings them
  // together. In the third case the leaves are 3, 4, 1, 2: 3 and 4 meet in merge 1, 4 and 1 only
  // in merge 3, 1 and 2 in merge 2, which gives 1, 3, 2.
  struct Case {
    int n;
    std::vector<std::pair<int, int>> in, ordered;
    std::vector<int> leaves, neighbours;
  };
  const std::vector<Case> cases = {
      {2, {{2, 1}}, {{1, 2}}, {1, 2}, {1}},
      {3, {{3, 1}, {2, 1}}, {{1, 3}, {3, 2}}, {1, 3, 2}, {1, 2}},
      // Two clusters joined: the one holding the earlier merge comes first, whatever the order.
      {4, {{4, 3}, {2, 1}, {3, 1}}, {{3, 4}, {1, 2}, {4, 2}}, {3, 4, 1, 2}, {1, 3, 2}},
      // A single sample joining a cluster goes after it, also when its number is lower.
      {4, {{4, 3}, {3, 2}, {2, 1}}, {{3, 4}, {4, 2}, {2, 1}}, {3, 4, 2, 1}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    std::vector<Cell> pairs = pair_cells(c.in);
    std::vector<Cell> work(static_cast<std::size_t>(2 * c.n - 1));
    TRORD1(c.n, pairs, pairs, work);  // in place, as the interpreter calls it
    EXPECT_EQ(merges_of(pairs), c.ordered);
    // There is one neighbour entry fewer than there are leaves, since an entry belongs to the gap
    // between two of them.
    std::vector<Cell> leaves(static_cast<std::size_t>(c.n)), neighbours(static_cast<std::size_t>(c.n - 1));
    std::vector<Cell> stack(static_cast<std::size_t>(2 * c.n - 1));
    // The copy is there to show that TRWALK leaves the pairs as they were.
    const std::vector<Cell> before = pairs;
    TRWALK(c.n, pairs, leaves, neighbours, stack);
    EXPECT_EQ(integers(leaves), c.leaves);
    EXPECT_EQ(integers(neighbours), c.neighbours);
    EXPECT_EQ(merges_of(pairs), merges_of(before));
  }
}

TEST(TreeFormTest, NodeFormOfAnExample) {
  // (3,1), (2,1): merge 1 joins nodes 3 and 1 into node 4; merge 2 joins node 2 and node 4.
  std::vector<Cell> pairs = pair_cells({{3, 1}, {2, 1}});
  // Both conversions share these cells without clearing them in between, so TRSTFM has to cope
  // with whatever TRALFM left behind.
  std::vector<Cell> work(3);
  TRALFM(3, pairs, pairs, work);
  EXPECT_EQ(merges_of(pairs), (std::vector<std::pair<int, int>>{{3, 1}, {2, 4}}));
  TRSTFM(3, pairs, pairs, work);
  EXPECT_EQ(merges_of(pairs), (std::vector<std::pair<int, int>>{{3, 1}, {2, 1}}));
}

// On random trees: the forms convert back unchanged, ordering keeps the tree (every merge joins
// the same sets of samples) and puts clusters first, and the walk lists every sample once with
// each neighbour merge the lowest merge that holds both neighbours.
TEST(TreeFormTest, RandomTreesKeepTheirShape) {
  // The fixed seed repeats the same trees on every run with the same standard library; the results
  // of uniform_int_distribution may differ between libraries.
  std::mt19937 rng(20261231);
  // 307 is the largest sample count whose matrix fits the interpreter's 50000 cells: 8 x 307 + 307
  // x 308 / 2 = 49734, while 308 needs 50050.
  for (int n : {2, 3, 5, 17, 64, 307}) {
    // The search for the earliest merge makes the work grow roughly with the cube of n, so the big
    // tree gets 2 rounds instead of 20.
    for (int round = 0; round < (n > 100 ? 2 : 20); ++round) {
      SCOPED_TRACE(n);
      const auto merges = random_tree(n, rng);
      std::vector<Cell> pairs = pair_cells(merges);
      std::vector<Cell> work(static_cast<std::size_t>(2 * n - 1));
      std::vector<Cell> node(pairs.size());
      TRALFM(n, pairs, node, work);
      std::vector<Cell> back(pairs.size());
      TRSTFM(n, node, back, work);
      ASSERT_EQ(merges_of(back), merges);

      // The sets of samples below each merge, from the node form.
      auto sets_of = [n](const std::vector<Cell>& node_pairs) {
        std::vector<std::vector<bool>> sets(static_cast<std::size_t>(n - 1), std::vector<bool>(static_cast<std::size_t>(n + 1)));
        // Merges are taken in ascending order because a node number above n refers to an earlier
        // merge, whose set must already be filled. With n = 3, node 4 is merge 1 and its set is at
        // index 4 - 3 - 1 = 0.
        for (int k = 1; k < n; ++k) {
          for (int m = 0; m < 2; ++m) {
            int x = node_pairs[static_cast<std::size_t>(2 * (k - 1) + m)].integer();
            if (x <= n) sets[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(x)] = true;
            else
              for (int s = 1; s <= n; ++s)
                if (sets[static_cast<std::size_t>(x - n - 1)][static_cast<std::size_t>(s)]) sets[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(s)] = true;
          }
        }
        return sets;
      };
      const auto sets = sets_of(node);
      // The earliest merge inside the cluster of merge j: the first merge whose samples it holds.
      auto earliest = [n](const std::vector<std::vector<bool>>& all, int j) {
        // A merge always holds its own samples, so the search succeeds at k = j at the latest and
        // the result never exceeds j.
        for (int k = 1; k <= j; ++k) {
          bool inside = true;
          for (int s = 1; s <= n; ++s)
            if (all[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(s)] && !all[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(s)]) inside = false;
          if (inside) return k;
        }
        return j;
      };
      // Ordering works in place on a copy, while the reference sets stay those of the unordered
      // tree.
      std::vector<Cell> ordered = pairs;
      TRORD1(n, ordered, ordered, work);
      std::vector<Cell> ordered_node(pairs.size());
      TRALFM(n, ordered, ordered_node, work);
      // The sets are compared merge by merge, so ordering may change which member stands first in
      // a merge but not the sequence of the merges.
      ASSERT_EQ(sets_of(ordered_node), sets);
      for (int k = 1; k < n; ++k) {
        // The order rules are checked in node form because there a number up to n is certainly a
        // single sample; in representative form the same number could stand for a whole cluster.
        const int a = ordered_node[static_cast<std::size_t>(2 * k - 2)].integer();
        const int b = ordered_node[static_cast<std::size_t>(2 * k - 1)].integer();
        if (a <= n && b <= n) {
          EXPECT_LT(a, b);
        } else if (a <= n) {
          ADD_FAILURE() << "a sample stands before a cluster at merge " << k;
        } else if (b > n) {
          // Of two clusters, the one containing the earlier merge must come first, whatever their
          // sample numbers.
          EXPECT_LT(earliest(sets, a - n), earliest(sets, b - n)) << "merge " << k;
        }
      }

      std::vector<Cell> leaves(static_cast<std::size_t>(n)), neighbours(static_cast<std::size_t>(n - 1));
      std::vector<Cell> stack(static_cast<std::size_t>(2 * n - 1));
      TRWALK(n, ordered, leaves, neighbours, stack);
      // Indexed by sample number, with entry 0 unused. As there are n leaves, all in range and
      // none repeated, every sample must appear exactly once.
      std::vector<bool> seen(static_cast<std::size_t>(n + 1));
      for (Cell c : leaves) {
        ASSERT_TRUE(c.integer() >= 1 && c.integer() <= n);
        EXPECT_FALSE(seen[static_cast<std::size_t>(c.integer())]);
        seen[static_cast<std::size_t>(c.integer())] = true;
      }
      for (int p = 1; p < n; ++p) {
        const int x = leaves[static_cast<std::size_t>(p - 1)].integer(), y = leaves[static_cast<std::size_t>(p)].integer();
        int lowest = 0;
        // Stops at the first merge holding both neighbours; one is always found, since the last
        // merge holds every sample.
        for (int k = 1; k < n && lowest == 0; ++k)
          if (sets[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(x)] && sets[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(y)]) lowest = k;
        EXPECT_EQ(neighbours[static_cast<std::size_t>(p - 1)].integer(), lowest);
      }
    }
  }
}

TEST(TreeCheckTest, FaultsAndDirections) {
  struct Case {
    const char* what;
    int n;
    std::vector<std::pair<int, int>> merges;
    std::vector<float> levels;
    LevelOrder mode;
    TreeFault fault;
    // Number of the merge at fault, counted from 1, or 0 for a tree that passes.
    int failing;
  };
  using L = LevelOrder;
  using F = TreeFault;
  // Ties fix no direction in Monotone mode: levels 1, 1, 2, 1 start rising at merge 3 and turn
  // back at merge 4, while four equal levels pass. A member counts as retired once it has stood
  // first in a pair, so after (4,3) the pair (4,1) fails. In the last case merge 2 has both
  // faults, 9 being above N and 2 already retired, and the range fault is the one reported.
  const std::vector<Case> cases = {
      {"sound", 4, {{4, 3}, {2, 1}, {3, 1}}, {1, 2, 3}, L::Monotone, F::None, 0},
      {"retired member met again", 4, {{4, 3}, {2, 1}, {4, 1}}, {1, 2, 3}, L::Monotone, F::MemberRetired, 3},
      {"one sample twice", 3, {{2, 2}, {3, 1}}, {1, 2}, L::Monotone, F::MemberRetired, 1},
      {"member 0", 3, {{2, 1}, {0, 1}}, {1, 2}, L::Monotone, F::MemberOutOfRange, 2},
      {"member above N", 3, {{2, 1}, {3, 4}}, {1, 2}, L::Monotone, F::MemberOutOfRange, 2},
      {"negative member", 3, {{-2, 1}, {3, 1}}, {1, 2}, L::Monotone, F::MemberOutOfRange, 1},
      {"1 1 2 1 turns back", 5, {{2, 1}, {3, 1}, {4, 1}, {5, 1}}, {1, 1, 2, 1}, L::Monotone, F::NotMonotone, 4},
      {"all equal", 5, {{2, 1}, {3, 1}, {4, 1}, {5, 1}}, {7, 7, 7, 7}, L::Monotone, F::None, 0},
      {"decreasing", 4, {{2, 1}, {3, 1}, {4, 1}}, {0.9f, 0.5f, 0.5f}, L::Monotone, F::None, 0},
      {"decreasing then up", 4, {{2, 1}, {3, 1}, {4, 1}}, {0.9f, 0.5f, 0.6f}, L::Monotone, F::NotMonotone, 3},
      {"unchecked", 4, {{2, 1}, {3, 1}, {4, 1}}, {3, 1, 2}, L::Unchecked, F::None, 0},
      {"non-increasing fails up", 4, {{2, 1}, {3, 1}, {4, 1}}, {3, 3, 4}, L::NonIncreasing, F::NotMonotone, 3},
      {"non-decreasing fails down", 4, {{2, 1}, {3, 1}, {4, 1}}, {1, 2, 1.5f}, L::NonDecreasing, F::NotMonotone, 3},
      {"range before retired", 3, {{2, 1}, {9, 2}}, {1, 2}, L::Monotone, F::MemberOutOfRange, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Cell> pairs = pair_cells(c.merges), levels = reals(c.levels);
    std::vector<Cell> work(static_cast<std::size_t>(c.n));
    // Starts at a value no case expects, so the 0 of a sound tree must have been written by
    // TRCHEK.
    int failing = -1;
    TreeFault fault = TreeFault::None;
    TRCHEK(c.n, pairs, levels, c.mode, work, failing, fault);
    EXPECT_EQ(fault, c.fault);
    EXPECT_EQ(failing, c.failing);
  }
}

}  // namespace
}  // namespace darnek
