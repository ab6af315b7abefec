// The best relative fit: its dialogue (basis or reference concentrations, and the flags of the
// adjusted components) and the fit of one specimen.
#pragma once

#include <array>
#include <string>

#include "peldor/columns.hpp"
#include "peldor/report.hpp"
#include "peldor/data_files.hpp"
#include "peldor/statistics.hpp"

namespace peldor {

struct FitChoices {
  int fit = 2;                                         // `FIT`
  std::array<char, kMaxColumns> basis{};               // `BASIS`: 'I' in the basis, 'E' excluded
  std::array<char, kMaxColumns> flag{};                // `FLAG`: '*' adjusted, blank not
  std::array<float, kMaxColumns> ref{};                // `REF`: typed reference, log10 ppm
  std::string refid = std::string(80, ' ');            // `REFID`
  // The reference each column was fitted to (log10 ppm) and whether the reference row shows it;
  // kept from the specimen pass so the adjusted pages can show it in their own unit.
  std::array<float, kMaxColumns> fitted_mean{};
  std::array<bool, kMaxColumns> shows_reference{};
  FitChoices() {
    basis.fill(' ');
    flag.fill(' ');
  }
};

// `FIT` 3: the basis designation; `FIT` 4: the reference concentrations and their
// identification. Then, for both, the flags.
void fit_dialogue(const Columns& cols, FitChoices& fc);

// Fits one specimen (the adjusted values replace the specimen's values; missing values stay
// 0.0) and adds every present value, adjusted or not, to the sums of the adjusted cycle.
void fit_specimen(Specimen& s, const Columns& cols, ColumnStats& st, FitChoices& fc);

// The reference row of the adjusted pages, in each column's current unit and decimals.
void reference_cells(const Columns& cols, const FitChoices& fc, AdjustedCycle& adjusted);

}  // namespace peldor
