// The questions of the run, in the order asked, with their re-asks and refusals.
#include <cstdint>

#include <functional>

#include "peldor/dialogue_util.hpp"
#include "peldor/run.hpp"
#include "recordio/dialogue.hpp"
#include "recordio/recordio.hpp"

namespace peldor {

namespace {

namespace dialogue = recordio::dialogue;

// Asks for a file name until `open` succeeds; there is no other way out but the end of input.
template <class Open>
void ask_file(std::string_view question, std::string& name, Open open) {
  // The attempt to open is itself the acceptance test, so the channel is ready for use once this
  // returns.
  name = dialogue::ask_file_name([&] { recordio::io().write(recordio::kConsole, question); }, 30, open);
}

// A menu shown whole before every asking; `accept` refuses a choice that does not fit.
std::int32_t ask_menu(std::string_view menu, std::string_view question, std::int32_t high,
                      const std::function<bool(std::int32_t)>& accept) {
  const auto show = [&] {
    recordio::io().write(recordio::kConsole, menu);
    recordio::io().write(recordio::kConsole, question);
  };
  return dialogue::ask_choice(dialogue::Choice(1, high), show, show, accept);
}

constexpr std::string_view kFitMenu =
    "(/,'               CONTROL PARAMETER CHOICES ARE',/,'   PARAMETER                     EFFECT',/,"
    "'      FIT     1 = NO STATISTICAL CALCULATIONS MADE',/,"
    "'              2 = STATISTICS CALCULATED ONLY ON UNADJUSTED DATA',/,"
    "'              3 = BEST RELATIVE FIT MADE TO GROUP MEANS ',/,"
    "'              4 = BEST RELATIVE FIT MADE TO SPECIFIED DATA ')";

// Choices 1 and 4 are the two without group plots; the check made under FIT = 1 depends on these
// numbers.
constexpr std::string_view kPlotMenu =
    "(/,'      PLOT    1 = NO PLOTS MADE',/,'              2 = ONLY GROUP PLOTS WITH GROUP SDS MADE',/,"
    "'              3 = ONLY GROUP PLOTS WITH MEAN SDS MADE',/,'              4 = ONLY INDIVIDUAL PLOTS MADE',/,"
    "'              5 = INDIVIDUAL + GROUP PLOTS WITH GROUP SDS MADE',/,"
    "'              6 = INDIVIDUAL + GROUP PLOTS WITH MEAN SDS MADE')";

}  // namespace

// Later questions depend on earlier answers: channels are opened before they are read, the columns
// are settled before FIT, and FIT before PLOT and self adjustment.
void dialogue(PeldorRun& r) {
  recordio::Routine here("DIALOG");
  auto& io = recordio::io();
  ask_file("('$     DATA FILE TO BE PROCESSED = ')", r.data_name,
           [&](const std::string& n) { return io.open_existing(kDataChannel, n); });
  ask_file("(/,'$     MATERIAL PARAMETER FILE = ')", r.parameter_name,
           [&](const std::string& n) { return io.open_existing(kParameterChannel, n); });
  ask_file("(/,'$     PELDOR OUTPUT FILE = ')", r.report_name, [&](const std::string& n) {
    return io.create_new(kReportChannel, n, recordio::Carriage::Printer);
  });
  io.write(recordio::kConsole, "(/,'$     TITLE OF DATA GROUP (A60) = ')");
  r.title.assign(60, ' ');
  io.read(recordio::kConsole, "(A60)", r.title);

  // Must come before the column selection, which matches the typed symbols against par.
  read_parameter_file(kParameterChannel, r.par);

  r.logs = ask_yes_no("(/,'$     SHOULD LOGARITHMS OF THE DATA BE USED FOR COMPUTATION? ')") == 'Y';
  ask_column_selection(r.par, r.cols);

  // These values stand when logarithms are declined: statistics on unadjusted data, and a plot
  // value of 0, which lies outside the menu's 1 to 6.
  r.fc.fit = 2;
  r.plot = 0;
  if (r.logs) {
    r.fc.fit = ask_menu(kFitMenu, "(/,'$     FIT = ')", 4, [&](std::int32_t fit) {
      // The test is whether the selection was run, not whether the order changed: retyping the
      // file order still rules out 3 and 4.
      if (r.cols.reordered && fit >= 3) {
        io.write(recordio::kConsole, "(/,'      BEST REALTIVE FIT CANNOT BE MADE ON RESEQUENCED DATA')");
        return false;
      }
      return true;
    });
    if (r.fc.fit >= 3) {
      r.fit_file = ask_yes_no("(/,'$     DO YOU WANT TO CREATE A BEST RELATIVE FIT DATA FILE? ')") == 'Y';
      if (r.fit_file)
        ask_file("(/,'$     BEST RELATIVE FIT DATA FILE = ')", r.fit_name,
                 [&](const std::string& n) { return io.create_new(kFitChannel, n); });
      // Needs fc.fit stored already, since it picks its questions by it, and the units and offsets
      // that the column setup put into cols.
      fit_dialogue(r.cols, r.fc);
    }
    r.plot = ask_menu(kPlotMenu, "(/,'$     PLOT = ')", 6, [&](std::int32_t plot) {
      // FIT = 1 computes no group statistics to plot, so 2, 3, 5 and 6 are refused.
      if (r.fc.fit == 1 && plot != 1 && plot != 4) {
        io.write(recordio::kConsole, "(/,'      FIT AND PLOT SELECTIONS ARE INCOMPATABLE')");
        return false;
      }
      return true;
    });
  }
  // Under FIT = 1 the question is skipped and adjust keeps the value it had.
  if (r.fc.fit != 1)
    r.adjust = ask_yes_no("(/,/,'$     SHOULD OUTPUT PARAMETERS BE SELF ADJUSTING? ')") == 'Y';
}

}  // namespace peldor
