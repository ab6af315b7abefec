// Internal layers of the record format interpreter: the compiled format, the modes of one
// statement, the record cursors and the value editors. Programs include recordio.hpp only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recordio/recordio.hpp"

namespace recordio {

// One edit descriptor of a compiled format; groups are an Open and its matching Close.
enum class Op : std::uint8_t {
  A, I, F, E, D, G, L, Z,                 // data edits
  X, T, TL, TR, Slash, Colon, Lit, P,     // control edits
  BN, BZ, SP, SS, S,
  Open, Close,
};

inline bool is_data(Op op) { return op <= Op::Z; }

struct Node {
  Op op = Op::A;
  int rep = 1;     // repeat count (data edits, Slash, Open)
  int w = 0;       // width; for A without width 0; for X/TL/TR the count; for T the column
  int d = 0;       // digits after the point, or the minimum digits m of Iw.m (-1 when absent)
  int e = 0;       // exponent digits of Ew.dEe (0 when absent)
  int k = 0;       // scale factor of kP
  int match = 0;   // Open: index of its Close; Close: index of its Open
  int column = 0;  // column in the format text, for messages
  std::string text;  // literal text
};

// One data edit of a format's walk laid out in order (see Format::plan).
struct PlanStep {
  std::uint32_t node;        // the data edit, an index into nodes
  std::uint32_t run;         // steps from this one on that take the same edit with nothing between
  std::uint32_t ctrl_begin;  // the control edits carried out before it: plan_ctrl[begin, end)
  std::uint32_t ctrl_end;
};

class Format {
 public:
  std::string text;
  std::vector<Node> nodes;  // the list inside the outermost parentheses
  std::size_t reversion = 0;  // index of the last outermost group's Open, or 0
  bool has_data = false;
  // The walk from the start to the final parenthesis laid out once, when it takes at most
  // kMaxPlanSteps data edits: every data edit in the order the walk meets it, repeats and groups
  // unrolled, with the control edits (":" included) met before it. A write whose items all fit
  // goes down this list instead of walking the groups with the repeat stack.
  static constexpr std::size_t kMaxPlanSteps = 4096;
  bool planned = false;
  std::vector<PlanStep> plan;
  std::vector<std::uint32_t> plan_ctrl;  // node indices
  std::uint32_t tail_begin = 0, tail_end = 0;  // control edits after the last data edit
};

// Compiles without caching (the cache is format()).
void compile(std::string_view text, Format& out);

enum class SignMode : std::uint8_t { Processor, Plus, Suppress };

// Modes in force during one statement; a fresh set at the start of every read or write.
struct Modes {
  int scale = 0;
  bool blank_zero = false;
  SignMode sign = SignMode::Processor;
};

namespace detail {

// Where the failing field is, for messages.
struct Place {
  std::string_view file;  // the file name or a fixed text; a Place lives no longer than its statement
  int channel = 0;
  long record = 0;
};

[[noreturn]] void fail_at(std::string message, const Place& place, int column);

// Where a field is, worked out only when an error is reported: finding a channel's place costs
// more than reading a plain number field, and nearly every field reads without error.
class PlaceOf {
 public:
  PlaceOf(const Place& p) : source_(&p), get_(&copy) {}  // a place known already
  // The place of a cursor (anything with place()), asked for only on an error.
  template <class Source> static PlaceOf of(const Source& s) {
    return PlaceOf(&s, [](const void* o) { return static_cast<const Source*>(o)->place(); });
  }
  Place operator()() const { return get_(source_); }

 private:
  using Get = Place (*)(const void*);
  PlaceOf(const void* s, Get g) : source_(s), get_(g) {}
  static Place copy(const void* o) { return *static_cast<const Place*>(o); }
  const void* source_;
  Get get_;
};

// Output editing: each writes exactly w characters into dst (w = the node's field width).
void edit_int(char* dst, int w, int m, std::int64_t v, const Modes& md);
void edit_real(char* dst, const Node& n, double v, bool is_float, const Modes& md);
// `count` fields of the Fw.d node n side by side from dst, one for each value: the characters
// edit_real gives each (float and double instantiated).
template <class T> void edit_fixed_run(char* dst, const Node& n, const T* v, std::size_t count, const Modes& md);
// Fw.d of a magnitude a >= 0 under scale factor k, its digits from std::to_chars, `sign` the
// character before the digits ('\0' for none): the path every Fw.d field can take, which the
// quicker ones for the usual fields must match character for character.
void edit_fixed_general(char* dst, int w, int d, int k, double a, char sign, bool is_float);
void edit_logical(char* dst, int w, bool v);
void edit_hex(char* dst, int w, std::uint64_t bits);
void edit_text(char* dst, int w, std::string_view v);
// Width a node takes for an item of text length len (A without width takes the item's length).
inline int out_width(const Node& n, std::size_t len) {
  return (n.op == Op::A && n.w == 0) ? static_cast<int>(len) : n.w;
}

// Input editing of one field. `field` holds the characters present in the record (fewer than w
// when the record is short; the rest read as blanks). Return the characters consumed (a comma
// ends a numeric field early). `col` is the field's first column, for messages.
enum class RealTarget : std::uint8_t { F32, F64 };
int read_int(std::string_view field, int w, const Modes& md, std::int64_t lo, std::int64_t hi,
             std::int64_t& out, PlaceOf where, int col);
int read_real(std::string_view field, const Node& n, const Modes& md, bool is_float, double& out64,
              float& out32, PlaceOf where, int col);
// read_real for a field that read_plain_reals has not taken: the general reading only.
int read_real_general(std::string_view field, const Node& n, const Modes& md, bool is_float, double& out64,
                      float& out32, PlaceOf where, int col);
int read_logical(std::string_view field, int w, bool& out, PlaceOf where, int col);
int read_hex(std::string_view field, int w, const Modes& md, int bits, std::uint64_t& out,
             PlaceOf where, int col);
// A run of real fields of one data edit (F, E, D or G of width n.w) at the start of `text` (the
// record from the current column on): reads them into out[0, count) as long as each is a plain
// number wholly in the text (blanks, an optional sign, digits with at most one point among them,
// blanks; no BZ), each to the value read_real gives it. Returns how many it read; the field
// after them (if any of the count is left) is for read_real.
template <class T>
std::size_t read_plain_reals(std::string_view text, const Node& n, const Modes& md, T* out, std::size_t count);

}  // namespace detail
}  // namespace recordio
