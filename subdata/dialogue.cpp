// RIDURUA's questions: four file names, the title, the four counts and the two record formats.
#include "subdata/dialogue.hpp"

#include "recordio/dialogue.hpp"
#include "recordio/recordio.hpp"

namespace subdata {
namespace {

using recordio::dialogue::read_text;

// A question: two blanks (the first is the carriage control) and its text; the cursor stays
// behind it for the answer.
void ask(std::string_view text) { recordio::dialogue::line(text, 1); }

std::int32_t ask_count(std::string_view question) {
  ask(question);
  std::int32_t v = 0;
  recordio::io().read_free_integer(recordio::kConsole, v);
  return v;
}

}  // namespace

FileNames ask_file_names() {
  FileNames n;
  ask("WHAT IS THE NAME OF THE INPUT DATA FILE ?");
  n.master = read_text(kNameLength);
  ask("WHAT IS THE NAME OF THE INPUT LABELS FILE ?");
  n.labels = read_text(kNameLength);
  ask("WHAT WILL BE THE NAME OF THE OUTPUT FILE ?");
  n.sub = read_text(kNameLength);
  // Two texts on one line, without a blank between them.
  ask("PLEASE GIVE A NAME FOR THE DUMMY FILE EG DUMMY.OUT"
      "FOR THE PROGRAM TO USE.NB ANY DATA IN THIS FILE WILL BE LOST!");
  n.dummy = read_text(kNameLength);
  return n;
}

void ask_title_counts_formats(Tables& t) {
  ask("TYPE A TITLE FOR THE OUTPUT DATA FILE? (A70)");
  t.TITLE = read_text(kTextLength);
  t.NMAST = ask_count("HOW MANY SAMPLES IN THE MASTER DATA FILE?");
  t.NELEM = ask_count("HOW MANY ELEMENTS IN THE MASTER DATA FILE?");
  t.NLINES = ask_count("HOW MANY LINES IN THE INPUT FILE ?");
  t.NOUT = ask_count("HOW MANY SAMPLES IN THE OUTPUT RIDURUA FILE?");
  // A count above its table stops the run here, before any file is read.
  check_counts(t);
  ask("WHAT IS THE FORMAT OF THE DATA FILE?");
  ask("E.G.(7X,A100)");
  t.FMTD = read_text(kTextLength);
  ask("WHAT IS THE FORMAT OF THE DATA FILE LABELS ?");
  t.FMTL = read_text(kTextLength);
}

}  // namespace subdata
