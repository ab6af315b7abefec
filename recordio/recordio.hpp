// Record I/O for the suite: record formats in edit-descriptor notation, numbered channels over
// files, the console and internal texts, the run clock and the failure stop.
//
// This is the one header the programs include. Everything a program reads or writes goes through
// a record format; formats are compiled once and looked up by their text afterwards.
//
// Items
//   Written items (by value): int32_t, int16_t, float, double, bool, char (a text of length 1),
//   text (std::string, std::string_view, const char*), and contiguous ranges of those scalars
//   (std::span, std::vector, std::array, C arrays; a range of texts is std::span<const
//   std::string> or std::vector<std::string>). A range stands for its elements in order.
//   Read targets (by reference): int32_t&, int16_t&, float&, double&, bool&, char&,
//   std::string& (a fixed-length text: its current size() is its length, so presize it, e.g.
//   std::string name(30, ' ')), and std::span<T> of those types (std::vector<T>& works too).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace recordio {

// ---------------------------------------------------------------------------------------------
// Errors and the failure stop
// ---------------------------------------------------------------------------------------------

// One error type for every failure: what went wrong and, for file errors, where.
struct Error : std::exception {
  std::string message;   // what went wrong, e.g. "malformed number"
  std::string file;      // file name, "console", "internal text", or empty
  int channel = 0;       // channel number; kConsole for the console; 0 when none
  long record = 0;       // record number within the file (1-based), 0 when none
  int column = 0;        // column within the record or the format text (1-based), 0 when none
  std::string full;      // the formatted line, filled by describe()
  std::string routines;  // the chain of active routines when the error was raised, one per line

  Error() = default;
  explicit Error(std::string msg);  // also records the chain of active routines
  const char* what() const noexcept override;
  std::string describe() const;  // one line naming the error and its place, control bytes shown
};

// A text with its control bytes in a visible form: \0 for a NUL, \xhh for the others.
std::string visible(std::string_view text);

[[noreturn]] void fail(std::string message);  // throws Error{message}

// The chain of active routines, shown by the failure stop. Open one at the top of each routine:
//   recordio::Routine here("ATTEMP");
class Routine {
 public:
  explicit Routine(const char* name, std::source_location where = std::source_location::current());
  ~Routine();
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
};

// How a program's failure stop looks.
enum class StopStyle {
  Report,  // TELMAR ... DARNEK: error line, routine chain, files closed, exit status 4
  Plain,   // GRPDIST, GRPDIST1, RIDURUA: message naming the failed operation, exit status 1
};

// Runs a program's body inside the failure-stop scope. Returns the process exit status: 0 after
// a normal return, 4 or 1 (by style) after an Error or a domain error. Always closes every
// channel (which also ends the console with its final line end when anything was written).
int run_program(StopStyle style, const std::function<void()>& body);

// Checked arithmetic: a domain error is the failure stop (throws Error).
float sqrt_checked(float x);
double sqrt_checked(double x);
float log10_checked(float x);
double log10_checked(double x);
float log_checked(float x);
double log_checked(double x);
float pow_checked(float base, float exponent);
double pow_checked(double base, double exponent);

// ---------------------------------------------------------------------------------------------
// Compiled formats
// ---------------------------------------------------------------------------------------------

class Format;  // opaque compiled form
// Compiles a format text once and returns the cached form on every later call with the same
// text. A text that breaks the notation throws Error naming the column where it breaks.
const Format& format(std::string_view text);

// One field edited into a caller's buffer: exactly the `w` characters a write statement gives
// for the value through Fw.d, or through Iw, at the start of the statement (no scale factor, no
// plus sign). For rows that a program builds itself and writes as one text.
void edit_fixed_field(char* dst, int w, int d, float v);
void edit_fixed_field(char* dst, int w, int d, double v);
void edit_int_field(char* dst, int w, std::int32_t v);

// ---------------------------------------------------------------------------------------------
// Item lists (used by the templates below; programs do not need these directly)
// ---------------------------------------------------------------------------------------------

// Text: data is a const detail::TextRef*; Char: const char* (count chars, each a text of length 1);
// TextArray: const std::string*; TextViewArray: const std::string_view*.
enum class ItemKind : std::uint8_t { I32, I16, F32, F64, Bool, Text, Char, TextArray, TextViewArray };

// One written item or a contiguous run of them.
struct OutItem {
  ItemKind kind;
  const void* data;   // first element (see ItemKind)
  std::size_t count;  // number of elements
};

// One read target or a contiguous run of them.
struct InItem {
  ItemKind kind;
  void* data;         // first element (for Text: std::string*; for a char: char*)
  std::size_t count;
  bool single_char;  // Text target that is one char (char&) or a run of chars
};

