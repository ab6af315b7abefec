/*
 * Puts the questions of a run on the console and hands back what was typed. ask_files also opens
 * the files, while ask_counts and ask_record_formats return their answers unjudged: a count is not
 * held against a table size here, and a format stays plain text. Each question takes its answer
 * before the next is put, so moving a question also moves the line that answers it.
 */
#include "grpdist/dialogue.hpp"

#include <array>
#include <string>

#include "recordio/dialogue.hpp"
#include "recordio/recordio.hpp"

namespace grpdist {
namespace {

constexpr std::size_t kFormatLength = 70;  // the record-format answers (A70)

void open_file(const Build& b, FileRole role, const std::string& answer) {
  int channel = b.channel_of(role);
  recordio::dialogue::open_plain_file(answer, channel, static_cast<std::size_t>(b.name_width));
}

std::int32_t count_answer(const char* question) {
  recordio::io().write(recordio::kConsole, question);
  std::int32_t n = 0;
  recordio::io().read_free_integer(recordio::kConsole, n);
  return n;
}

}  // namespace

void ask_files(const Build& b) {
  std::array<std::string, 3> answers;
  // Answers are filed by role, not by turn, so the files can be opened in another order than they
  // were asked for: kGrpdist1 asks Group, Sample, Report but opens Sample, Group, Report.
  auto slot = [](FileRole r) { return static_cast<std::size_t>(r); };
  for (const FileQuestion& q : b.file_questions) {
    recordio::io().write(recordio::kConsole, q.question);
    answers[slot(q.role)] = recordio::dialogue::read_text(static_cast<std::size_t>(b.name_width));
    if (b.open_after_each_question) open_file(b, q.role, answers[slot(q.role)]);
  }
  if (!b.open_after_each_question)
    for (FileRole r : b.open_order) open_file(b, r, answers[slot(r)]);
}

Counts ask_counts() {
  Counts c;
  c.NG = count_answer("(2X,'HOW MANY GROUPS ARE THERE ? ')");
  c.NS = count_answer("(2X,'HOW MANY SAMPLES ARE THERE ?')");
  c.NE = count_answer("(2X,'HOW MANY ELEMENTS ARE THERE ?')");
  return c;
}

RecordFormats ask_record_formats() {
  RecordFormats f;
  recordio::io().write(recordio::kConsole, "(2X,'WHAT IS THE FORMAT OF THE INPUT CONCENTRATIONS ?')");
  f.FMTC = recordio::dialogue::read_text(kFormatLength);
  recordio::io().write(recordio::kConsole, "(2X,'WHAT IS THE FORMAT OF THE INPUT GROUP DATA ?')");
  f.FMTG = recordio::dialogue::read_text(kFormatLength);
  return f;
}

}  // namespace grpdist
