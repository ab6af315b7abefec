// The arithmetic of the comparison file search: one record's deviations from the core means with
// its missing values treated, its best fit, and its percent probability of belonging to the core.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "numerics/numerics.hpp"
#include "telmar/coregroup.hpp"

namespace morvanel {

// What the core group fixes for the whole search.
struct SearchBasis {
  int NSEL = 0;
  std::array<int, telmar::kMaxVariates> IPOS{};  // position of each selected variate in a record
  std::array<float, telmar::kMaxVariates> MEAN{};
  std::array<float, telmar::kMaxVariates> USRVAL{};
  std::int32_t NDF = 0;
  std::int32_t MISS = 0;  // as the core group leaves it for the search (1 to 5)
  bool logs = false;
};

// The deviation that stands for an unknown one, to be estimated by the best fit.
inline constexpr float kUnknownDeviation = 100.0f;

// One record's deviations CDEV(1..NSEL).
struct Deviations {
  std::array<float, telmar::kMaxVariates> CDEV{};
  bool missing = false;  // a selected value is missing ("M")
  bool any_present = false;  // at least one selected value is present
};

// CDEV of the record RAW (values as read): the deviation of each present value (of its base-10
// logarithm under logarithms, a negative value being the failure stop) from the core mean; a
// missing value gets 0.0 (MISS 2), the typed value's deviation (MISS 5) or 100.0.
// With `source` the failure stop names the file, record, specimen and component of the value.
struct RecordSource {
  int channel = 0;
  long record = 0;  // the record where the specimen begins
  std::string_view ident;
  const std::array<std::string, telmar::kMaxVariates>* symbols = nullptr;  // the parameter file's
};
Deviations deviations(const SearchBasis& b, const std::array<float, telmar::kMaxVariates>& RAW,
                      const RecordSource* source = nullptr);

// The best fit of a record with missing values (MISS 3 or 4): every deviation of exactly 100.0
// is an unknown and takes its estimate; no mean is added.
void fit_unknowns(const numerics::EIGCOM& eig, numerics::MISCOM& mis, int nsel,
                  std::array<float, telmar::kMaxVariates>& CDEV);

// The percent probability CPCT of a squared distance CD2, with NDF2 = NDF - NSEL + 1 for both
// Hotelling answers. With no variate selected: 100 (F = 0, P = 1) without dividing.
float search_percent(const SearchBasis& b, float cd2);

}  // namespace morvanel
