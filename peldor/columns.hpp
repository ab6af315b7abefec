// The output columns: which component each column shows, its name, and the unit, decimals and
// log offset of its magnitude code. Also the dialogue that selects and reorders the columns.
#pragma once

#include <array>
#include <string>

#include "peldor/data_files.hpp"
#include "peldor/tables.hpp"

namespace peldor {

struct Columns {
  int ncomp = 0;                                  // `NCOMP`, number of output columns
  std::array<int, kMaxColumns> iord{};            // `IORD`, component (0-based) of each column
  std::array<std::string, kMaxColumns> cname;     // `CNAME`, name of each column's component
  std::array<std::string, kMaxColumns> sym;       // symbol of each column's component
  std::array<int, kMaxColumns> code{};            // column code (magnitude code of the column)
  std::array<int, kMaxColumns> dec{};             // `DEC`
  std::array<std::string, kMaxColumns> unit;      // `UNIT`
  std::array<float, kMaxColumns> off{};           // `OFF`
  bool reordered = false;                         // the selection dialogue was run
};

// Columns = the components in file order, each at its component's magnitude code.
void columns_in_file_order(const ParameterFile& par, Columns& cols);

// Asks whether to select and/or reorder; on "Y" or "y" runs the selection dialogue. Then sets
// every column's code from its component and runs the column setup.
void ask_column_selection(const ParameterFile& par, Columns& cols);

// Decimals, unit and log offset of every column from its column code.
void column_setup(Columns& cols);

}  // namespace peldor
