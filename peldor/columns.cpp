/*
 * Decides which component each output column shows and how its values are scaled. Columns start
 * out in parameter file order; the selection dialogue may then overwrite that arrangement from the
 * left, so that only ncomp tells how many entries count. The magnitude code of each column's
 * component finally yields its decimals, unit and log offset. The parameter file must therefore
 * have been read first, and the arrangement settled before the codes are looked up.
 */
#include "peldor/columns.hpp"

#include "peldor/dialogue_util.hpp"
#include "recordio/recordio.hpp"

namespace peldor {

// Entries from NVPAR on get blank names and symbols; code is not set here but in
// ask_column_selection.
void columns_in_file_order(const ParameterFile& par, Columns& cols) {
  cols.ncomp = par.NVPAR;
  for (int k = 0; k < kMaxColumns; ++k) {
    cols.iord[k] = k;
    cols.cname[k] = k < par.NVPAR ? par.CNAME[k] : std::string(8, ' ');
    cols.sym[k] = k < par.NVPAR ? par.PSYM[k] : std::string(2, ' ');
  }
  cols.reordered = false;
}

namespace {

void select_columns(const ParameterFile& par, Columns& cols) {
  recordio::Routine here("SELECT");
  auto& io = recordio::io();
  io.write(recordio::kConsole,
           "(/,'      ENTER IDENTIFIERS OF THE COMPONENTS IN THE ORDER IN WHICH ',/,"
           "'      YOU WANT THEM TO APPEAR IN THE OUTPUT ',/,"
           "'      SINGLE CHARACTER IDS SHOULD BE RIGHT ADJUSTED',/,"
           "'                A CARRIAGE RETURN WITHOUT ENTRY WILL TERMINATE THE SERIES',/)");
  std::array<std::string, kMaxColumns> chosen;
  int k = 0;
  // Only the first component of a symbol can be chosen and no symbol twice, so at most `NPAR`
  // columns are filled; the series ends with an empty answer.
  for (;;) {
    io.write(recordio::kConsole, "('$     TWO CHARACTER ID OF COMPONENT NO. ',I2,' = ')",
             static_cast<std::int32_t>(k + 1));
    std::string s(2, ' ');
    io.read(recordio::kConsole, "(A2)", s);
    // Both characters count in the comparisons, so " K" and "K " are different symbols.
    if (s == "  ") break;
    bool listed = false;
    for (int i = 0; i < k; ++i) listed = listed || chosen[i] == s;
    if (listed) {
      io.write(recordio::kConsole, "('      VARIATE ',A2,' ALREADY LISTED',/)", s);
      continue;
    }
    int found = -1;
    for (int j = 0; j < par.NVPAR && found < 0; ++j)
      if (par.PSYM[j] == s) found = j;
    if (found < 0) {
      io.write(recordio::kConsole,
               "(/,'      COMPONENT ',A2,' NOT ON PARAMETER FILE LIST',/,'      REENTER COMPONENT ID ',/)", s);
      continue;
    }
    chosen[k] = s;
    cols.iord[k] = found;
    cols.cname[k] = par.CNAME[found];
    cols.sym[k] = par.PSYM[found];
    ++k;
  }
  // An empty first answer gives zero columns.
  cols.ncomp = k;
  cols.reordered = true;
}

}  // namespace

void ask_column_selection(const ParameterFile& par, Columns& cols) {
  columns_in_file_order(par, cols);
  const char answer =
      ask_yes_no("(/,'$     DO YOU WANT TO SELECT AND/OR REORDER THE COMPONENTS FOR OUTPUT? ')");
  if (answer == 'Y') select_columns(par, cols);
  // iord leads back to the parameter file: with component 4 in the first column, code[0] becomes
  // MAG[4].
  for (int k = 0; k < cols.ncomp; ++k) cols.code[k] = par.MAG[cols.iord[k]];
  column_setup(cols);
}

void column_setup(Columns& cols) {
  for (int k = 0; k < cols.ncomp; ++k) {
    const Magnitude& m = magnitude(cols.code[k]);
    cols.dec[k] = m.decimals;
    cols.unit[k] = std::string(m.unit);
    cols.off[k] = m.offset;
  }
}

}  // namespace peldor
