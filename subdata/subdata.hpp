// RIDURUA: copies the samples named in a labels file, in that order, from a master data file into
// a sub data file of fixed layout, and reports on the console the labels that have no match.
//
// The master data file is read twice through two record formats the user types: the data record
// format picks the value part out of every line, the label format the label of every sample. The
// value parts pass through the dummy file, from which they are read back as free-form numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace subdata {

// Channels of the run.
inline constexpr int kMasterChannel = 1;  // master data file, read twice
inline constexpr int kDummyChannel = 2;   // dummy file: value parts written, then read back
inline constexpr int kLabelsChannel = 3;  // labels file, one wanted label per line
inline constexpr int kSubChannel = 9;     // sub data file, written

// Table sizes and text lengths, fixed at build time.
inline constexpr int kMaxLines = 500;      // LINE
inline constexpr int kMaxSamples = 1000;   // LABEL, VALTAB
inline constexpr int kMaxElements = 30;    // VALTAB
inline constexpr int kMaxWanted = 1000;    // SUBLAB
inline constexpr std::size_t kLineLength = 150;
inline constexpr std::size_t kLabelLength = 10;
inline constexpr std::size_t kNameLength = 25;
inline constexpr std::size_t kTextLength = 70;  // TITLE, FMTD, FMTL

// The run's tables. Text tables start blank; only the first NLINES, NMAST and NOUT entries are
// ever filled or used.
struct Tables {
  std::vector<std::string> LINE;    // value parts of the master data file's lines, as FMTD reads them
  std::vector<std::string> LABEL;   // label of every master sample, as FMTL reads it
  std::vector<double> VALTAB;       // NMAST by NELEM values, sample by sample
  std::vector<std::string> SUBLAB;  // wanted labels: first 7 characters of a line and 3 blanks
  std::string TITLE = std::string(kTextLength, ' ');
  std::string FMTD = std::string(kTextLength, ' ');
  std::string FMTL = std::string(kTextLength, ' ');
  std::int32_t NMAST = 0, NELEM = 0, NLINES = 0, NOUT = 0;
};

// Stops the run (plain failure stop) when a count is larger than its table; a count of zero or
// less is accepted and runs with empty loops.
void check_counts(const Tables& t);

// Sizes the tables for the counts (after check_counts), every text blank.
void size_tables(Tables& t);

// Reads the master data file (value parts through FMTD, copied to the dummy file; labels through
// FMTL), the values back from the dummy file and the wanted labels from the labels file. The four
// channels are open.
void read_inputs(Tables& t);

// The record format of one sample in the sub data file: six values to a record, up to four
// records of values for at most 24 elements, five for 25 to 30.
std::string_view sample_format(int nelem);

// Index of the first master sample whose label equals the wanted label over all 10 characters,
// or -1 when none does.
int find_label(const Tables& t, std::string_view wanted);

// Writes every matched sample to the sub data file in the order of the labels file, reports each
// unmatched label on the console, then the trailing title and data record format records.
void write_sub_file(const Tables& t);

// The whole run: dialogue, files, tables, sub data file, "Stop - Program terminated.".
void run();

}  // namespace subdata
