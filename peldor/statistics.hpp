// Group statistics of every output column: gathering of the values, the self-adjusting step
// that picks a column's unit from its mean, and the seven printable cells.
#pragma once

#include <array>
#include <string>

#include "peldor/columns.hpp"
#include "peldor/data_files.hpp"
#include "peldor/tables.hpp"

namespace peldor {

// What differs between the program's statistics and the listing that another program runs over
// the same code.
struct StatsStyle {
  std::string_view count_format;  // cell 1 for more than one value
  bool mean_sd;                   // `SDM` (standard deviation of the mean) is computed
};
inline constexpr StatsStyle kPeldorStats{"(I5)", true};
// MORVANEL's listing of its selected specimens: the count through I8, no `SDM`.
inline constexpr StatsStyle kListingStats{"(I8)", false};

// Per column.
struct ColumnStats {
  std::array<std::int32_t, kMaxColumns> n{};  // `N`, values gathered
  std::array<double, kMaxColumns> sum{};      // `SUM`
  std::array<double, kMaxColumns> ssq{};      // `SSQ`
  std::array<float, kMaxColumns> l{};         // `L`, the current specimen's value
  std::array<float, kMaxColumns> am{};        // `AM`, group mean
  std::array<float, kMaxColumns> sd{};        // `SD`
  std::array<float, kMaxColumns> sdm{};       // `SDM`
  std::array<float, kMaxColumns> ul{};        // `UL`
  std::array<float, kMaxColumns> ll{};        // `LL`
  std::array<std::array<std::string, 7>, kMaxColumns> cell;  // CELL(1..7), 8 characters each
};

// The value of a present concentration on the scale of the statistics: its base-10 logarithm
// (a negative concentration is the failure stop) or the value itself.
float scale_value(float x, bool logs);
// The same for the value of column k of a specimen read from a file: a concentration not greater
// than zero under logarithms names the file, record, specimen and component.
float scale_value(const Specimen& s, const Columns& cols, int k, bool logs);

// A value of that scale in the column's unit.
float in_unit(float v, float off, bool logs);

// `N`, `SUM`, `SSQ` and `L` of every column set to 0.
void reset_sums(ColumnStats& st);

// Adds one value of the statistics' scale to a column.
void add_value(ColumnStats& st, int k, float v);

// Adds the present values of one specimen.
void gather(ColumnStats& st, const Columns& cols, const Specimen& s, bool logs);

// Reads every specimen of `channel` from its start and gathers it.
void statistics_pass(int channel, const ParameterFile& par, const Columns& cols, ColumnStats& st, bool logs);
void statistics_pass(SpecimenFile& in, const Columns& cols, ColumnStats& st, bool logs);

// The self-adjusting step: a new column code from each column's mean, then the column setup.
void self_adjust(ColumnStats& st, Columns& cols, bool logs);

// The seven cells of every column. `basis` (may be null) gets "E" for columns with fewer than
// two values.
void make_cells(ColumnStats& st, const Columns& cols, bool logs, const StatsStyle& style, char* basis);

// End-of-data step: the self-adjusting step when asked, then the cells.
void end_of_data(ColumnStats& st, Columns& cols, bool logs, bool adjust, const StatsStyle& style, char* basis);

// One 32-bit value through FMTT(d + 1) into an 8-character cell.
std::string value_cell(float v, int decimals);

}  // namespace peldor
