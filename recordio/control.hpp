// Format control and the record cursors. The item list pulls: every item asks the format for
// its next data edit; on the way, control edits become calls on the record cursor.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "recordio/format_internal.hpp"

namespace recordio::detail {

// Thrown when an input record is missing (end of file); the read returns ReadStatus::End.
struct EndOfFile {};

// The longest record read or written: no record of this system comes near, and a file without
// line ends (a device, a binary file given by mistake) must end in an error, not exhaust memory.
inline constexpr std::size_t kMaxRecord = 1000000;

// Output side of a statement: the record being built and where finished records go.
// The record is built in place over a buffer that is all blanks beyond the record (so a field
// written past the end after a move has blanks before it without filling them), and the buffer
// is blanked again as far as it was used when the record has gone and when the statement ends.
class OutCursor {
 public:
  static constexpr std::size_t kMaxRecord = detail::kMaxRecord;
  explicit OutCursor(std::string& buffer, std::size_t limit = std::string::npos)
      : limit_(limit), buf_(buffer) {}
  virtual ~OutCursor() { blank(); }
  OutCursor(const OutCursor&) = delete;
  OutCursor& operator=(const OutCursor&) = delete;
  // w characters at the current position (blank fill up to it), then the position moves on.
  char* field(int w) {
    std::size_t end = pos_ + static_cast<std::size_t>(w);
    if (end > limit_ || end > kMaxRecord) too_long(end);
    if (buf_.size() < end) grow(end);
    char* p = buf_.data() + pos_;
    pos_ = end;
    if (len_ < end) len_ = end;
    return p;
  }
  // Whether w more characters fit the record (else field(w) is the error).
  bool fits(std::size_t w) const {
    const std::size_t end = pos_ + w;
    return end <= limit_ && end <= kMaxRecord;
  }
  void text(std::string_view t);
  void move_to(long col0) { pos_ = col0 < 0 ? 0 : static_cast<std::size_t>(col0); }
  std::size_t pos() const { return pos_; }
  void next_record() {
    emit(std::string_view(buf_.data(), len_));
    blank();
  }
  void finish() { next_record(); }
  virtual void emit(std::string_view record) = 0;
  virtual Place place() const = 0;

 protected:
  std::size_t limit_;

 private:
  void blank() {
    std::memset(buf_.data(), ' ', len_);
    len_ = 0;
    pos_ = 0;
  }
  [[noreturn]] void too_long(std::size_t end) const;
  void grow(std::size_t end);  // blanks up to end at least
  std::string& buf_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;  // the record ends after its last character actually written
};

// Input side: the current record and where the next comes from.
class InCursor {
 public:
  virtual ~InCursor() = default;
  // Loads the next record into rec_ (throws EndOfFile when there is none).
  virtual void load() = 0;
  virtual Place place() const = 0;
  void start() {
    load();
    pos_ = 0;
  }
  void next_record() {
    load();
    pos_ = 0;
  }
  // The characters of a field of width w that the record holds (fewer at its end).
  std::string_view field(std::size_t w) const {
    if (pos_ >= rec_.size()) return {};
    return rec_.substr(pos_, w);
  }
  // The characters of the record from the current position on.
  std::string_view rest() const { return pos_ >= rec_.size() ? std::string_view() : rec_.substr(pos_); }
  void advance(std::size_t n) { pos_ += n; }
  void move_to(long col0) { pos_ = col0 < 0 ? 0 : static_cast<std::size_t>(col0); }
  std::size_t pos() const { return pos_; }

 protected:
  std::string_view rec_;
  std::size_t pos_ = 0;
};

// The walk through a compiled format for one statement.
class Control {
 public:
  explicit Control(const Format& f) : f_(f) {}
  Modes modes;

  // The next data edit for an item; control edits met on the way are carried out.
  template <class Cursor> const Node& next(Cursor& c);
  // As next, for a run of `want` items (want >= 1) of one kind: the data edit and how many of
  // them it takes in a row, nothing standing between them (its repeats left, at most want).
  // The items of an array are edited this way, not one at a time through the control loop.
  template <class Cursor> const Node& next_run(Cursor& c, std::size_t want, std::size_t& got) {
    const Node& n = next(c);
    const std::size_t left = static_cast<std::size_t>(rep_left_);
    const std::size_t more = want - 1 < left ? want - 1 : left;
    rep_left_ -= static_cast<int>(more);
    got = more + 1;
    return n;
  }
  // After the last item: carry out what stands before the next data edit, ":" or the end.
  template <class Cursor> void finish(Cursor& c);

