/*
 * Runs console questions as write-then-read loops: texts go out and answers come in as formatted
 * records on kConsole through io(), and a loop returns only an answer that passes its checks. The
 * loops keep nothing between calls; callers supply the wording and any extra test as callbacks.
 * Opening a file first settles its name from the answer, an argument or prompts, then hands it to
 * io() and throws Error when that fails.
 */
#include "recordio/dialogue.hpp"

#include <algorithm>

#include "recordio/recordio.hpp"

namespace recordio::dialogue {

namespace {
bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }
}  // namespace

void empty(int count) {
  for (int i = 0; i < count; ++i) io().write(kConsole, "(' ')");
}
namespace {
// The blanks before a text; more than a record holds is not asked for.
std::string_view indent(std::size_t blanks) {
  // Static because indent returns a view into it, which must outlive the call.
  static const std::string spaces(132, ' ');
  return std::string_view(spaces).substr(0, std::min(blanks, spaces.size()));
}
}  // namespace

void line(std::string_view text, std::size_t blanks) { io().write(kConsole, "(' ',2A)", indent(blanks), text); }
void question(std::string_view text, std::size_t blanks) {
  io().write(kConsole, "('$',2A)", indent(blanks), text);
}

std::string read_text(std::size_t length) {
  std::string s(length, ' ');
  // The format's width must match the size of s: length 20 reads through "(A20)".
  io().read(kConsole, "(A" + std::to_string(length) + ")", s);
  return s;
}

char read_char() {
  char c = ' ';
  io().read(kConsole, "(A1)", c);
  return c;
}

bool is_yes(char answer) { return answer == 'Y' || answer == 'y'; }

char ask_yes_no(const std::function<void()>& ask, Answer answer) {
  for (;;) {
    ask();
    const char c = read_char();
    if (c == 'Y' || c == 'y' || c == 'N' || c == 'n') {
      if (answer == Answer::AsTyped) return c;
      return is_yes(c) ? 'Y' : 'N';
    }
  }
}

char ask_yes_no(std::string_view text, Answer answer, const std::function<void()>& before) {
  return ask_yes_no(
      [&] {
        // The default is an empty function, and calling one would throw.
        if (before) before();
        question(text);
      },
      answer);
}

std::int32_t ask_choice(const Choice& choice, const std::function<void()>& show_first,
                        const std::function<void()>& show_again,
                        const std::function<bool(std::int32_t)>& accept) {
  // Each continue below passes through first = false, so a refused answer leads to show_again.
  for (bool first = true;; first = false) {
    if (first) {
      show_first();
    } else {
      show_again();
    }
    std::int32_t v = 0;
    if (choice.ask_again_when_malformed) {
      const ReadOutcome out = io().try_read(kConsole, choice.answer_format, v);
      if (out.kind == ReadOutcome::Failed) continue;
    } else {
      io().read(kConsole, choice.answer_format, v);
    }
    // A typed 0 looks the same as an empty answer and takes the default too. This stands before
    // the range check: with 1..5 and a default of 2, 0 becomes 2 and passes.
    if (v == 0 && choice.empty_means) v = *choice.empty_means;
    if (v < choice.low || v > choice.high) continue;
    if (accept && !accept(v)) continue;
    return v;
  }
}

std::string ask_file_name(const std::function<void()>& ask, std::size_t length,
                          const std::function<bool(const std::string&)>& open) {
  for (;;) {
    ask();
    std::string name = read_text(length);
    if (open(name)) return name;
  }
}

std::string plain_file_name(std::string_view answer, int channel, std::size_t length) {
  std::string name(answer.substr(0, std::min(answer.size(), length)));
  // Only pads, as the cut is already made: "AB" with length 4 becomes "AB" and two blanks.
  name.resize(length, ' ');
  if (!blank(name)) return name;
  std::string arg;
  if (next_argument(arg) && !blank(arg)) {
    arg.resize(length, ' ');
    return arg;
  }
  io().write(kConsole, "(' File name missing or blank - please enter file name')");
  for (;;) {
    io().write(kConsole, "(' UNIT ',A,'? ')", std::to_string(channel));
    name = read_text(length);
    if (!blank(name)) return name;
  }
}

void open_plain_file(std::string_view answer, int channel, std::size_t length, PlainOpen how) {
  const std::string name = plain_file_name(answer, channel, length);
  const bool opened = how == PlainOpen::Emptied ? io().open_emptied(channel, name) : io().open_or_create(channel, name);
  if (opened) return;
  Error e("cannot open the file");
  // Drops the padding; for an all-blank name npos + 1 wraps to 0, giving an empty text.
  e.file = name.substr(0, name.find_last_not_of(' ') + 1);
  e.channel = channel;
  // Comes after file and channel are set, so describe() works on the filled-in error.
  e.full = e.describe();
  throw e;
}

void plain_stop_line() { io().write(kConsole, "(' Stop - Program terminated.')"); }

}  // namespace recordio::dialogue
