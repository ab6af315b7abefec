// Tree forms and utilities. A tree of N samples is N-1 merges; merge K is two integer cells
// (2K-1, 2K) of the pair array and one real level beside it, which these routines never change.
//
// Representative form (stored, printed, written to the tree file): each member of merge K is a
// sample number 1..N standing for its cluster; after merge K the second member represents the
// union and the first is retired, occurring in no later merge.
// Node form (working form): samples are nodes 1..N, merge K is node N+K, members are node
// numbers; the root is node 2N-1.
//
// Wherever a routine takes an input and an output pair array, the two may be the same cells.
#pragma once

#include <cstdint>
#include <span>

#include "darnek/cells.hpp"

namespace darnek {

// TRALFM(N, representative pairs in, node pairs out, work). Reads 2(N-1) cells of `in`, writes
// 2(N-1) cells of `out`; work: N cells, the node each sample's cluster currently is.
void TRALFM(std::int32_t n, std::span<const Cell> in, std::span<Cell> out, std::span<Cell> work);

// TRSTFM(N, node pairs in, representative pairs out, work). Reads 2(N-1) cells of `in`, writes
// 2(N-1) cells of `out`; work: N cells, the representative of each merge (its second child's).
void TRSTFM(std::int32_t n, std::span<const Cell> in, std::span<Cell> out, std::span<Cell> work);

// The direction rule of TRCHEK.
enum class LevelOrder : std::int32_t {
  Unchecked = 0,      // levels not compared
  Monotone = 1,       // the first change of level fixes the direction; no turning back
  NonIncreasing = 2,  // a level above the one before fails
  NonDecreasing = 3,  // a level below the one before fails
};

// What TRCHEK finds; the numbers are its error codes.
enum class TreeFault : std::int32_t {
  None = 0,              // the tree is sound
  MemberOutOfRange = 1,  // a member below 1 or above N
  MemberRetired = 2,     // a member already retired (also a merge naming one sample twice)
  NotMonotone = 3,       // a level turns against the direction
};

// TRCHEK(N, pairs, levels, mode, work, failing position, error code). Reads 2(N-1) pair cells
// (representative form) and N-1 level cells; work: N cells (the retired marks). On the first
// fault returns at once with the fault and the merge number K in `failing`; a sound tree gives
// TreeFault::None and failing 0.
void TRCHEK(std::int32_t n, std::span<const Cell> pairs, std::span<const Cell> levels, LevelOrder mode,
            std::span<Cell> work, std::int32_t& failing, TreeFault& fault);

// TRORD1(N, representative pairs in, representative pairs out, work). Puts the two members of
// every merge in printing order: a cluster before a single sample, of two clusters the one
// holding the earlier merge, of two samples the lower number. Reads `in`, writes `out`
// (2(N-1) cells each); work: 2N-1 cells (a key per node). The interpreter passes W1 onwards
// (cells 3N+1 to 5N-1).
void TRORD1(std::int32_t n, std::span<const Cell> in, std::span<Cell> out, std::span<Cell> work);

// TRWALK(N, pairs, leaf order, neighbour merges, stack). `pairs` (representative form) is
// converted to node form and back, so it comes back unchanged. Writes the leaf order (N cells:
// leaf_order[L-1] is the sample at position L, top to bottom of the printed tree) and the
// neighbour merges (N-1 cells: the merge that joins positions P and P+1). stack: 2N-1 cells of
// work (first as the conversion work, then the walk's stack); nothing is allocated.
void TRWALK(std::int32_t n, std::span<Cell> pairs, std::span<Cell> leaf_order, std::span<Cell> neighbours,
            std::span<Cell> stack);

}  // namespace darnek