 private:
  template <class Cursor> void control(const Node& n, Cursor& c);
  // At a group's ")": back to its first edit while repeats are left, else on past it.
  void close_group() {
    Level& l = stack_[static_cast<std::size_t>(sp_ - 1)];
    if (--l.left > 0) pc_ = l.open + 1;
    else --sp_;
  }
  const Format& f_;
  std::size_t pc_ = 0;
  struct Level {
    std::size_t open;
    int left;
  };
  std::array<Level, 12> stack_{};
  int sp_ = 0;
  const Node* cur_ = nullptr;
  int rep_left_ = 0;
  bool data_since_reversion_ = false;
  // Control edits carried out since the last data edit: a format of nested repeats without
  // items (from a file or a card) must end in an error, not run for hours.
  long idle_ = 0;
  template <class Cursor> void step(Cursor& c, long weight) {
    idle_ += weight;
    if (idle_ > kMaxIdle) runaway(f_, c.place());
  }

 public:
  static constexpr long kMaxIdle = 1000000;
};

[[noreturn]] void runaway(const Format& f, const Place& pl);

[[noreturn]] void no_data_edit(const Format& f, const Place& pl);
[[noreturn]] void literal_on_input(const Node& n, const Place& pl);

inline void control_out(const Node& n, OutCursor& c) {
  switch (n.op) {
    case Op::X:
    case Op::TR: c.move_to(static_cast<long>(c.pos()) + n.w); break;
    case Op::TL: c.move_to(static_cast<long>(c.pos()) - n.w); break;
    case Op::T: c.move_to(n.w - 1); break;
    case Op::Lit: c.text(n.text); break;
    case Op::Slash:
      for (int r = 0; r < n.rep; ++r) c.next_record();
      break;
    default: break;
  }
}
inline void control_in(const Node& n, InCursor& c) {
  switch (n.op) {
    case Op::X:
    case Op::TR: c.move_to(static_cast<long>(c.pos()) + n.w); break;
    case Op::TL: c.move_to(static_cast<long>(c.pos()) - n.w); break;
    case Op::T: c.move_to(n.w - 1); break;
    case Op::Lit: literal_on_input(n, c.place());
    case Op::Slash:
      for (int r = 0; r < n.rep; ++r) c.next_record();
      break;
    default: break;
  }
}
inline void do_control(const Node& n, OutCursor& c) { control_out(n, c); }
inline void do_control(const Node& n, InCursor& c) { control_in(n, c); }

// A control edit other than a group's parentheses and ":": a mode, or a call on the cursor.
template <class Cursor> void carry_out(const Node& n, Modes& modes, Cursor& c) {
  switch (n.op) {
    case Op::P: modes.scale = n.k; break;
    case Op::BN: modes.blank_zero = false; break;
    case Op::BZ: modes.blank_zero = true; break;
    case Op::SP: modes.sign = SignMode::Plus; break;
    case Op::SS: modes.sign = SignMode::Suppress; break;
    case Op::S: modes.sign = SignMode::Processor; break;
    default: do_control(n, c); break;
  }
}

template <class Cursor> void Control::control(const Node& n, Cursor& c) { carry_out(n, modes, c); }

template <class Cursor> const Node& Control::next(Cursor& c) {
  for (;;) {
    if (rep_left_ > 0) {
      --rep_left_;
      data_since_reversion_ = true;
      idle_ = 0;
      return *cur_;
    }
    if (pc_ == f_.nodes.size()) {
      // Items outrun the format: a new record, and control reverts to the last outermost group.
      if (!data_since_reversion_) no_data_edit(f_, c.place());
      data_since_reversion_ = false;
      c.next_record();
      pc_ = f_.reversion;
      continue;
    }
    const Node& n = f_.nodes[pc_++];
    step(c, n.op == Op::Slash ? n.rep : 1);
    if (is_data(n.op)) {
      cur_ = &n;
      rep_left_ = n.rep;
      continue;
    }
    switch (n.op) {
      case Op::Open: stack_[static_cast<std::size_t>(sp_++)] = Level{pc_ - 1, n.rep}; break;
      case Op::Close: close_group(); break;
      case Op::Colon: break;  // items remain
      default: control(n, c); break;
    }
  }
}

template <class Cursor> void Control::finish(Cursor& c) {
  if (rep_left_ > 0) return;
  while (pc_ < f_.nodes.size()) {
    const Node& n = f_.nodes[pc_++];
    step(c, n.op == Op::Slash ? n.rep : 1);
    if (is_data(n.op) || n.op == Op::Colon) return;
    switch (n.op) {
      case Op::Open: stack_[static_cast<std::size_t>(sp_++)] = Level{pc_ - 1, n.rep}; break;
      case Op::Close: close_group(); break;
      default: control(n, c); break;
    }
  }
}

// Statement drivers over any cursor.
void write_items(const Format& f, const OutList& items, OutCursor& c);
void read_items(const Format& f, const InList& items, InCursor& c);

}  // namespace recordio::detail