namespace detail {
// Builders that turn the C++ arguments into item lists without heap allocation for scalars.
template <class T> struct is_text : std::false_type {};
template <> struct is_text<std::string> : std::true_type {};
template <> struct is_text<std::string_view> : std::true_type {};

struct TextRef {
  const char* p;
  std::size_t n;
};
// Scalars are passed by value, so the list keeps its own copy of each.
union Slot {
  std::int32_t i32;
  std::int16_t i16;
  float f32;
  double f64;
  bool b;
  char c;
  TextRef text;
};
struct OutList {
  // Small inline storage, not initialised: item lists are short and built for every statement.
  static constexpr std::size_t kMax = 256;
  std::array<OutItem, kMax> items;
  std::array<Slot, kMax> slots;
  std::size_t n = 0;
};
[[noreturn]] void too_many_items();
// One scalar, copied into the list's own slot (inline: a statement adds a few dozen of them).
template <class T> void add_scalar(OutList& l, ItemKind kind, T Slot::*member, T v) {
  if (l.n >= OutList::kMax) too_many_items();
  Slot& s = l.slots[l.n];
  s.*member = v;
  l.items[l.n++] = OutItem{kind, &(s.*member), 1};
}
inline void add(OutList& l, std::int32_t v) { add_scalar(l, ItemKind::I32, &Slot::i32, v); }
inline void add(OutList& l, std::int16_t v) { add_scalar(l, ItemKind::I16, &Slot::i16, v); }
inline void add(OutList& l, float v) { add_scalar(l, ItemKind::F32, &Slot::f32, v); }
inline void add(OutList& l, double v) { add_scalar(l, ItemKind::F64, &Slot::f64, v); }
inline void add(OutList& l, bool v) { add_scalar(l, ItemKind::Bool, &Slot::b, v); }
inline void add(OutList& l, char v) { add_scalar(l, ItemKind::Char, &Slot::c, v); }
inline void add(OutList& l, std::string_view v) { add_scalar(l, ItemKind::Text, &Slot::text, TextRef{v.data(), v.size()}); }
inline void add(OutList& l, const std::string& v) { add(l, std::string_view(v)); }
// A C string (a pointer to char; a template, so that a char array is not taken for one).
template <class P>
  requires(std::is_pointer_v<P> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<P>>, char>)
void add(OutList& l, P v) { add(l, std::string_view(v)); }
void add(OutList& l, std::span<const std::int32_t> v);
void add(OutList& l, std::span<const std::int16_t> v);
void add(OutList& l, std::span<const float> v);
void add(OutList& l, std::span<const double> v);
void add(OutList& l, std::span<const std::string> v);
void add(OutList& l, std::span<const std::string_view> v);
void add(OutList& l, std::span<const char> v);
void add(OutList& l, std::span<const bool> v);
template <class T, std::size_t N> void add(OutList& l, const std::array<T, N>& v) { add(l, std::span<const T>(v)); }
template <class T> void add(OutList& l, const std::vector<T>& v) { add(l, std::span<const T>(v)); }
template <class T, std::size_t E> void add(OutList& l, std::span<T, E> v) { add(l, std::span<const std::remove_const_t<T>>(v.data(), v.size())); }
// A C array; a char array is a text up to its first NUL or its full length (a string literal
// or a fixed-length character field that is not NUL-terminated alike).
template <class T, std::size_t N> void add(OutList& l, const T (&v)[N]) {
  if constexpr (std::is_same_v<T, char>) {
    std::size_t n = 0;
    while (n < N && v[n] != '\0') ++n;
    add(l, std::string_view(v, n));
  } else {
    add(l, std::span<const T>(v, N));
  }
}

struct InList {
  static constexpr std::size_t kMax = 256;
  std::array<InItem, kMax> items;
  std::size_t n = 0;
};
void add(InList& l, std::int32_t& v);
void add(InList& l, std::int16_t& v);
void add(InList& l, float& v);
void add(InList& l, double& v);
void add(InList& l, bool& v);
void add(InList& l, char& v);
void add(InList& l, std::string& v);
void add(InList& l, std::span<std::int32_t> v);
void add(InList& l, std::span<std::int16_t> v);
void add(InList& l, std::span<float> v);
void add(InList& l, std::span<double> v);
void add(InList& l, std::span<std::string> v);
void add(InList& l, std::span<char> v);
void add(InList& l, std::span<bool> v);
template <class T> void add(InList& l, std::vector<T>& v) { add(l, std::span<T>(v)); }
template <class T, std::size_t N> void add(InList& l, std::array<T, N>& v) { add(l, std::span<T>(v)); }
template <class T, std::size_t N> void add(InList& l, T (&v)[N]) { add(l, std::span<T>(v, N)); }
template <class T, std::size_t E> void add(InList& l, std::span<T, E> v) { add(l, std::span<T>(v.data(), v.size())); }
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Channels: files, the console and scratch files
// ---------------------------------------------------------------------------------------------

inline constexpr int kConsole = -1;  // the console: keyboard in, screen out, with carriage control

enum class Carriage { None, Printer };  // without / with carriage control

// How the console treats the first character of a record.
enum class ConsoleDialect {
  Full,     // blank, 0, 1, +, 2-9, & and any other character (e.g. "$") = next line
  Limited,  // GRPDIST and RIDURUA: only blank, 0, 1, +; any other character is printed
};

enum class ReadStatus { Ok, End };

// Result of a read that hands its error back instead of stopping.
struct ReadOutcome {
  enum Kind { Ok, End, Failed } kind = Ok;
  Error error;  // when Failed
};

class Channels {
 public:
  Channels();
  ~Channels();
  Channels(const Channels&) = delete;
  Channels& operator=(const Channels&) = delete;

