// The console dialogue: questions, yes/no answers, menus asked again, file names asked until
// the file opens, and the file-name rule of the plain runtime (GRPDIST, GRPDIST1, RIDURUA).
// Every program asks its questions through these, with its own texts and record formats.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace recordio::dialogue {

// Records of the core-group programs' style.
void empty(int count = 1);              // records holding only the blank carriage control
// A text record: blank carriage control, six blanks (or `blanks`) and the text.
void line(std::string_view text, std::size_t blanks = 6);
// A question: "$", six blanks (or `blanks`) and the text; the cursor stays behind it.
void question(std::string_view text, std::size_t blanks = 6);

// A fixed-length text answer through (Aw): blanks when the answer line is empty.
std::string read_text(std::size_t length);
// A one-character answer through (A1).
char read_char();

// Whether a yes/no answer is handed back as typed ("y" stays "y") or folded to "Y" or "N".
enum class Answer { AsTyped, Folded };

// A yes/no question: `ask` writes the question (and whatever is shown again with it) before
// every reading; the answer is read through (A1) until it is "Y", "y", "N" or "n".
char ask_yes_no(const std::function<void()>& ask, Answer answer);
// The same for a question behind "$" and six blanks, with `before` shown before each asking.
char ask_yes_no(std::string_view text, Answer answer, const std::function<void()>& before = {});
bool is_yes(char answer);

// A number answer (a menu choice or a small count) read through `answer_format`, e.g. "(I1)";
// answers outside low..high ask again.
struct Choice {
  Choice(std::int32_t low_, std::int32_t high_, std::string_view answer_format_ = "(I1)")
      : answer_format(answer_format_), low(low_), high(high_) {}
  // An empty answer reads 0: `value` is taken then (the menu's default).
  Choice& empty_takes(std::int32_t value) {
    empty_means = value;
    return *this;
  }
  // A malformed answer asks again (else it is the failure stop).
  Choice& malformed_asks_again() {
    ask_again_when_malformed = true;
    return *this;
  }
  std::string_view answer_format;
  std::int32_t low;
  std::int32_t high;
  std::optional<std::int32_t> empty_means;
  bool ask_again_when_malformed = false;
};
// `show_first` writes the menu and its prompt before the first reading; `show_again` before
// every later one (the whole menu again, or only its prompt). `accept`, when given, may refuse
// an answer within the range (it writes its own message) so that the question is asked again.
std::int32_t ask_choice(const Choice& choice, const std::function<void()>& show_first,
                        const std::function<void()>& show_again,
                        const std::function<bool(std::int32_t)>& accept = {});

// Asks for a file name of `length` characters until `open` succeeds with it; `ask` writes the
// question before every reading. Returns the name as read (blank-padded).
std::string ask_file_name(const std::function<void()>& ask, std::size_t length,
                          const std::function<bool(const std::string&)>& open);

// The file-name rule of the plain runtime: an answer left blank takes the next command-line
// argument; when none is left, "File name missing or blank - please enter file name" and
// "UNIT n? " (n the channel) ask for it, the "UNIT n? " question again while the answer is
// blank. Returns the name (`length` characters, blank-padded; an argument is cut to length).
std::string plain_file_name(std::string_view answer, int channel, std::size_t length);

// How the plain runtime opens a file: as it is (an existing file, or a missing one created
// empty), or emptied as well (RIDURUA's dummy file, whose earlier contents must never be read).
enum class PlainOpen { AsItIs, Emptied };
// Opens the file that `answer` names, by the file-name rule above, on `channel`. A failed open
// (a folder, no permission, or the file already open on another channel of the run) is the
// failure stop naming the file and the channel.
void open_plain_file(std::string_view answer, int channel, std::size_t length, PlainOpen how = PlainOpen::AsItIs);
// The console line that ends a normal run of the plain runtime: "Stop - Program terminated.".
void plain_stop_line();

}  // namespace recordio::dialogue
