// TELMAR's console dialogue and the input of the core group and the comparison groups.
#include <string_view>

#include "recordio/recordio.hpp"
#include "telmar/console.hpp"
#include "telmar/telmar.hpp"

namespace telmar {

namespace {
using namespace console;
auto& io() { return recordio::io(); }
constexpr int kCon = recordio::kConsole;

// The MISS menu's choice records.
constexpr std::array<std::string_view, 6> kMissMenu = {
    "('     MISS = 1  SPECIMENS WITH MISSING DATA TO BE DELETED FROM THE GROUP')",
    "('     MISS = 2  GROUP AVERAGE VALUES ENTERED FOR MISSING DATA')",
    "('     MISS = 3  VALUES CALCULATED TO MAXIMIZE THE PROBALITY OF   A SPECIMEN')",
    "(' ',14X,'BELONGING TO THE CORE GROUP ENTERED  FOR MISSING DATA')",
    "('     MISS = 4  AS 3 EXCEPT PRELIMINARY MATRICIES NOT PRINTED')",
    "('     MISS = 5  USER SUPPLIED VALUES ENTERED FOR MISSING DATA')",
};

// Settles how the missing values of comparison group G are treated. comparison_missing later makes
// best fits for a group with SGMISS 2 and enters averages for any other value. Index 0 is not
// used, since the core group goes by MISS.
void ask_sgmiss(TelmarRun& r, int g) {
  const auto menu = [] {
    line("ENTER MISSING DATA PARAMETER FOR THIS SUBGROUP");
    empty();
    io().write(kCon, "('     ',A)", "SGMISS = 1  GROUP AVERAGE VALUES ENTERED FOR MISSING DATA");
    io().write(kCon, "('     ',A)", "SGMISS = 2  VALUES CALCULATED TO MAXIMIZE THE PROBABILITY OF SPECIMENS");
    io().write(kCon, "(' ',16X,A)", "BELONGING TO THE CORE GROUP ENTERED FOR MISSING DATA");
    empty();
    question("SGMISS = ");
  };
  r.groups.SGMISS[static_cast<std::size_t>(g)] =
      static_cast<std::int16_t>(recordio::dialogue::ask_choice(recordio::dialogue::Choice(1, 2), menu, menu));
}

}  // namespace

// Settles the record format, variate selection, MISS and user values before the first data file is
// named, because each file is read as soon as it is opened and store_specimen applies these
// answers to every record. A change of order here would store specimens under unsettled answers.
DialogueEnd run_dialogue(TelmarRun& r) {
  recordio::Routine here("DIALOG");
  ask_opening({"(' ',22X,'PROGRAM TELMAR')", kParameterChannel, kResumeChannel, false, kMissMenu,
               "('      USE E10.4 FORMAT (0.XXXX EXX)')"},
              {r.ANSLOG, r.ANSHOT, r.PNAME, r.par, r.setup, r.sel, r.MISS, r.USRVAL});

  r.ANSCOV = ask_yes_no("SHOULD VARIANCE-COVARIANCE MATRIX BE PRINTED? ", [] { empty(); });
  r.ANSCOR = ask_yes_no("SHOULD CORRELATION MATRIX BE PRINTED? ");
  r.ANSHIS = ask_yes_no("SHOULD HISTOGRAMS OF STANDARDIZED CHARACTERISTIC COORDINATES BE PLOTTED? ");
  r.ANSELM = ask_yes_no("SHOULD NONMATCHING MEMBERS BE ELIMINATED FROM CORE GROUP? ");
  if (is_yes(r.ANSELM)) {
    r.ANSCHG = ask_yes_no("SHOULD PROBABILITY FOR ELIMINATION FROM CORE (0.050) BE CHANGED? ");
    if (is_yes(r.ANSCHG)) {
      question("ELIM = ");
      io().read(kCon, "(F5.3)", r.setup.ELIM);
    }
  }
  // The parameter file's channel is closed here before the vector file is opened, so within this
  // dialogue it is closed only if a vector file is asked for.
  const auto open_vectors = [](const std::string& n) {
    io().close(kParameterChannel);
    return open_output(kVectorChannel, n, recordio::Carriage::None);
  };
  r.ANSSTD = ask_yes_no("SHOULD A STANDARDIZED CHARACTERISTIC VECTOR FILE BE CREATED? ");
  if (is_yes(r.ANSSTD)) {
    r.STDNAM = ask_file("STANDARDIZED CHARACTERISTIC VECTOR FILE = ", false, open_vectors);
  } else {
    // Asked only when the standardized file is declined: both kinds are written on the same
    // channel, so a run opens at most one of them here.
    r.ANSORD = ask_yes_no("SHOULD AN ORDINARY CHARACTERISTIC VECTOR FILE BE CREATED? ");
    if (is_yes(r.ANSORD)) r.ORDNAM = ask_file("ORDINARY CHARACTERISTIC VECTOR FILE = ", false, open_vectors);
  }
  // Must follow the ELIM question, so that the percentage printed in the histogram legend matches
  // the limit in use: 0.05 gives 5.0.
  r.setup.PCTEL = r.setup.ELIM * 100.0f;

  empty();
  line("ENTER CORE GROUP TITLE");
  question("TITLE (A60) = ");
  r.TITLE[0] = read_text(60);
  // G is 0 for the core group and 1 upward for the comparison groups. It indexes the titles and
  // file names and is also the status that read_group gives the specimens.
  int g = 0;
  for (;;) {
    r.DNAME[static_cast<std::size_t>(g)] =
        ask_file("DATA INPUT FILE = ", false, [](const std::string& n) { return open_input(kDataChannel, n); });
    // read_group has already written the limit record on the resume channel, so nothing is added
    // here; NGRP is left unset on this path.
    if (!read_group(kDataChannel, kResumeChannel, r.par, is_yes(r.ANSLOG), r.sel, g, r.MISS, r.USRVAL, r.tables)) return DialogueEnd::SpecimenLimit;
    ++g;
    // After G is raised this is the start of the group that may follow, and also one past the end
    // of the group just read. With 30 core specimens IFIRST(1) is 31; 12 more in the first
    // comparison group make IFIRST(2) 43.
    r.groups.IFIRST[static_cast<std::size_t>(g)] = r.tables.NTOT + 1;
    empty();
    io().write(kCon, "('       ENTER TITLE OF COMPARISON GROUP NO. ',I1)", static_cast<std::int32_t>(g));
    line("A CARRIAGE RETURN WITH NO ENTRY WILL TERMINATE SUBGROUPS");
    question("TITLE (A60) = ");
    const std::string title = read_text(60);
    // After nine comparison groups the tenth title is read and discarded.
    if (g > kMaxGroups || title == std::string(60, ' ')) break;
    r.TITLE[static_cast<std::size_t>(g)] = title;
    if (r.MISS == 3 || r.MISS == 4) ask_sgmiss(r, g);
  }
  // G counts the core group too: leaving the loop with G = 2 means one comparison group.
  r.groups.NGRP = g - 1;

  empty(2);
  io().write(kCon, "(' ',8X,'TELMAR RUN IN PROGRESS')");
  empty(5);
  return DialogueEnd::Proceed;
}

void write_end_messages(const TelmarRun& r) {
  empty(2);
  line("TELMAR RUN COMPLETED");
  empty(2);
  if (is_yes(r.ANSSTD)) io().write(kCon, "('       STANDARDIZED CHARACTERISTIC VECTOR FILE CREATED = ',A30)", r.STDNAM);
  if (is_yes(r.ANSORD)) io().write(kCon, "('       ORDINARY CHARACTERISTIC VECTOR FILE CREATED = ',A30)", r.ORDNAM);
  io().write(kCon, "('       COMPUTATION RESUME FILE CREATED = ',A30)", r.setup.RNAME);
  empty(5);
}

}  // namespace telmar