  // Each open first closes the channel. File names are taken without trailing blanks. A failed
  // open returns false (the caller asks again); nothing is left open on the channel then.
  bool open_existing(int channel, std::string_view name, Carriage cc = Carriage::None);
  // Created exclusively: fails when the file exists (never truncated, also not by a race) or is
  // open on another channel of this run.
  bool create_new(int channel, std::string_view name, Carriage cc = Carriage::None);
  // Existing or new (GRPDIST, RIDURUA): a missing file is created empty; an existing file that
  // may be read but not written is opened for reading (a write to it is then an Error).
  bool open_or_create(int channel, std::string_view name, Carriage cc = Carriage::None);
  // Existing or new, and emptied (RIDURUA's dummy file: what an earlier run left in it must never
  // be read back). Refused, with nothing cut, when the file is open on another channel of the run.
  bool open_emptied(int channel, std::string_view name, Carriage cc = Carriage::None);
  // An unnamed temporary file, deleted when closed; written, rewound and read back.
  void open_scratch(int channel, Carriage cc = Carriage::None);
  // Output that cannot be written (a full file system, a failed write-back at close) is an
  // Error naming the file and channel from rewind, close, close_files, close_all and from the
  // first read after writing: never silently lost. A file that failed is closed all the same.
  void rewind(int channel);
  void close(int channel);  // closing a channel that is not open does nothing
  // Closes every file (not the console); the first failure is thrown after all are closed. A
  // program closes its files this way before it lists them as created.
  void close_files();
  void close_all();         // files, then the console's final line end
  bool is_open(int channel) const;
  std::string file_name(int channel) const;
  long record_number(int channel) const;  // records read or written so far

  // Formatted records. The format is a text (looked up in the cache) or a compiled Format.
  template <class... T> void write(int channel, std::string_view fmt, const T&... items) {
    static_assert(sizeof...(T) <= detail::OutList::kMax, "too many items in one statement");
    detail::OutList l;
    (detail::add(l, items), ...);
    write_list(channel, format(fmt), l);
  }
  template <class... T> void write(int channel, const Format& fmt, const T&... items) {
    static_assert(sizeof...(T) <= detail::OutList::kMax, "too many items in one statement");
    detail::OutList l;
    (detail::add(l, items), ...);
    write_list(channel, fmt, l);
  }
  // Reads one statement's records. End of file (also in the middle of a multi-record format) is
  // ReadStatus::End; a malformed field is the failure stop. On the console, end of input is the
  // failure stop naming the console.
  template <class... T> ReadStatus read(int channel, std::string_view fmt, T&&... targets) {
    static_assert(sizeof...(T) <= detail::InList::kMax, "too many targets in one statement");
    detail::InList l;
    (detail::add(l, targets), ...);
    return read_list(channel, format(fmt), l);
  }
  template <class... T> ReadStatus read(int channel, const Format& fmt, T&&... targets) {
    static_assert(sizeof...(T) <= detail::InList::kMax, "too many targets in one statement");
    detail::InList l;
    (detail::add(l, targets), ...);
    return read_list(channel, fmt, l);
  }
  // As read, but a malformed field (or a bad format text) comes back as Failed, with the targets
  // as far as they were read. End of console input is still the failure stop.
  template <class... T> ReadOutcome try_read(int channel, std::string_view fmt, T&&... targets) {
    static_assert(sizeof...(T) <= detail::InList::kMax, "too many targets in one statement");
    detail::InList l;
    (detail::add(l, targets), ...);
    return try_read_list(channel, fmt, l);
  }

