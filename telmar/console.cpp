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

std::string ask_file(std::string_view text, bool empty_first, const std::function<bool(const std::string&)>& open) {
  return recordio::dialogue::ask_file_name(
      [&] {
        if (empty_first) empty();
        question(text);
      },
      30, open);
}

bool open_input(int channel, const std::string& name) {
  io().close(channel);
  return io().open_existing(channel, name);
}

bool open_output(int channel, const std::string& name, recordio::Carriage cc) {
  io().close(channel);
  return io().create_new(channel, name, cc);
}

void select_variates(const ParameterFile& par, Selection& sel, bool reject_repeats) {
  sel.NSEL = 0;
  empty();
  line("SELECT AND ORDER THE VARIATES TO BE USED IN THE COMPUTATION");
  line("BY ENTERING TWO CHARACTER SYMBOLS FOR THEM");
  line("(SINGLE LETTER SYMBOLS RIGHT ADJUSTED)");
  line("A CARRIAGE RETURN WITHOUT ENTRY WILL END THE SERIES");
  empty();
  for (std::int32_t i = 1; i <= kMaxVariates;) {
    io().write(kCon, "('$      VARIATE ',I2,' = ')", i);
    const std::string sym = read_text(2);
    if (reject_repeats) {
      bool repeated = false;
      for (int j = 0; j < sel.NSEL && !repeated; ++j) repeated = sel.SSYM[j] == sym;
      if (repeated) {
        empty();
        io().write(kCon, "('       VARIATE ',A2,' HAS ALREADY BEEN ENTERED')", sym);
        continue;
      }
    }
    if (sym == "  ") return;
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
    sel.IPOS[i - 1] = found;
    ++i;
  }
}

}  // namespace telmar::console
