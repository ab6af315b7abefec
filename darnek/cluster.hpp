// Aggregative clustering: CLSAGG joins the two closest clusters N-1 times, recomputing the
// closeness of the union to every other cluster by the method's update rule.
#pragma once

#include <cstdint>
#include <span>

#include "darnek/cells.hpp"
#include "darnek/choices.hpp"

namespace darnek {

// CLSAGG(N, D, PAIRS, LEVEL, METHOD, KIND, SIZE, ROWOFF, NEXT).
//   n       number of samples, at least 2 (the caller refuses fewer).
//   d       reads and destroys: the packed lower triangle with its diagonal, N(N+1)/2 real cells,
//           row I holding D(I,1)..D(I,I). On return it holds negated, adjusted and updated
//           entries of no further use.
//   pairs   writes cells 1 to 2(N-1) (integers): merge K in cells 2K-1 (the retired, higher
//           numbered representative) and 2K (the surviving, lower one), the representative
//           form. Cells 2N-1 and 2N are not touched. At least 2(N-1) cells.
//   level   writes cells 1 to N-1 (reals): the level of merge K, the merge value for distances
//           and its negation for similarities, so a level carries the sign of the matrix as
//           read. Cell N is not touched. At least N-1 cells.
//   size, rowoff, next
//           work (integers), N cells each: cluster sizes, row offsets I(I-1)/2 and the links of
//           the list of active samples. The interpreter passes W1, W2 and W3.
// Every operation is rounded to 32 bits, left to right as the rules are written.
void CLSAGG(std::int32_t n, std::span<Cell> d, std::span<Cell> pairs, std::span<Cell> level, Method method,
            MatrixKind kind, std::span<Cell> size, std::span<Cell> rowoff, std::span<Cell> next);

}  // namespace darnek
