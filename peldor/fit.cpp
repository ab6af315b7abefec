/*
 * Shifts each specimen's logarithms by its mean deviation from a set of reference values, which
 * removes a common factor from the concentrations. The dialogue fills FitChoices with the basis
 * components, the flags and, for fit 4, the reference itself; for fit 3 the reference is the means
 * already in ColumnStats. fit_specimen applies the shift and leaves the means it used in
 * FitChoices, where reference_cells picks them up, so it has to run first.
 */
#include "peldor/fit.hpp"

#include <cmath>

#include "peldor/dialogue_util.hpp"
#include "recordio/recordio.hpp"

namespace peldor {

namespace {

void basis_dialogue(const Columns& cols, FitChoices& fc) {
  auto& io = recordio::io();
  io.write(recordio::kConsole,
           "(/,'      DESIGNATE COMPONENTS FOR BEST RELATIVE FIT BASIS',/,"
           "'      I FOR INCLUSION--E FOR EXCLUSION--S FOR START OVER')");
  int k = 0;
  while (k < cols.ncomp) {
    fc.basis[k] = ' ';
    io.write(recordio::kConsole, "('      ',A9,' ')", cols.cname[k]);
    const char c = read_char();
    fc.basis[k] = c;
    if (c == 'I' || c == 'E') {
      ++k;
    } else if (c == 'S') {
      k = 0;
    }
  }
}

void reference_dialogue(const Columns& cols, FitChoices& fc) {
  auto& io = recordio::io();
  io.write(recordio::kConsole,
           "(/,'      TYPE IN CONCENTRATIONS TO BE FITTED AFTER THOSE',/,"
           "'     COMPONENTS TO BE INCLUDED IN BEST RELATIVE FIT BASIS')");
  for (int k = 0; k < cols.ncomp; ++k) {
    fc.ref[k] = 0.0F;
    fc.basis[k] = 'E';
    io.write(recordio::kConsole, "('      ',A9,' IN ',A3,' ')", cols.cname[k], cols.unit[k]);
    float value = 0.0F;
    io.read(recordio::kConsole, "(F10.0)", value);
    if (value > 0.0F) {
      fc.basis[k] = 'I';
      // The reference is kept as a logarithm with the column's offset added: 2.5 with an offset of
      // 4 is stored as 4.39794, and reference_cells subtracts the 4 again for display.
      fc.ref[k] = recordio::log10_checked(value) + cols.off[k];
    }
  }
  io.write(recordio::kConsole, "(/,'      TYPE IDENTIFICATION OF THESE DATA (A80) ')");
  fc.refid.assign(80, ' ');
  io.read(recordio::kConsole, "(A80)", fc.refid);
}

void flag_dialogue(const Columns& cols, FitChoices& fc) {
  auto& io = recordio::io();
  for (;;) {
    io.write(recordio::kConsole, "(/,'      FLAG COMPONENTS TO BE BRF ADJUSTED WITH ASTERISKS (S FOR START OVER)')");
    bool again = false;
    int k = 0;
    while (k < cols.ncomp && !again) {
      io.write(recordio::kConsole, "('      ',A9,' (',A1,') ')", cols.cname[k], fc.basis[k]);
      const char c = read_char();
      if (c == '*' || c == ' ') {
        fc.flag[k] = c;
        ++k;
      } else if (c == 'S') {
        again = true;
      }
    }
    if (!again) return;
  }
}

}  // namespace

void fit_dialogue(const Columns& cols, FitChoices& fc) {
  recordio::Routine here("FITDLG");
  if (fc.fit == 3)
    basis_dialogue(cols, fc);
  else
    reference_dialogue(cols, fc);
  // Comes last because its prompt shows the basis letter just chosen for each component.
  flag_dialogue(cols, fc);
}

void fit_specimen(Specimen& s, const Columns& cols, ColumnStats& st, FitChoices& fc) {
  std::array<float, kMaxColumns> l{};
  std::array<bool, kMaxColumns> present{};
  float fitlog = 0.0F;
  float nbas = 0.0F;
  for (int k = 0; k < cols.ncomp; ++k) {
    const float x = s.raw[cols.iord[k]];
    // Missing is a value of exactly 0.0; a present 1.0 ppm (logarithm 0) takes part in the fit.
    present[k] = x != 0.0F;
    if (present[k]) l[k] = datafiles::log10_concentration(x, s, cols.sym[k]);
    if (fc.fit == 4) st.am[k] = fc.ref[k];
    fc.fitted_mean[k] = st.am[k];
    fc.shows_reference[k] = fc.basis[k] != 'E' && st.am[k] != 0.0F;
    if (fc.basis[k] != 'E' && present[k]) {
      // Logs 2.0 and 3.0 against means 1.9 and 2.7 sum to 0.4, so fitlog becomes 0.2 and flagged
      // values are multiplied by 10**-0.2, about 0.63.
      fitlog += l[k] - st.am[k];
      nbas += 1.0F;
    }
  }
  // A specimen without any basis component present is left as it is (factor 1).
  fitlog = nbas > 0.0F ? fitlog / nbas : 0.0F;
  // A second pass is needed because the shift is known only after the whole basis has been summed.
  for (int k = 0; k < cols.ncomp; ++k) {
    float& value = s.raw[cols.iord[k]];
    if (!present[k]) {
      value = 0.0F;
      continue;
    }
    // Unflagged components may belong to the basis, yet they keep their logarithm and enter the
    // statistics unshifted.
    if (fc.flag[k] == '*') l[k] -= fitlog;
    add_value(st, k, l[k]);
    value = std::pow(10.0F, l[k]);
  }
}

void reference_cells(const Columns& cols, const FitChoices& fc, AdjustedCycle& adjusted) {
  // Runs over the full width so that columns past ncomp get blank cells.
  for (int k = 0; k < kMaxColumns; ++k) {
    adjusted.flag[k] = fc.flag[k];
    adjusted.refc[k] = std::string(8, ' ');
    if (k < cols.ncomp && fc.shows_reference[k])
      adjusted.refc[k] = value_cell(std::pow(10.0F, fc.fitted_mean[k] - cols.off[k]), cols.dec[k]);
  }
  adjusted.fit = fc.fit;
  adjusted.refid = fc.refid;
}

}  // namespace peldor
