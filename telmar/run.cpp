// TELMAR's main routine: the dialogue, the attempts and the outputs after them, in their order.
#include "recordio/recordio.hpp"
#include "telmar/telmar.hpp"

namespace telmar {

TelmarRun::TelmarRun()
    : flavour(telmar_flavour()),
      tables(flavour.specimen_limit),
      cg(flavour.specimen_limit),
      mis(flavour.resume_channel) {
  TITLE.fill(std::string(60, ' '));
  DNAME.fill(std::string(30, ' '));
  groups.SGMISS.fill(1);
}

CoreContext TelmarRun::core() { return CoreContext{flavour, setup, tables, groups, cg, eig, mis}; }

void run() {
  recordio::Routine here("TELMAR");
  auto r = std::make_unique<TelmarRun>();
  if (run_dialogue(*r) == DialogueEnd::Proceed) {
    CoreSetup& s = r->setup;
    take_answers(s, r->ANSLOG, r->ANSHOT, r->ANSCOV, r->ANSELM, r->sel);
    s.TITLE = r->TITLE[0];
    s.DNAME = r->DNAME[0];
    r->cg.MISS = r->MISS;
    CoreContext c = r->core();
    if (run_attempts(c) == AttemptsEnd::Done) {
      if (r->groups.NGRP > 0) write_comparison_pages(*r);
      if (is_yes(r->ANSHIS)) write_histograms(*r);
      write_vector_file(*r);
      if (is_yes(r->ANSCOR) && !(r->cg.MISS == 4 && r->cg.ITER < 4)) write_correlation_page(*r);
    }
  }
  // Closed before they are listed: output that the file system could not take is the failure
  // stop here, and the files are not reported as created.
  recordio::io().close_files();
  write_end_messages(*r);
}

}  // namespace telmar
