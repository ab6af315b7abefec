// The QL iteration with its iteration limit as a parameter, so that the path of an eigenvalue
// that does not converge can be exercised. Programs call TQL2 (numerics.hpp), not this.
#pragma once

#include "numerics/numerics.hpp"

namespace numerics {

// Iterations TQL2 allows for one eigenvalue before it gives up on it.
inline constexpr int kQlIterationLimit = 30;

// TQL2 with `iteration_limit` in place of kQlIterationLimit.
void ql_iteration(EIGCOM& eig, int N, int& IERR, int iteration_limit);

}  // namespace numerics
