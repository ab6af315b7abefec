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

void ask_miss(TelmarRun& r) {
  empty();
  line("ENTER VALUE FOR MISSING DATA PARAMETER (MISS)");
  empty();
  io().write(kCon, "('     ',A)", "MISS = 1  SPECIMENS WITH MISSING DATA TO BE DELETED FROM THE GROUP");
  io().write(kCon, "('     ',A)", "MISS = 2  GROUP AVERAGE VALUES ENTERED FOR MISSING DATA");
  io().write(kCon, "('     ',A)", "MISS = 3  VALUES CALCULATED TO MAXIMIZE THE PROBALITY OF   A SPECIMEN");
  io().write(kCon, "(' ',14X,A)", "BELONGING TO THE CORE GROUP ENTERED  FOR MISSING DATA");
  io().write(kCon, "('     ',A)", "MISS = 4  AS 3 EXCEPT PRELIMINARY MATRICIES NOT PRINTED");
  io().write(kCon, "('     ',A)", "MISS = 5  USER SUPPLIED VALUES ENTERED FOR MISSING DATA");
  empty();
  r.MISS = recordio::dialogue::ask_choice(recordio::dialogue::Choice(1, 5),
                                          [] { question("MISS = "); }, [] { question("MISS = "); });
}

void ask_user_values(TelmarRun& r) {
  empty();
  line("ENTER VALUES TO BE USED FOR MISSING DATA FOR THE FOLLOWING VARIATES");
  io().write(kCon, "('      ',A)", "USE E10.4 FORMAT (0.XXXX EXX)");
  empty();
  for (int i = 0; i < r.sel.NSEL; ++i) {
    io().write(kCon, "('$      VARIATE ',A2,' = ')", r.sel.SSYM[i]);
    io().read(kCon, "(E10.4)", r.USRVAL[i]);
    if (is_yes(r.ANSLOG)) r.USRVAL[i] = recordio::log10_checked(r.USRVAL[i]);
  }
}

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

// Reads group G's data input file to its end. False when the specimen limit is passed.
bool read_group(TelmarRun& r, int g) {
  recordio::Routine here("INPUT");
  std::string idin;
  std::array<float, kMaxVariates> raw{};
  while (read_specimen(kDataChannel, r.par, is_yes(r.ANSLOG), idin, raw)) {
    if (r.tables.NTOT >= r.tables.limit) {
      write_termination(kResumeChannel,
                        "NUMBER OF SPECIMENS EXCEEDS LIMIT OF THE PROGRAM.   COMPUTATION TERMINATED.");
      return false;
    }
    store_specimen(r.tables, r.sel, g, r.MISS, r.USRVAL, idin, raw);
  }
  return true;
}

}  // namespace

DialogueEnd run_dialogue(TelmarRun& r) {
  recordio::Routine here("DIALOG");
  const auto& stamp = recordio::run_stamp();
  r.setup.CDATE = stamp.date;
  r.setup.CTIME = stamp.time;

  empty(8);
  io().write(kCon, "(' ',22X,'PROGRAM TELMAR')");
  empty(2);

  r.ANSLOG = ask_yes_no("SHOULD LOGARITHMS OF DATA BE USED FOR COMPUTATION? ");
  r.ANSHOT = ask_yes_no("THROUGH THE USE OF THE HOTELLING T STATISTIC? ",
                        [] { line("SHOULD PROBABILITY CALCULATIONS BE ADJUSTED FOR THE NUMBER OF SPECIMENS"); });

  r.PNAME = ask_file("PARAMETER FILE = ", false, [](const std::string& n) { return open_input(kParameterChannel, n); });
  datafiles::read_parameter_file(kParameterChannel, datafiles::ComponentFields::SymbolOnly, r.par);
  r.setup.RNAME = ask_file("OUTPUT FILE FOR COMPUTATION RESUME = ", true, [](const std::string& n) {
    return open_output(kResumeChannel, n, recordio::Carriage::Printer);
  });

  select_variates(r.par, r.sel, false);
  ask_miss(r);
  if (r.MISS == 5) ask_user_values(r);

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
  const auto open_vectors = [](const std::string& n) {
    io().close(kParameterChannel);
    return open_output(kVectorChannel, n, recordio::Carriage::None);
  };
  r.ANSSTD = ask_yes_no("SHOULD A STANDARDIZED CHARACTERISTIC VECTOR FILE BE CREATED? ");
  if (is_yes(r.ANSSTD)) {
    r.STDNAM = ask_file("STANDARDIZED CHARACTERISTIC VECTOR FILE = ", false, open_vectors);
  } else {
    r.ANSORD = ask_yes_no("SHOULD AN ORDINARY CHARACTERISTIC VECTOR FILE BE CREATED? ");
    if (is_yes(r.ANSORD)) r.ORDNAM = ask_file("ORDINARY CHARACTERISTIC VECTOR FILE = ", false, open_vectors);
  }
  r.setup.PCTEL = r.setup.ELIM * 100.0f;

  empty();
  line("ENTER CORE GROUP TITLE");
  question("TITLE (A60) = ");
  r.TITLE[0] = read_text(60);
  int g = 0;
  for (;;) {
    r.DNAME[static_cast<std::size_t>(g)] =
        ask_file("DATA INPUT FILE = ", false, [](const std::string& n) { return open_input(kDataChannel, n); });
    if (!read_group(r, g)) return DialogueEnd::SpecimenLimit;
    ++g;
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
