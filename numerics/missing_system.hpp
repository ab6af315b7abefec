// The arithmetic of a specimen's missing-value system, apart from its failure page, so that it
// can be exercised on its own. Programs call ELIMIN (numerics.hpp), not this.
#pragma once

#include "numerics/numerics.hpp"

namespace numerics {

// Unknowns the missing-value system holds (MISMAT is 10 x 10).
inline constexpr int kMaxUnknowns = 10;

// Solves MISMAT * MISEST = -MISRHS for N unknowns by Gaussian elimination with complete
// pivoting in 32-bit reals and writes MISEST(1..N). Returns false, leaving MISEST as it was,
// when the system cannot be solved: a zero pivot, a single unknown (the elimination runs past
// the last row), or more than kMaxUnknowns unknowns. N < 1: nothing to solve, returns true.
bool solve_missing_system(MISCOM& mis, int N);

// The failure page of the missing-value system on the resume channel: a new page, ten blanks,
// then the message.
void write_missing_system_page(int channel);

}  // namespace numerics