  // Sequential binary records (unformatted): one record per call.
  void write_binary(int channel, std::span<const std::byte> record);
  // Reads the next record into `record` (resized). End of file is ReadStatus::End.
  ReadStatus read_binary(int channel, std::vector<std::byte>& record);

  // Free-form integer answer (GRPDIST, RIDURUA): the first integer anywhere on the next line
  // that is not empty; a line without one is a malformed number (Error).
  ReadStatus read_free_integer(int channel, std::int32_t& value);
  // Free-form numbers (RIDURUA's dummy file): values separated by blanks or commas, running over
  // as many lines as needed; the read begins at the next line and what is left on its last line
  // is skipped. End of file before all values is ReadStatus::End; a malformed number is an Error.
  ReadStatus read_free_reals(int channel, std::span<double> values);

  void set_console_dialect(ConsoleDialect d);

  // Redirect the console (tests): default is standard input and standard output.
  void set_console_streams(std::FILE* in, std::FILE* out);

  void write_list(int channel, const Format& fmt, const detail::OutList& items);
  ReadStatus read_list(int channel, const Format& fmt, const detail::InList& items);
  ReadOutcome try_read_list(int channel, std::string_view fmt, const detail::InList& items);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The program's channel table (one per process). The failure stop closes it.
Channels& io();

// A read that came to the end of its file where the run needs one more record: the failure stop
// "read past the end of the " + `what`, naming the file, its channel and the record that was not
// there.
[[noreturn]] void fail_past_end(int channel, std::string_view what);

// ---------------------------------------------------------------------------------------------
// Internal texts
// ---------------------------------------------------------------------------------------------

// The list forms the templates below call (declared first, so the templates can see them).
void write_texts_list(std::span<std::string> records, const Format& fmt, const detail::OutList& items);
ReadStatus read_texts_list(std::span<const std::string_view> records, const Format& fmt, const detail::InList& items);
ReadOutcome try_read_texts_list(std::span<const std::string_view> records, std::string_view fmt, const detail::InList& items);

// Writes one record into a text of `length` characters, first set to blanks; text beyond the
// length is an error (as a record too long for its variable).
template <class... T> std::string write_text(std::size_t length, std::string_view fmt, const T&... items) {
  static_assert(sizeof...(T) <= detail::OutList::kMax, "too many items in one statement");
  detail::OutList l;
  (detail::add(l, items), ...);
  std::string out(length, ' ');
  std::span<std::string> recs(&out, 1);
  write_texts_list(recs, format(fmt), l);
  return out;
}
// Writes into several records (a format with "/"): each element is one record, blanked first.
template <class... T> void write_texts(std::span<std::string> records, std::string_view fmt, const T&... items) {
  static_assert(sizeof...(T) <= detail::OutList::kMax, "too many items in one statement");
  detail::OutList l;
  (detail::add(l, items), ...);
  write_texts_list(records, format(fmt), l);
}
// Reads from a text (one record, or several).
template <class... T> ReadStatus read_text(std::string_view text, std::string_view fmt, T&&... targets) {
  static_assert(sizeof...(T) <= detail::InList::kMax, "too many targets in one statement");
  detail::InList l;
  (detail::add(l, targets), ...);
  std::span<const std::string_view> recs(&text, 1);
  return read_texts_list(recs, format(fmt), l);
}
template <class... T> ReadOutcome try_read_text(std::string_view text, std::string_view fmt, T&&... targets) {
  static_assert(sizeof...(T) <= detail::InList::kMax, "too many targets in one statement");
  detail::InList l;
  (detail::add(l, targets), ...);
  std::span<const std::string_view> recs(&text, 1);
  return try_read_texts_list(recs, fmt, l);
}


// ---------------------------------------------------------------------------------------------
// Clock and arguments
// ---------------------------------------------------------------------------------------------

struct Stamp {
  std::string date;  // "mm/dd/yy " (9 characters, the blank included)
  std::string time;  // "hh:mm:ss" (8 characters), 24-hour clock
};
// The date and time of this run, taken at the first call and the same for every later call.
const Stamp& run_stamp();
// A new reading of the clock at each call, for pages written later in a run than its start.
Stamp take_stamp();

// Command-line arguments (GRPDIST, RIDURUA take empty file-name answers from them).
void set_arguments(int argc, char** argv);
// Pops the next argument not yet used; false when none is left.
bool next_argument(std::string& value);

}  // namespace recordio
