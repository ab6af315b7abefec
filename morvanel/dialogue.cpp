// MORVANEL's console dialogue and the input of the core group.
#include <array>
#include <string_view>

#include "morvanel/morvanel.hpp"
#include "recordio/recordio.hpp"
#include "telmar/console.hpp"

namespace morvanel {

namespace {
using namespace telmar::console;
// Short local name for the one recordio instance that this program's phases share.
auto& io() { return recordio::io(); }
constexpr int kCon = recordio::kConsole;

// The MISS menu's choice records, in MORVANEL's own wording and spacing.
constexpr std::array<std::string_view, 6> kMissMenu = {
    "('     MISS = 1  SPECIMENS WITH MISSING DATA TO BE DELETED FROM  THE GROUP')",
    "('     MISS = 2  CORE GROUP AVERAGE VALUES ENTERED FOR MISSING DAT A')",
    "('     MISS = 3  VALUES CALCULATED TO MAXIMIZE THE PROBALITY OF  A SPECIMEN')",
    "(' ',14X,'BELONGING TO THE CORE GROUP ENTERED  FOR MISSING DATA')",
    "('     MISS = 4  AS 3 EXCEPT PRELIMINARY MATRICIES NOT PRINTED')",
    "('     MISS = 5  USER SUPPLIED VALUES ENTERED FOR MISSING DATA')",
};

}  // namespace

// Fills r in the order the console asks, because later steps lean on earlier answers: read_group
// needs the parameters and selection taken in the opening. On SpecimenLimit, run() skips the core
// group and the search, but end_of_run still closes the files and lists them.
DialogueEnd run_dialogue(MorvanelRun& r) {
  recordio::Routine here("DIALOG");
  // A symbol can be selected only once.
  ask_opening({"(' ',22X,'PROGRAM MORVANEL')", kParameterChannel, kResumeChannel, true, kMissMenu,
               "('       DATA TO BE IN PARTS PER MILLION IN  E10.4 FORMAT (0.XXXX EXX)')"},
              {r.ANSLOG, r.ANSHOT, r.PNAME, r.par, r.setup, r.sel, r.MISS, r.USRVAL});

  r.ANSCOV = ask_yes_no("SHOULD VARIANCE-COVARIANCE MATRIX BE PRINTED? ", [] { empty(); });
  // The flagging level serves both the elimination and the selection: always asked.
  r.ANSCHG = ask_yes_no("BE CHANGED FROM 0.05? ", [] {
    question("SHOULD THE PROBABILITY OF BELONGING TO THE CORE GROUP AT WHICH");
    line("SPECIMENS ARE FLAGGED FOR POSSIBLE ELIMINATION FROM THE CORE");
    line("OR FOR POSSIBLE SELECTION AMONG THE COMPARISON SPECIMENS");
  });
  // On a no, ELIM keeps the value setup already holds.
  if (is_yes(r.ANSCHG)) {
    question("ELIM = ");
    io().read(kCon, "(F5.3)", r.setup.ELIM);
  }
  // On a yes, search_file leaves out each entry whose percent is at or below PCTEL.
  r.ANSRES = ask_yes_no("IN THE RESUME BE RESTRICTED TO FLAGGED SPECIMENS? ",
                        [] { line("SHOULD THE LISTING OF COMPARISON GROUP SPECIMEN PROBABILITIES"); });
  r.ANSELM = ask_yes_no("SHOULD NONMATCHING MEMBERS BE ELIMINATED FROM THE CORE GROUP? ");
  r.ANSSEL = ask_yes_no("SHOULD A SELECTED SPECIMEN DATA FILE BE CREATED? ");
  // On a no, SELNAM stays blank and search_file copies no matches.
  if (is_yes(r.ANSSEL))
    r.SELNAM = ask_file("SELECTED SPECIMEN DATA FILE = ", false, [](const std::string& n) {
      // peldor_listing opens it again by the name kept in PNAME.
      io().close(kParameterChannel);  // the parameter file, already read
      return open_output(kSelectedChannel, n, recordio::Carriage::None);
    });
  // Must follow the ELIM answer: search_file compares percentages with PCTEL, so 0.05 becomes 5.0.
  r.setup.PCTEL = r.setup.ELIM * 100.0f;

  empty();
  line("ENTER CORE GROUP TITLE");
  question("TITLE (A60) = ");
  r.setup.TITLE = read_text(60);
  r.DNAME = ask_file("DATA INPUT FILE = ", false, [](const std::string& n) { return open_input(kDataChannel, n); });
  // setup keeps the core group's file name, since run_search overwrites r.DNAME with each
  // comparison file, which also reuses channel 1.
  r.setup.DNAME = r.DNAME;
  if (!telmar::read_group(kDataChannel, kResumeChannel, r.par, is_yes(r.ANSLOG), r.sel, telmar::kComplete, r.MISS,
                          r.USRVAL, r.tables)) return DialogueEnd::SpecimenLimit;

  empty(4);
  io().write(kCon, "(' ',24X,'MORVANEL RUN IN PROGRESS')");
  empty(5);
  return DialogueEnd::Proceed;
}

}  // namespace morvanel
