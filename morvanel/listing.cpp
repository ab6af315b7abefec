// PELDOR's statistics of the selected specimens at the end of a run: its column selection,
// statistics and pages over the selected specimen data file, appended to the computation resume
// file, with no fit, no plot and the listing's own texts.
#include <string_view>

#include "morvanel/morvanel.hpp"
#include "peldor/columns.hpp"
#include "peldor/dialogue_util.hpp"
#include "peldor/report.hpp"
#include "peldor/statistics.hpp"
#include "recordio/recordio.hpp"

namespace morvanel {

namespace {

// The listing's own channels: the selected specimen data file and the parameter file.
constexpr int kListParameterChannel = 1;
constexpr int kListDataChannel = 2;

std::string trimmed(const std::string& name) {
  const std::size_t end = name.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

// The names were handed over by the caller: a file that does not open is the failure stop.
void open_handed_file(int channel, const std::string& name, std::string_view what) {
  const std::string whole = trimmed(name);
  if (recordio::io().open_existing(channel, whole)) return;
  recordio::Error e("the " + std::string(what) + " does not open");
  e.file = whole;
  e.channel = channel;
  throw e;
}

}  // namespace

std::string listing_name(const std::string& name) {
  std::string shown = trimmed(name);
  if (shown.size() < 14) shown.resize(14, ' ');
  return shown;
}

void peldor_listing(const std::string& parameter_name, const std::string& selected_name,
                    const std::string& resume_name, const std::string& title, char log_answer) {
  recordio::Routine here("PELDOR");
  auto& io = recordio::io();
  const recordio::Stamp stamp = recordio::take_stamp();
  // Closing the selected specimen data file completes it.
  for (int ch = 1; ch <= 3; ++ch) io.close(ch);
  io.write(recordio::kConsole, "(/,/,/,/,/,'                        PROGRAM PELDOR',/,/,/)");
  open_handed_file(kListDataChannel, selected_name, "selected specimen data file");
  open_handed_file(kListParameterChannel, parameter_name, "parameter file");

  peldor::ParameterFile par;
  peldor::read_parameter_file(kListParameterChannel, par);
  peldor::Columns cols;
  peldor::ask_column_selection(par, cols);
  const bool adjust = peldor::ask_yes_no("(/,/,'$     SHOULD OUTPUT PARAMETERS BE SELF ADJUSTING? ')") == 'Y';
  const bool logs = log_answer == 'Y' || log_answer == 'y';

  // The selected file is read once; the statistics and every block of columns go over it.
  peldor::SpecimenFile selected(kListDataChannel, par);
  peldor::ColumnStats st;
  peldor::statistics_pass(selected, cols, st, logs);
  // No basis designation is kept.
  peldor::end_of_data(st, cols, logs, adjust, peldor::kListingStats, nullptr);

  peldor::PageHeader h;
  h.report_name = listing_name(resume_name);
  h.data_name = listing_name(selected_name);
  h.title = title;
  h.stamp = stamp;
  peldor::write_pages(kResumeChannel, selected, h, cols, st, logs, true, nullptr, peldor::kListingPages);
}

}  // namespace morvanel
