// Text plots of the logarithms: the group plot of every column's mean with its standard
// deviation and Student t bars, and the individual plot of one specimen.
#pragma once

#include <string>

#include "peldor/columns.hpp"
#include "peldor/report.hpp"
#include "peldor/data_files.hpp"
#include "peldor/statistics.hpp"

namespace peldor {

// The characters of one group plot row from plot column 1 on, or "<" alone when the whole bar
// lies left of the plot. `ipos` is the mean's plot column, `it` and `is` the bar widths.
std::string group_row(int ipos, int it, int is);

// Plot column of a mean (group plot) or of a specimen's value (individual plot).
int group_position(float am, int code);
int individual_position(float l, int code);

// `PLOT` 2 or 5: bars of the group standard deviation; 3 or 6: of the means' (SD becomes SDM for
// the rest of the cycle).
void group_plot(int out, const PageHeader& h, const AdjustedCycle* adjusted, const Columns& cols, ColumnStats& st,
                int plot);

// The individual plot of one specimen, on a new page.
void individual_plot(int out, const PageHeader& h, const ParameterFile& par, const Columns& cols,
                     const Specimen& s);

}  // namespace peldor
