// One read or write statement: the items pull data edits from the format and each value goes
// through its editor to the record cursor.
#include <cstring>

#include "recordio/control.hpp"

namespace recordio::detail {

void fail_at(std::string message, const Place& place, int column) {
  Error e(std::move(message));
  e.file = std::string(place.file);
  e.channel = place.channel;
  e.record = place.record;
  e.column = column;
  e.full = e.describe();
  throw e;
}

void no_data_edit(const Format& f, const Place& pl) {
  fail_at("items left over with no data edit descriptor to take them in record format " + f.text, pl, 0);
}

void runaway(const Format& f, const Place& pl) {
  fail_at("record format " + f.text + " runs on without taking an item (repeat counts too large)", pl, 0);
}

void literal_on_input(const Node& n, const Place& pl) {
  fail_at("quoted or H text in an input record format (format column " + std::to_string(n.column) + ")", pl, 0);
}

void OutCursor::too_long(std::size_t end) const {
  if (end > limit_) fail_at("record longer than its text", place(), static_cast<int>(pos_) + 1);
  fail_at("record longer than " + std::to_string(kMaxRecord) + " characters", place(), 0);
}

void OutCursor::grow(std::size_t end) {
  std::size_t size = buf_.size() < 256 ? 256 : 2 * buf_.size();
  if (size > kMaxRecord) size = kMaxRecord;
  buf_.resize(size < end ? end : size, ' ');
}

void OutCursor::text(std::string_view t) {
  if (t.empty()) return;
  std::memcpy(field(static_cast<int>(t.size())), t.data(), t.size());
}

namespace {

[[noreturn]] void mismatch(const Node& n, const char* item, const Place& pl, int col) {
  static const char* names = "AIFEDGLZ";
  fail_at(std::string("edit descriptor ") + names[static_cast<int>(n.op)] + " (format column " +
              std::to_string(n.column) + ") does not fit " + item + " item",
          pl, col);
}

void put_int(const Node& n, std::int64_t v, int bits, const Modes& md, OutCursor& c) {
  switch (n.op) {
    case Op::I:
    case Op::G: edit_int(c.field(n.w), n.w, n.op == Op::I ? n.d : -1, v, md); return;
    case Op::Z: {
      std::uint64_t mask = bits == 64 ? ~0ull : ((1ull << bits) - 1);
      edit_hex(c.field(n.w), n.w, static_cast<std::uint64_t>(v) & mask);
      return;
    }
    default: mismatch(n, "an integer", c.place(), static_cast<int>(c.pos()) + 1);
  }
}

template <class T> void put_real(const Node& n, T v, const Modes& md, OutCursor& c) {
  switch (n.op) {
    case Op::F:
    case Op::E:
    case Op::D:
    case Op::G: edit_real(c.field(n.w), n, static_cast<double>(v), std::is_same_v<T, float>, md); return;
    case Op::Z: {
      std::uint64_t bits = 0;
      if constexpr (std::is_same_v<T, float>) {
        std::uint32_t b;
        std::memcpy(&b, &v, 4);
        bits = b;
      } else {
        std::memcpy(&bits, &v, 8);
      }
      edit_hex(c.field(n.w), n.w, bits);
      return;
    }
    default: mismatch(n, "a real", c.place(), static_cast<int>(c.pos()) + 1);
  }
}

void put_text(const Node& n, std::string_view v, OutCursor& c) {
  if (n.op != Op::A && n.op != Op::G) mismatch(n, "a text", c.place(), static_cast<int>(c.pos()) + 1);
  int w = n.op == Op::G ? n.w : out_width(n, v.size());
  if (w == 0) return;
  edit_text(c.field(w), w, v);
}

void put_bool(const Node& n, bool v, OutCursor& c) {
  if (n.op != Op::L && n.op != Op::G) mismatch(n, "a logical", c.place(), static_cast<int>(c.pos()) + 1);
  edit_logical(c.field(n.w), n.w, v);
}

// `got` items of one run, from its element j on, through the one data edit that takes them all.
void put_run(const Node& n, const OutItem& it, std::size_t j, std::size_t got, const Modes& md, OutCursor& c) {
  const std::size_t end = j + got;
  switch (it.kind) {
    case ItemKind::I32:
      for (; j < end; ++j) put_int(n, static_cast<const std::int32_t*>(it.data)[j], 32, md, c);
      return;
    case ItemKind::I16:
      for (; j < end; ++j) put_int(n, static_cast<const std::int16_t*>(it.data)[j], 16, md, c);
      return;
    case ItemKind::F32:
      // A run of Fw.d fields that fits the record: its columns taken at once (else field by
      // field, so that a record too long fails at the field that does not fit).
      if (n.op == Op::F && c.fits(static_cast<std::size_t>(n.w) * got)) {
        edit_fixed_run(c.field(n.w * static_cast<int>(got)), n, static_cast<const float*>(it.data) + j, got, md);
        return;
      }
      for (; j < end; ++j) put_real(n, static_cast<const float*>(it.data)[j], md, c);
      return;
    case ItemKind::F64:
      if (n.op == Op::F && c.fits(static_cast<std::size_t>(n.w) * got)) {
        edit_fixed_run(c.field(n.w * static_cast<int>(got)), n, static_cast<const double*>(it.data) + j, got, md);
        return;
      }
      for (; j < end; ++j) put_real(n, static_cast<const double*>(it.data)[j], md, c);
      return;
    case ItemKind::Bool:
      for (; j < end; ++j) put_bool(n, static_cast<const bool*>(it.data)[j], c);
      return;
    case ItemKind::Text:
      for (; j < end; ++j) {
        const TextRef& t = static_cast<const TextRef*>(it.data)[j];
        put_text(n, std::string_view(t.p, t.n), c);
      }
      return;
    case ItemKind::Char: {
      const char* chars = static_cast<const char*>(it.data);
      // One character per A1 (or A) field: the run is the characters themselves, copied at once.
      if (n.op == Op::A && n.w <= 1 && c.fits(got)) {
        char* dst = c.field(static_cast<int>(got));
        if (got == 1) *dst = chars[j];
        else std::memcpy(dst, chars + j, got);
        return;
      }
      for (; j < end; ++j) put_text(n, std::string_view(chars + j, 1), c);
      return;
    }
    case ItemKind::TextArray:
      for (; j < end; ++j) put_text(n, static_cast<const std::string*>(it.data)[j], c);
      return;
    case ItemKind::TextViewArray:
      for (; j < end; ++j) put_text(n, static_cast<const std::string_view*>(it.data)[j], c);
      return;
  }
}

}  // namespace

// The control edits plan_ctrl[begin, end) of a laid-out walk; with `at_end` (no item left) up
// to a ":" only.
template <class Cursor>
void carry_out_range(const Format& f, std::uint32_t begin, std::uint32_t end, bool at_end, Modes& md, Cursor& c) {
  for (std::uint32_t q = begin; q < end; ++q) {
    const Node& n = f.nodes[f.plan_ctrl[q]];
    if (n.op == Op::Colon) {
      if (at_end) return;
      continue;  // items remain
    }
    carry_out(n, md, c);
  }
}

// A statement whose items all fit the laid-out walk: down the list, the same edits in the same
// order as format control takes them, each run of items through `run` (put_run or get_run).
template <class List, class Cursor, class Run> void walk_planned(const Format& f, const List& items, Cursor& c, Run run) {
  Modes md;
  std::size_t s = 0;
  for (std::size_t k = 0; k < items.n; ++k) {
    const auto& it = items.items[k];
    for (std::size_t j = 0, got = 0; j < it.count; j += got, s += got) {
      const PlanStep& st = f.plan[s];
      carry_out_range(f, st.ctrl_begin, st.ctrl_end, false, md, c);
      got = it.count - j < st.run ? it.count - j : st.run;
      run(f.nodes[st.node], it, j, got, md, c);
    }
  }
  // What stands before the next data edit, a ":" or the end.
  if (s < f.plan.size()) carry_out_range(f, f.plan[s].ctrl_begin, f.plan[s].ctrl_end, true, md, c);
  else carry_out_range(f, f.tail_begin, f.tail_end, true, md, c);
}

void write_items(const Format& f, const OutList& items, OutCursor& c) {
  bool any = false;
  std::size_t total = 0;
  for (std::size_t k = 0; k < items.n; ++k) total += items.items[k].count;
  any = total > 0;
  if (any && !f.has_data) no_data_edit(f, c.place());
  if (f.planned && total <= f.plan.size()) {
    walk_planned(f, items, c, put_run);
    c.finish();
    return;
  }
  Control ctl(f);
  for (std::size_t k = 0; k < items.n; ++k) {
    const OutItem& it = items.items[k];
    for (std::size_t j = 0, got = 0; j < it.count; j += got) {
      const Node& n = ctl.next_run(c, it.count - j, got);
      put_run(n, it, j, got, ctl.modes, c);
    }
  }
  ctl.finish(c);
  c.finish();
}

namespace {

int col_of(const InCursor& c) { return static_cast<int>(c.pos()) + 1; }

void get_int(const Node& n, void* target, int bits, const Modes& md, InCursor& c) {
  std::int64_t lo = bits == 16 ? -32768 : -2147483648LL, hi = bits == 16 ? 32767 : 2147483647LL;
  std::string_view fld = c.field(static_cast<std::size_t>(n.w));
  std::int64_t v = 0;
  int used;
  if (n.op == Op::I || n.op == Op::G) {
    used = read_int(fld, n.w, md, lo, hi, v, PlaceOf::of(c), col_of(c));
  } else if (n.op == Op::Z) {
    std::uint64_t u = 0;
    used = read_hex(fld, n.w, md, bits, u, PlaceOf::of(c), col_of(c));
    v = bits == 16 ? static_cast<std::int16_t>(u) : static_cast<std::int32_t>(static_cast<std::uint32_t>(u));
  } else {
    mismatch(n, "an integer", c.place(), col_of(c));
  }
  if (bits == 16) *static_cast<std::int16_t*>(target) = static_cast<std::int16_t>(v);
  else *static_cast<std::int32_t*>(target) = static_cast<std::int32_t>(v);
  c.advance(static_cast<std::size_t>(used));
}

bool real_edit(Op op) { return op == Op::F || op == Op::E || op == Op::D || op == Op::G; }

// One real field that the plain reading has not taken (see get_reals), or a Z field.
template <class T> void get_real(const Node& n, T& target, const Modes& md, InCursor& c) {
  std::string_view fld = c.field(static_cast<std::size_t>(n.w));
  int used;
  constexpr bool is_float = std::is_same_v<T, float>;
  if (real_edit(n.op)) {
    double d64 = 0;
    float d32 = 0;
    used = read_real_general(fld, n, md, is_float, d64, d32, PlaceOf::of(c), col_of(c));
    if constexpr (is_float) target = d32;
    else target = d64;
  } else if (n.op == Op::Z) {
    std::uint64_t u = 0;
    used = read_hex(fld, n.w, md, is_float ? 32 : 64, u, PlaceOf::of(c), col_of(c));
    if constexpr (is_float) {
      std::uint32_t b = static_cast<std::uint32_t>(u);
      std::memcpy(&target, &b, 4);
    } else {
      std::memcpy(&target, &u, 8);
    }
  } else {
    mismatch(n, "a real", c.place(), col_of(c));
  }
  c.advance(static_cast<std::size_t>(used));
}

// Aw into a text of length len: w >= len takes the rightmost len characters of the field, else
// the w characters left-adjusted and blank-padded. The field is taken from the padded record.
void get_text(const Node& n, char* dst, std::size_t len, InCursor& c) {
  if (n.op != Op::A && n.op != Op::G) mismatch(n, "a text", c.place(), col_of(c));
  std::size_t w = n.op == Op::A && n.w == 0 ? len : static_cast<std::size_t>(n.w);
  std::string_view fld = c.field(w);
  auto at = [&](std::size_t i) { return i < fld.size() ? fld[i] : ' '; };
  if (w >= len) {
    for (std::size_t i = 0; i < len; ++i) dst[i] = at(w - len + i);
  } else {
    for (std::size_t i = 0; i < len; ++i) dst[i] = i < w ? at(i) : ' ';
  }
  c.advance(w);
}

void get_bool(const Node& n, bool& target, InCursor& c) {
  if (n.op != Op::L && n.op != Op::G) mismatch(n, "a logical", c.place(), col_of(c));
  int used = read_logical(c.field(static_cast<std::size_t>(n.w)), n.w, target, PlaceOf::of(c), col_of(c));
  c.advance(static_cast<std::size_t>(used));
}

// Targets [j, end) of a real array through one data edit: the plain number fields (nearly all
// of a data file or a matrix file) read as a run straight from the record, any other field
// through get_real.
template <class T> void get_reals(const Node& n, T* out, std::size_t j, std::size_t end, const Modes& md, InCursor& c) {
  if (!real_edit(n.op)) {
    for (; j < end; ++j) get_real(n, out[j], md, c);
    return;
  }
  while (j < end) {
    const std::size_t got = read_plain_reals(c.rest(), n, md, out + j, end - j);
    c.advance(got * static_cast<std::size_t>(n.w));
    j += got;
    if (j < end) get_real(n, out[j++], md, c);
  }
}

// `got` targets of one run, from its element j on, through the one data edit that takes them.
void get_run(const Node& n, const InItem& it, std::size_t j, std::size_t got, const Modes& md, InCursor& c) {
  const std::size_t end = j + got;
  switch (it.kind) {
    case ItemKind::I32:
      for (; j < end; ++j) get_int(n, static_cast<std::int32_t*>(it.data) + j, 32, md, c);
      return;
    case ItemKind::I16:
      for (; j < end; ++j) get_int(n, static_cast<std::int16_t*>(it.data) + j, 16, md, c);
      return;
    case ItemKind::F32: return get_reals(n, static_cast<float*>(it.data), j, end, md, c);
    case ItemKind::F64: return get_reals(n, static_cast<double*>(it.data), j, end, md, c);
    case ItemKind::Bool:
      for (; j < end; ++j) get_bool(n, static_cast<bool*>(it.data)[j], c);
      return;
    case ItemKind::Text:
      for (; j < end; ++j) {
        if (it.single_char) {
          get_text(n, static_cast<char*>(it.data) + j, 1, c);
        } else {
          std::string& s = static_cast<std::string*>(it.data)[j];
          get_text(n, s.data(), s.size(), c);
        }
      }
      return;
    default: return;
  }
}

}  // namespace

void read_items(const Format& f, const InList& items, InCursor& c) {
  bool any = false;
  std::size_t total = 0;
  for (std::size_t k = 0; k < items.n; ++k) total += items.items[k].count;
  any = total > 0;
  if (any && !f.has_data) no_data_edit(f, c.place());
  c.start();
  if (f.planned && total <= f.plan.size()) return walk_planned(f, items, c, get_run);
  Control ctl(f);
  for (std::size_t k = 0; k < items.n; ++k) {
    const InItem& it = items.items[k];
    for (std::size_t j = 0, got = 0; j < it.count; j += got) {
      const Node& n = ctl.next_run(c, it.count - j, got);
      get_run(n, it, j, got, ctl.modes, c);
    }
  }
  ctl.finish(c);
}

}  // namespace recordio::detail
