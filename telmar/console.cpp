// The console conventions of the core-group programs.
#include "telmar/console.hpp"

namespace telmar::console {

namespace {
auto& io() { return recordio::io(); }
constexpr int kCon = recordio::kConsole;
}  // namespace

char ask_yes_no(std::string_view text, const std::function<void()>& before) {
  return recordio::dialogue::ask_yes_no(text, recordio::dialogue::Answer::AsTyped, before);
}

// On return the file is already open on its channel, because the accepting call of open did it;
// callers can read or write at once.
std::string ask_file(std::string_view text, bool empty_first, const std::function<bool(const std::string&)>& open) {
  return recordio::dialogue::ask_file_name(
      [&] {
        if (empty_first) empty();
        question(text);
      },
      30, open);
}

bool open_input(int channel, const std::string& name) {
  // The channel is given up first, since ask_file calls this again on the same channel after a
  // refused name.
  io().close(channel);
  return io().open_existing(channel, name);
}

bool open_output(int channel, const std::string& name, recordio::Carriage cc) {
  io().close(channel);
  return io().create_new(channel, name, cc);
}

std::int32_t ask_miss(std::span<const std::string_view> choices) {
  empty();
  line("ENTER VALUE FOR MISSING DATA PARAMETER (MISS)");
  empty();
  for (std::string_view record : choices) io().write(kCon, record);
  empty();
  const auto prompt = [] { question("MISS = "); };
  return recordio::dialogue::ask_choice(recordio::dialogue::Choice(1, 5), prompt, prompt);
}

void ask_user_values(const Selection& sel, bool logs, std::string_view note, std::array<float, kMaxVariates>& USRVAL) {
  empty();
  line("ENTER VALUES TO BE USED FOR MISSING DATA FOR THE FOLLOWING VARIATES");
  io().write(kCon, note);
  empty();
  for (int i = 0; i < sel.NSEL; ++i) {
    io().write(kCon, "('$      VARIATE ',A2,' = ')", sel.SSYM[i]);
    // Under Fortran's rule for E10.4, digits typed without a decimal point get four implied
    // decimals: 25000 reads as 2.5.
    io().read(kCon, "(E10.4)", USRVAL[i]);
    if (logs) USRVAL[i] = recordio::log10_checked(USRVAL[i]);
  }
}

// The Opening is const but its members are references, so each answer lands directly in the
// caller's variables.
void ask_opening(const OpeningTexts& t, const Opening& a) {
  const auto& stamp = recordio::run_stamp();
  a.setup.CDATE = stamp.date;
  a.setup.CTIME = stamp.time;

  empty(8);
  io().write(kCon, t.title_record);
  empty(2);

  a.ANSLOG = ask_yes_no("SHOULD LOGARITHMS OF DATA BE USED FOR COMPUTATION? ");
  // The question runs over two records; the callback shows the first half, so a repeated asking
  // brings back both.
  a.ANSHOT = ask_yes_no("THROUGH THE USE OF THE HOTELLING T STATISTIC? ",
                        [] { line("SHOULD PROBABILITY CALCULATIONS BE ADJUSTED FOR THE NUMBER OF SPECIMENS"); });

  const int pch = t.parameter_channel, rch = t.resume_channel;
  a.PNAME = ask_file("PARAMETER FILE = ", false, [pch](const std::string& n) { return open_input(pch, n); });
  // Must come before select_variates, which looks the typed symbols up in a.par.
  datafiles::read_parameter_file(pch, datafiles::ComponentFields::SymbolOnly, a.par);
  a.setup.RNAME = ask_file("OUTPUT FILE FOR COMPUTATION RESUME = ", true, [rch](const std::string& n) {
    return open_output(rch, n, recordio::Carriage::Printer);
  });

  select_variates(a.par, a.sel, t.reject_repeats);
  a.MISS = ask_miss(t.miss_choices);
  // Asked only after the selection, because the prompts run over the NSEL symbols chosen there.
  if (a.MISS == 5) ask_user_values(a.sel, is_yes(a.ANSLOG), t.user_values_note, a.USRVAL);
}

void select_variates(const ParameterFile& par, Selection& sel, bool reject_repeats) {
  sel.NSEL = 0;
  empty();
  line("SELECT AND ORDER THE VARIATES TO BE USED IN THE COMPUTATION");
  line("BY ENTERING TWO CHARACTER SYMBOLS FOR THEM");
  line("(SINGLE LETTER SYMBOLS RIGHT ADJUSTED)");
  line("A CARRIAGE RETURN WITHOUT ENTRY WILL END THE SERIES");
  empty();
  // i is the slot being filled and moves on only when a symbol is accepted, so NSEL is i - 1 at
  // the top of each pass and a refused answer is asked again under the same number. A full table
  // ends the series without a blank answer.
  for (std::int32_t i = 1; i <= kMaxVariates;) {
    io().write(kCon, "('$      VARIATE ',I2,' = ')", i);
    const std::string sym = read_text(2);
    if (reject_repeats) {
      bool repeated = false;
      // A blank answer cannot count as a repeat: it returns below before being stored.
      for (int j = 0; j < sel.NSEL && !repeated; ++j) repeated = sel.SSYM[j] == sym;
      if (repeated) {
        empty();
        io().write(kCon, "('       VARIATE ',A2,' HAS ALREADY BEEN ENTERED')", sym);
        continue;
      }
    }
    if (sym == "  ") return;
    // Zero means not found, as positions count from 1; the first of equal symbols in the parameter
    // file is taken.
    int found = 0;
    for (int j = 1; j <= par.NVPAR && found == 0; ++j)
      if (par.PSYM[j - 1] == sym) found = j;  // all two characters, case counts
    if (found == 0) {
      empty();
      io().write(kCon, "('       VARIATE ',A2,' NOT FOUND IN PARMETER FILE')", sym);
      continue;
    }
    ++sel.NSEL;
    sel.SSYM[i - 1] = sym;
    // IPOS keeps the position in the parameter file, SSYM the order of entry. With file symbols
    // SI, AL, FE, typing FE then SI gives IPOS 3, 1 and NSEL 2.
    sel.IPOS[i - 1] = found;
    ++i;
  }
}

}  // namespace telmar::console
