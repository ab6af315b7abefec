#include "darnek/tree.hpp"

namespace darnek {

namespace {
// Cell of member m (1 or 2) of merge k (1-based) in a pair array.
constexpr std::size_t member(std::int32_t k, int m) { return static_cast<std::size_t>(2 * (k - 1) + (m - 1)); }
constexpr std::size_t at(std::int32_t one_based) { return static_cast<std::size_t>(one_based - 1); }
}  // namespace

void TRALFM(std::int32_t n, std::span<const Cell> in, std::span<Cell> out, std::span<Cell> work) {
  // work(S): the node that the cluster of sample S currently is.
  for (std::int32_t s = 1; s <= n; ++s) work[at(s)].set_integer(s);
  for (std::int32_t k = 1; k < n; ++k) {
    // Both members are read before the node pair is written: in and out may be the same cells.
    const std::int32_t a = in[member(k, 1)].integer();
    const std::int32_t b = in[member(k, 2)].integer();
    const std::int32_t node_a = work[at(a)].integer();
    const std::int32_t node_b = work[at(b)].integer();
    out[member(k, 1)].set_integer(node_a);
    out[member(k, 2)].set_integer(node_b);
    // The second member goes on representing the union.
    work[at(b)].set_integer(n + k);
  }
}

void TRSTFM(std::int32_t n, std::span<const Cell> in, std::span<Cell> out, std::span<Cell> work) {
  // work(J): the representative of merge J, always that of its second child.
  for (std::int32_t k = 1; k < n; ++k) {
    std::int32_t rep = 0;
    for (int m = 1; m <= 2; ++m) {
      const std::int32_t node = in[member(k, m)].integer();
      rep = node <= n ? node : work[at(node - n)].integer();
      out[member(k, m)].set_integer(rep);
    }
    work[at(k)].set_integer(rep);
  }
}

void TRCHEK(std::int32_t n, std::span<const Cell> pairs, std::span<const Cell> levels, LevelOrder mode,
            std::span<Cell> work, std::int32_t& failing, TreeFault& fault) {
  for (std::int32_t s = 1; s <= n; ++s) work[at(s)].set_integer(0);
  fault = TreeFault::None;
  failing = 0;
  if (n < 2) return;
  LevelOrder direction = mode;
  bool open = mode == LevelOrder::Monotone;
  float previous = levels[0].real();
  for (std::int32_t k = 1; k < n; ++k) {
    for (int m = 1; m <= 2; ++m) {
      const std::int32_t s = pairs[member(k, m)].integer();
      if (s < 1 || s > n) fault = TreeFault::MemberOutOfRange;
      else if (work[at(s)].integer() != 0) fault = TreeFault::MemberRetired;
      if (fault != TreeFault::None) {
        failing = k;
        return;
      }
      // The first member is retired once checked, so a merge naming one sample twice fails.
      if (m == 1) work[at(s)].set_integer(1);
    }
    const float level = levels[at(k)].real();
    if (open && level != previous) {
      // The first change of level fixes the direction for the rest of the tree.
      direction = level > previous ? LevelOrder::NonDecreasing : LevelOrder::NonIncreasing;
      open = false;
    }
    if ((direction == LevelOrder::NonIncreasing && level > previous) ||
        (direction == LevelOrder::NonDecreasing && level < previous)) {
      fault = TreeFault::NotMonotone;
      failing = k;
      return;
    }
    previous = level;
  }
}

void TRORD1(std::int32_t n, std::span<const Cell> in, std::span<Cell> out, std::span<Cell> work) {
  TRALFM(n, in, out, work);
  // key(node) in work(node): a sample I has the key N+I; a merge the number of the earliest merge
  // inside it, which lies below every sample's key.
  for (std::int32_t s = 1; s <= n; ++s) work[at(s)].set_integer(n + s);
  for (std::int32_t k = 1; k < n; ++k) {
    std::int32_t a = out[member(k, 1)].integer();
    std::int32_t b = out[member(k, 2)].integer();
    if (work[at(b)].integer() <= work[at(a)].integer()) {
      std::swap(a, b);
      out[member(k, 1)].set_integer(a);
      out[member(k, 2)].set_integer(b);
    }
    const std::int32_t smaller = work[at(a)].integer();
    work[at(n + k)].set_integer(smaller > n ? k : smaller);
  }
  TRSTFM(n, out, out, work);
}

void TRWALK(std::int32_t n, std::span<Cell> pairs, std::span<Cell> leaf_order, std::span<Cell> neighbours,
            std::span<Cell> stack) {
  TRALFM(n, pairs, pairs, stack);
  // Each entry is a node to walk (a merge node N+K or a sample) or the marker -K that stands
  // between the two children of merge K.
  std::size_t top = 0;
  stack[top++].set_integer(2 * n - 1);
  std::int32_t position = 1;
  while (top > 0) {
    const std::int32_t e = stack[top - 1].integer();
    if (e > n) {
      const std::int32_t k = e - n;
      stack[top - 1] = pairs[member(k, 2)];
      stack[top++].set_integer(-k);
      stack[top++] = pairs[member(k, 1)];
    } else if (e > 0) {
      leaf_order[at(position)].set_integer(e);
      --top;
    } else {
      neighbours[at(position)].set_integer(-e);
      ++position;
      --top;
    }
  }
  TRSTFM(n, pairs, pairs, stack);
}

}  // namespace darnek
