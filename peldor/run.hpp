// The program's run: its dialogue, then the passes over the data file.
#pragma once

#include <string>

#include "peldor/columns.hpp"
#include "peldor/fit.hpp"
#include "peldor/data_files.hpp"
#include "peldor/statistics.hpp"

namespace peldor {

// Channels of the run.
inline constexpr int kParameterChannel = 1;
inline constexpr int kDataChannel = 2;
inline constexpr int kFitChannel = 3;
inline constexpr int kReportChannel = 4;

// The run state: one instance per run, passed to the phases by reference.
struct PeldorRun {
  std::string data_name = std::string(30, ' ');
  std::string parameter_name = std::string(30, ' ');
  std::string report_name = std::string(30, ' ');
  std::string fit_name = std::string(30, ' ');  // best relative fit data file
  std::string title = std::string(60, ' ');     // `TITLE`
  bool logs = false;                             // log answer
  bool adjust = false;                           // self-adjust answer
  bool fit_file = false;                         // best-relative-fit-file answer
  int plot = 0;                                  // `PLOT`
  ParameterFile par;
  Columns cols;
  ColumnStats st;
  FitChoices fc;
};

// Every question of the run, the files opened and the parameter file read.
void dialogue(PeldorRun& r);

// The passes after the dialogue: statistics, pages and plots of the unadjusted cycle, the
// specimen pass, and for a best relative fit the adjusted cycle.
void passes(PeldorRun& r);

// The whole program.
void run();

}  // namespace peldor
