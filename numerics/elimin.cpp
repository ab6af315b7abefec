// ELIMIN: the estimates of a specimen's missing values, or the failure page and an estimate of
// 10.0 for every unknown when the system cannot be solved.
#include "numerics/missing_system.hpp"
#include "recordio/recordio.hpp"

namespace numerics {

void write_missing_system_page(int channel) {
  recordio::io().write(channel,
                       "('1',10X,'MISSING DATA COULD NOT BE REPLACED WITH LEAST VIZIREV CALCULATED VALUES')");
}

void ELIMIN(MISCOM& mis, int N) {
  if (solve_missing_system(mis, N)) return;
  write_missing_system_page(mis.resume_channel());
  // The callers add each estimate to its core mean, so every missing value becomes the mean
  // plus 10.0. With more unknowns than the area holds, all of its estimates are set.
  const int n = N < kMaxUnknowns ? N : kMaxUnknowns;
  for (int i = 1; i <= n; ++i) mis.MISEST[i - 1] = 10.0f;
}

}  // namespace numerics
