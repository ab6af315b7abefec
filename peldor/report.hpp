// The analysis report pages: one page per block of at most 12 columns, with the specimen rows,
// the statistic rows and the footnotes.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "peldor/columns.hpp"
#include "peldor/data_files.hpp"
#include "peldor/statistics.hpp"
#include "recordio/recordio.hpp"

namespace peldor {

// One statistic row: its record format and the cell (0-based) it shows.
struct StatRow {
  std::string_view format;
  int cell;
};

// What differs between the program's pages and a listing over the same code.
struct PageTexts {
  std::array<StatRow, 7> log_rows;
  std::array<StatRow, 6> raw_rows;
  std::string_view footnotes;
};
extern const PageTexts kPeldorPages;
// MORVANEL's listing of its selected specimens: shorter count and limit labels, no empty record
// after the mean row, one before the percent row, and its own spelling of the flag footnote.
extern const PageTexts kListingPages;

// The fit heading and rows of the adjusted cycle.
struct AdjustedCycle {
  int fit = 3;                        // 3: fit to the group means; 4: to typed concentrations
  std::string refid;                  // `REFID` (80 characters) for `FIT` 4
  std::array<char, kMaxColumns> flag{};  // `FLAG` of each column
  std::array<std::string, kMaxColumns> refc;  // `REFC` of each column, 8 characters
};

// Everything a page header names.
struct PageHeader {
  std::string report_name;       // the report's own file name (A30)
  std::string data_name;         // the data file listed (A30)
  std::string created_name;      // best relative fit data file created, or empty
  std::string title;             // `TITLE` (A60)
  recordio::Stamp stamp = recordio::run_stamp();  // date and time of the file line
};

// The first lines of every page and plot: the file line and, when the best relative fit data
// file was created, the line that names it.
void write_file_lines(int out, const PageHeader& h);

// The page header of the pages and the group plots: the file lines, the title and, in the
// adjusted cycle, its fit heading.
void write_page_header(int out, const PageHeader& h, const AdjustedCycle* adjusted);

// Writes every block of the pages on channel `out`, the specimen rows read from `in` from its
// start. `with_stats` false (`FIT` 1) writes the specimen rows only. `adjusted` is null in the
// unadjusted cycle.
void write_pages(int out, int in, const PageHeader& h, const ParameterFile& par, const Columns& cols,
                 const ColumnStats& st, bool logs, bool with_stats, const AdjustedCycle* adjusted,
                 const PageTexts& texts);
// The same over the specimens of a data file that the run goes over more than once.
void write_pages(int out, SpecimenFile& in, const PageHeader& h, const Columns& cols, const ColumnStats& st,
                 bool logs, bool with_stats, const AdjustedCycle* adjusted, const PageTexts& texts);

// The record format of one specimen row of the block IB1..IB2, built piece by piece into
// `ROWFMT` (120 characters, its characters after the closing piece kept from the last row);
// returns the part that is the format.
std::string_view build_row_format(std::string& rowfmt, const std::array<int, kBlockColumns>& piece_decimals,
                                  int count);

}  // namespace peldor
