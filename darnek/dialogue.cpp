// The console dialogue of the clustering program and the card deck it writes.
#include "darnek/dialogue.hpp"

#include <string_view>

#include "darnek/cards.hpp"
#include "darnek/choices.hpp"
#include "recordio/dialogue.hpp"
#include "recordio/recordio.hpp"

namespace darnek {

namespace {

namespace dlg = recordio::dialogue;
auto& io() { return recordio::io(); }

// A console record; its first character is the carriage control. A question is written the
// same way: nothing follows its text, so the cursor stays behind it.
void say(std::string_view record) { io().write(recordio::kConsole, "(A)", record); }
// Holds views only, so the strings behind them must outlive the call.
void say(const std::vector<std::string_view>& records) {
  for (std::string_view r : records) say(r);
}

// Pads or cuts to exactly 80 columns: "TI" gains 78 blanks, while text past column 80 would be
// lost without notice.
std::string card(std::string_view text) {
  std::string c(text);
  c.resize(80, ' ');
  return c;
}

void write_cards(const std::vector<std::string>& cards) {
  for (const std::string& c : cards) io().write(kCardChannel, "(A80)", c);
}

// A menu of the clustering program: a malformed answer or one out of range (after the
// default) shows the whole menu again.
std::int32_t ask_menu(const dlg::Choice& choice, const std::vector<std::string_view>& menu, std::string_view question) {
  const auto show = [&] {
    say(menu);
    say(question);
  };
  return dlg::ask_choice(choice, show, show);
}

}  // namespace

// Depends on no answer, which lets `run_dialogue` write these three cards before the first menu
// appears.
std::vector<std::string> title_and_matrix_cards() {
  return {card("TI"), card("RM"), card("      9(3X,8E9.3E1,5X)")};
}

std::vector<std::string> cluster_cards(const Answers& a) {
  // One character per answer, so this works only while the method numbers stay below 10. Column 2
  // is filled for similarities alone; 0 and 1 both leave it blank and mean distances. Average link
  // on similarities gives "31", on distances "3".
  std::string p(1, static_cast<char>('0' + a.ICLTYP));
  if (a.IMTYP == 2) p += '1';
  return {card("CL"), card(p)};
}

std::vector<std::string> label_cards() { return {card("RL"), card(" 8 9(80A1)")}; }

std::vector<std::string> print_and_stop_cards(const Answers& a) {
  // The five blanks fix the columns: scale in 1, spacing in 2, and the label attachment appended
  // as column 6. The answers 3, 1 and 0 give "31   0".
  std::string p = "     ";
  p[0] = static_cast<char>('0' + a.ISCTYP);
  p[1] = static_cast<char>('0' + a.ISPTYP);
  p += static_cast<char>('0' + a.ILBATT);
  return {card("PR"), card(p), card("ST")};
}

// Builds in one piece the same sequence that `run_dialogue` writes in stages, so a change of order
// or content there belongs here too. The deck has 10 cards with labels and 8 without.
std::vector<std::string> deck(const Answers& a) {
  std::vector<std::string> d = title_and_matrix_cards();
  auto append = [&d](const std::vector<std::string>& more) { d.insert(d.end(), more.begin(), more.end()); };
  append(cluster_cards(a));
  if (a.labelled) append(label_cards());
  append(print_and_stop_cards(a));
  return d;
}

// Asks in deck order and writes each group of cards as soon as its answers are known, so moving a
// question past a `write_cards` call would put default values on the cards. The card channel is
// not opened here and must already accept records. No channel is closed: the matrix and dendrogram
// channels stay open for later steps.
Answers run_dialogue() {
  Answers a;

  // The matrix file: a failed open shows the new page and the title again.
  a.matrix_name = dlg::ask_file_name(
      [] {
        say("1                            PROGRAM DARNEK");
        dlg::empty();
        say(" INPUT DISTANCE MATRIX FILE = ");
      },
      30, [](const std::string& name) { return io().open_existing(kMatrixChannel, name); });
  // The dendrogram file is never overwritten: an existing name asks again.
  a.dendrogram_name = dlg::ask_file_name([] { say(" OUTPUT FILE WITH DENDROGRAM = "); }, 30, [](const std::string& name) {
    return io().create_new(kPrintChannel, name, recordio::Carriage::Printer);
  });
  write_cards(title_and_matrix_cards());

  // Owns the menu lines that `cluster_menu` only views. All must be added before the views are
  // taken, because a growing vector moves its strings and would leave earlier views dangling.
  // `fallback` is likewise a named string so that it lives until the menu has been asked.
  std::vector<std::string> items;
  // The loop covers just the range `method_of` accepts, so the result can be dereferenced without
  // a test.
  for (std::int32_t m = 1; m <= kMethodCount; ++m)
    items.push_back("    " + std::to_string(m) + " = \"" + std::string(method_name(*method_of(m))) + "\"" +
                    (m == 1 ? " " : ""));
  // The name comes from the enum, but the "(3)" is plain text and must be kept equal to the number
  // that `empty_takes` receives below.
  const std::string fallback = "    CARRIAGE RETURN = DEFAULT = \"" +
                               std::string(method_name(Method::AverageLink)) + "\" (3)";
  std::vector<std::string_view> cluster_menu{" ", " ", " SELECT TYPE OF CLUSTER ", " ", " FOR HELP, SEE DARNEK WRITEUP "};
  cluster_menu.insert(cluster_menu.end(), items.begin(), items.end());
  cluster_menu.insert(cluster_menu.end(), {fallback, " ", " "});
  a.ICLTYP = ask_menu(dlg::Choice(1, kMethodCount).empty_takes(number_of(Method::AverageLink)).malformed_asks_again(),
                      cluster_menu, "    CLUSTER TYPE = ");

  // The range starts at 0 because an empty answer arrives as 0 here, with no `empty_takes` to
  // replace it. The 0 is kept in `IMTYP` and `cluster_cards` treats it like 1, so a typed 0 also
  // selects distances.
  a.IMTYP = ask_menu(dlg::Choice(0, 2).malformed_asks_again(),
                     {" ", " ", " SELECT TYPE OF INPUT MATRIX FROM XWENTROP", " ", "    1 = DISTANCE ",
                      "    2 = SIMILARITY (COSINE OR CORRELATION) ", "    CARRIAGE RETURN = DEFAULT = DISTANCE (1) ",
                      " ", " "},
                     "    TYPE OF MATRIX = ");
  write_cards(cluster_cards(a));

  // The answer decides whether the two label cards enter the deck; the label attachment question
  // further down is asked in either case.
  a.labelled = dlg::is_yes(dlg::ask_yes_no(
      [] {
        dlg::empty();
        say(" ARE THE SAMPLES LABELED? (Y/N) ");
      },
      dlg::Answer::AsTyped));
  if (a.labelled) write_cards(label_cards());

  dlg::empty(2);
  say(" PRINTING PARAMETERS (ABBREVIATED)");
  dlg::empty(3);

  // The menu numbers are those of the `Scale` enum and go onto the card unchanged, so an empty
  // answer stands for `Scale::Value`.
  a.ISCTYP = ask_menu(dlg::Choice(1, 3).empty_takes(3).malformed_asks_again(),
                      {" ", " ", " SCALING PARAMETERS ", " ", "    1 = HORIZONTAL SCALE BY DEPTH ",
                       "    2 = HORIZONAL SCALE BY RANK ", "    3 = HORIZONTAL SCALE BY VALUE ",
                       "    CARRIAGE RETURN = DEFAULT = HORIZONTAL SCALE BY VALUE (3)", " ", " "},
                      "    SCALING TYPE = ");
  a.ISPTYP = ask_menu(dlg::Choice(1, 2).empty_takes(1).malformed_asks_again(),
                      {" ", " ", " SPACING PARAMETERS ", " ", "    1 = SINGLE SPACE PRINT ",
                       "    2 = DOUBLE SPACE PRINT ", "    CARRIAGE RETURN = DEFAULT = SINGLE SPACE (1)", " ", " "},
                      "     SPACING TYPE = ");
  // Screen number 2 and the empty answer are stored as 0: labels attached to the tree.
  const std::int32_t attach = ask_menu(dlg::Choice(0, 2).malformed_asks_again(),
                                       {" ", " ", " LABEL ATTACHMENT ", " ", "    1 = LABELS ALIGNED AT LEFT MARGIN ",
                                        "    2 = LABELS ATTACHED TO TREE",
                                        "    CARRIAGE RETURN = DEFAULT = LABELS ATTACHED TO TREE (2)", " ", " "},
                                       "    LABEL ATTACHMENT = ");
  a.ILBATT = attach == 1 ? 1 : 0;
  write_cards(print_and_stop_cards(a));
  // Puts the channel back at the first card, so that the deck just written can be read from its
  // start.
  io().rewind(kCardChannel);
  return a;
}

}  // namespace darnek
