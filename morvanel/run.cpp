// MORVANEL's main routine: the dialogue, the attempts of the core group, the search, the listing
// and the end messages, in their order.
#include <memory>

#include "morvanel/morvanel.hpp"
#include "recordio/recordio.hpp"
#include "telmar/console.hpp"

namespace morvanel {

using telmar::console::is_yes;

MorvanelRun::MorvanelRun()
    : flavour(telmar::morvanel_flavour()),
      tables(flavour.specimen_limit),
      cg(flavour.specimen_limit),
      mis(flavour.resume_channel) {}

telmar::CoreContext MorvanelRun::core() { return telmar::CoreContext{flavour, setup, tables, groups, cg, eig, mis}; }

namespace {

void end_of_run(MorvanelRun& r) {
  using namespace telmar::console;
  auto& io = recordio::io();
  constexpr int kCon = recordio::kConsole;
  io.write(kCon, "('0NUMBER OF MATCHING SPECIMENS SELECTED FROM THE COMPARISON GROUPS = ',I3)", r.NMATCH);
  if (is_yes(r.ANSSEL)) {
    // Asked also when nothing matched: the listing of an empty selected file.
    for (;;) {
      io.write(kCon, "('$DO YOU WANT AN PELDOR LISTING OF THESE SPECIMENS? ')");
      io.read(kCon, "(A1)", r.ANSMOR);
      if (is_yes(r.ANSMOR)) {
        peldor_listing(r.PNAME, r.SELNAM, r.setup.RNAME, r.setup.TITLE, r.ANSLOG);
        break;
      }
      if (r.ANSMOR == 'N' || r.ANSMOR == 'n') break;
    }
  }
  // Closed before they are listed: output that the file system could not take is the failure
  // stop here, and the files are not reported as created.
  io.close_files();
  empty(2);
  line("MORVANEL RUN COMPLETED");
  empty(2);
  if (is_yes(r.ANSSEL)) io.write(kCon, "('       SELECTED SPECIMEN DATA FILE CREATED = ',A30)", r.SELNAM);
  io.write(kCon, "('       COMPUTATION RESUME FILE CREATED = ',A30)", r.setup.RNAME);
  empty(5);
}

}  // namespace

void run() {
  recordio::Routine here("MORVNL");
  auto r = std::make_unique<MorvanelRun>();
  if (run_dialogue(*r) == DialogueEnd::Proceed) {
    telmar::take_answers(r->setup, r->ANSLOG, r->ANSHOT, r->ANSCOV, r->ANSELM, r->sel);
    r->cg.MISS = r->MISS;
    telmar::CoreContext c = r->core();
    // A core group too small for its variates ends with its record: no search.
    if (telmar::run_attempts(c) == telmar::AttemptsEnd::Done) run_search(*r);
  }
  end_of_run(*r);
}

}  // namespace morvanel
