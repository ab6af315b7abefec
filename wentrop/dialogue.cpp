// WENTROP's questions, in the order of the run. Every question is preceded by one empty record;
// questions leave the cursor behind their text.
#include <string>

#include "datafiles/datafiles.hpp"
#include "recordio/dialogue.hpp"
#include "recordio/recordio.hpp"
#include "wentrop/run.hpp"

namespace wentrop {

namespace {

namespace dlg = recordio::dialogue;
auto& io() { return recordio::io(); }
constexpr int kCon = recordio::kConsole;

// WENTROP's texts stand right behind their carriage control.
void line(std::string_view text) { dlg::line(text, 0); }
void question(std::string_view text) { dlg::question(text, 0); }

std::int32_t read_number(std::string_view fmt) {
  std::int32_t v = 0;
  io().read(kCon, fmt, v);
  return v;
}

// A file name, asked again, empty record included, until the file opens.
std::string ask_file(std::string_view text, int channel, bool output) {
  return dlg::ask_file_name(
      [&] {
        dlg::empty();
        question(text);
      },
      30,
      [&](const std::string& name) {
        io().close(channel);
        return output ? io().create_new(channel, name) : io().open_existing(channel, name);
      });
}

// "Y", "y", "N" or "n"; anything else asks again.
bool ask_yes_no(std::string_view text) {
  return dlg::is_yes(dlg::ask_yes_no(
      [&] {
        dlg::empty();
        question(text);
      },
      dlg::Answer::Folded));
}

// A menu shown again, heading included, until the answer lies in 1..high (an empty answer
// reads 0 and shows it again).
int ask_menu(std::string_view heading, std::span<const std::string> items, std::string_view prompt, int high) {
  const auto show = [&] {
    dlg::empty();
    line(heading);
    for (const std::string& item : items) line(item);
    question(prompt);
  };
  return dlg::ask_choice(dlg::Choice(1, high), show, show);
}

void select_variates(WentropRun& r, const SIMCOM& s) {
  dlg::empty();
  line("SELECT AND ORDER THE VARIATES TO BE USED IN THE COMPUTATION");
  line("BY ENTERING TWO CHARACTER SYMBOLS FOR THEM");
  line("(OR SINGLE CHARACTERS RIGHT ADJUSTED IN TWO SPACES)");
  line("CARRIAGE RETURN WITHOUT ENTRY WILL TERMINATE THE SERIES.");
  if (r.TYPE == InputType::CharacteristicVectors) line("USE VECTOR NUMBERS AS SYMBOLS FOR CHARACTERISTIC VECTORS.");
  r.NSEL = 0;
  for (std::int32_t i = 1; i <= s.NVAR;) {
    dlg::empty();
    io().write(kCon, "('$     VARIATE ',I2,' = ')", i);
    const std::string sym = dlg::read_text(2);
    if (sym == "  ") return;
    int found = 0;
    // Both characters compared exactly: a single character must be typed right-adjusted.
    for (int j = 1; j <= s.NVAR && found == 0; ++j)
      if (r.SYM[static_cast<std::size_t>(j - 1)] == sym) found = j;
    if (found == 0) {
      io().write(kCon, "('0    SYMBOL NOT IN PARAMETER FILE')");
      continue;
    }
    // A symbol selected before is a further variate with the same values.
    r.NSEL += 1;
    r.VSYM[static_cast<std::size_t>(i - 1)] = r.SYM[static_cast<std::size_t>(found - 1)];
    r.INDX[static_cast<std::size_t>(i - 1)] = found;
    ++i;
  }
}

// Record 1 skipped, record 2 the data record format (kept as text: it is compiled at the first
// specimen), then up to 36 component symbols.
void read_parameter_file(WentropRun& r, SIMCOM& s) {
  datafiles::ParameterFile p;
  datafiles::read_parameter_file(kParameterChannel, datafiles::ComponentFields::SymbolOnly, p);
  r.layout = p.LAYOUT;
  for (int j = 0; j < p.NVPAR; ++j) r.SYM[static_cast<std::size_t>(j)] = p.PSYM[static_cast<std::size_t>(j)];
  s.NVAR = static_cast<std::int16_t>(p.NVPAR);
}

}  // namespace

void dialogue(WentropRun& r, SIMCOM& s) {
  recordio::Routine here("WENTRP");
  io().write(kCon, "('1',25X,'PROGRAM WENTROP')");
  dlg::empty(5);

  r.matrix_name = ask_file("OUTPUT FILE FOR DARNEK = ", kMatrixChannel, true);

  static const std::string type_items[] = {"     1 = DATA IN ARBITRARY USER GIVEN FORMAT",
                                           "     2 = CHARACTERISTIC VECTOR COORDINATES"};
  r.TYPE = static_cast<InputType>(ask_menu("TYPE OF DATA IN INPUT FILE", type_items, "            TYPE = ", 2));

  if (r.TYPE == InputType::SpecimenData) {
    r.parameter_name = ask_file("PARAMETER FILE = ", kParameterChannel, false);
  } else {
    for (;;) {
      dlg::empty();
      question("NUMBER OF VARIATES (I2 FORMAT) = ");
      const std::int32_t n = read_number("(I2)");
      // More than the 36 symbols and values a specimen can have is asked again; 0 or less
      // leaves nothing to select.
      if (n <= kMaxVariates) {
        s.NVAR = static_cast<std::int16_t>(n);
        break;
      }
    }
  }

  dlg::empty();
  line("TYPE TITLE(A40)");
  question("     TITLE = ");
  r.TITLE = dlg::read_text(60);

  s.XMISS = 0.0F;

  static const auto coefficient_items = [] {
    std::array<std::string, kCoefficients.size()> items;
    for (const CoefficientInfo& c : kCoefficients)
      items[static_cast<std::size_t>(number(c.coefficient) - 1)] =
          "     " + std::to_string(number(c.coefficient)) + " = " + std::string(c.menu);
    return items;
  }();
  r.IDIST = static_cast<Coefficient>(ask_menu("TYPE OF SIMILARITY COEFFICIENTS TO BE CALCULATED (IDIS T)",
                                              coefficient_items, "            IDIST  =  ", 7));

  if (r.TYPE == InputType::SpecimenData) {
    static const std::string form_items[] = {"     1 = CALCULATIONS MADE ON RAW SCORES OR CONCENTRATIONS ",
                                             "     2 = CALCULATIONS MADE ON LOG TRANSFORMED DATA"};
    r.ILOG = ask_menu("FORM OF DATA TO BE USED (ILOG)", form_items, "            ILOG = ", 2);
    r.data_form = recordio::write_text(30, "(A)", r.ILOG == 1 ? "DATA UNALTERED" : "DATA LOGGED");
  }

  r.sorted = ask_yes_no("DO YOU WANT A SORTED MATRIX PRINTED? ");
  if (r.sorted) {
    r.sorted_name = ask_file("OUTPUT FILE FOR SORTED MATRIX = ", kSortedChannel, true);
    dlg::empty();
    line("ENTER THE NUMBER OF SORTED ITEMS YOU WANT PRINTED OUT OR EACH SPECIMEN");
    question("NUMBER PRINTED = ");
    // The row's own identifier and that many neighbours; an empty or negative answer leaves
    // the own identifier alone, which a block always prints.
    const std::int32_t typed = read_number("(I3)");
    r.NSORT = typed + 1 > 0 ? typed + 1 : 1;
  }

  if (ask_yes_no("IS A MISSING DATUM INDICATED BY OTHER THAN 0.0 OR A BLANK FIELD? ")) {
    dlg::empty();
    question("ENTER MISSING DATUM CODE (NUMERIC WITH DECIMAL) ");
    io().read(kCon, "(F8.4)", s.XMISS);
  }

  if (r.TYPE == InputType::SpecimenData) read_parameter_file(r, s);

  select_variates(r, s);

  r.input_name = ask_file("INPUT FILE = ", kInputChannel, false);
}

}  // namespace wentrop
