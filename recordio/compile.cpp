// The compiled format: a validator that reports the first break of the notation with its
// column, and a parse of the text, once, into a flat list that keeps groups and repeat counts.
#include <cctype>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "recordio/format_internal.hpp"

namespace recordio {
namespace {

constexpr int kMaxDepth = 9;          // groups nested inside the outermost parentheses
// Also keeps the digit loop of number() far from overflow and lets its results be cast to int
// without loss.
constexpr long kMaxNumber = 1000000;  // widths, counts and columns beyond this are refused

// A recursive descent over the text in one pass: list() reads the items of a group, item() reads
// one of them and calls list() again for a nested group. The cursor i_ is shared by all of them,
// and nodes are appended in text order.
class Parser {
 public:
  Parser(std::string_view text, Format& out) : s_(text), f_(out) {}

  void run() {
    skip_blanks();
    if (i_ >= s_.size() || s_[i_] != '(') breaks("a record format must begin with \"(\"");
    ++i_;
    // Depth 0 is the outermost pair of parentheses, which gets no Open or Close node of its own.
    list(0);
    // Text after the final parenthesis is ignored, but a further ")" shows unbalanced groups.
    skip_blanks();
    if (i_ < s_.size() && s_[i_] == ')') breaks("unbalanced parentheses");
    for (std::size_t j = 0; j < f_.nodes.size(); ++j) {
      if (is_data(f_.nodes[j].op)) f_.has_data = true;
    }
  }

 private:
  [[noreturn]] void breaks(const std::string& why) { breaks_at(why, i_); }
  [[noreturn]] void breaks_at(const std::string& why, std::size_t at) {
    Error e("record format " + std::string(s_) + " breaks the notation: " + why);
    e.column = static_cast<int>(at) + 1;
    e.full = e.describe();
    throw e;
  }

  void skip_blanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }
  // Leaves the cursor on the character it returns, in upper case, so lower-case edits are
  // accepted; '\0' means the text has ended.
  char peek() {
    skip_blanks();
    return i_ < s_.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_]))) : '\0';
  }
  bool digit_next() {
    skip_blanks();
    return i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]));
  }
  // An unsigned number; blanks inside it are ignored as everywhere in the notation.
  long number() {
    // Without a digit the result is 0, so callers that need a number test digit_next() first. As
    // blanks are skipped, "I5 3X" reads as I53 and X; a comma is what separates a width from the
    // next count.
    long v = 0;
    std::size_t at = i_;
    while (digit_next()) {
      v = v * 10 + (s_[i_] - '0');
      if (v > kMaxNumber) breaks_at("number too large", at);
      ++i_;
    }
    return v;
  }
  int width(const char* what) {
    if (!digit_next()) breaks(std::string("missing width after ") + what);
    std::size_t at = i_;
    long w = number();
    if (w == 0) breaks_at(std::string("zero width after ") + what, at);
    return static_cast<int>(w);
  }
  int decimals(const char* what) {
    if (peek() != '.') breaks(std::string("missing \".d\" after ") + what);
    ++i_;
    if (!digit_next()) breaks(std::string("missing digits after the point of ") + what);
    return static_cast<int>(number());
  }

  // The reference holds only until the next push, which may move the vector's contents.
  Node& push(Op op, std::size_t at) {
    Node node;
    node.op = op;
    f_.nodes.push_back(std::move(node));
    f_.nodes.back().column = static_cast<int>(at) + 1;
    return f_.nodes.back();
  }

  // Items of one group up to and including its closing parenthesis.
  void list(int depth) {
    for (;;) {
      char c = peek();
      if (c == '\0') breaks("unbalanced parentheses: missing \")\"");
      // Commas are skipped wherever an item could start, so "(I5F8.2)" and "(I5,,F8.2)" give the
      // same nodes.
      if (c == ',') {
        ++i_;
        continue;
      }
      if (c == ')') {
        ++i_;
        return;
      }
      item(depth);
    }
  }

  void item(int depth) {
    std::size_t at = i_;
    bool has_count = false, negative = false;
    long count = 0;
    char c = peek();
    // A sign can only belong to a scale factor: "-2P" is taken, "-2X" is refused.
    if (c == '+' || c == '-') {
      negative = c == '-';
      ++i_;
      if (!digit_next()) breaks("a sign must be followed by a scale factor");
      count = number();
      if (peek() != 'P') breaks("a signed number must be a scale factor (kP)");
      has_count = true;
    } else if (digit_next()) {
      count = number();
      has_count = true;
    }
    c = peek();
    // Position of the edit letter, kept apart from the start of the count so that an error can
    // point at whichever is wrong.
    std::size_t cat = i_;
    if (c == '\0') breaks("unbalanced parentheses: missing \")\"");
    ++i_;
    auto no_count = [&] {
      if (has_count) breaks_at("a count is not allowed here", at);
    };
    // A missing count means one repeat, while a written 0 is an error.
    auto rep = [&]() -> int {
      if (has_count && count == 0) breaks_at("zero repeat count", at);
      return has_count ? static_cast<int>(count) : 1;
    };
    switch (c) {
      case '(': {
        if (depth + 1 > kMaxDepth) breaks_at("groups nested deeper than nine", cat);
        int r = rep();
        // Held as an index, not a reference, because the items inside the group push more nodes
        // before the closing one is known. Open and Close then point at each other.
        std::size_t open = f_.nodes.size();
        push(Op::Open, cat).rep = r;
        // Overwritten by each group at depth 0, so the last one stays: "(I5,2(F8.2),3X,(A4))" ends
        // with 5, the Open node of (A4). Without a group it remains 0.
        if (depth == 0) f_.reversion = open;
        list(depth + 1);
        std::size_t close = f_.nodes.size();
        // list() has already consumed the closing parenthesis, so its position is one behind the
        // cursor.
        push(Op::Close, i_ - 1).match = static_cast<int>(open);
        f_.nodes[open].match = static_cast<int>(close);
        return;
      }
      case '\'':
      case '"': {
        no_count();
        // The raw character is compared, and blanks and case inside the quotes are kept. A doubled
        // quote stands for one: 'it''s' yields it's.
        char q = s_[cat];
        std::string t;
        for (;;) {
          if (i_ >= s_.size()) breaks_at("quoted text is not closed", cat);
          if (s_[i_] == q) {
            if (i_ + 1 < s_.size() && s_[i_ + 1] == q) {
              t += q;
              i_ += 2;
              continue;
            }
            ++i_;
            break;
          }
          t += s_[i_++];
        }
        push(Op::Lit, cat).text = std::move(t);
        return;
      }
      case 'H': {
        // The count measures the text itself, taken unread from right after the H, so 3HA,B is the
        // text "A,B" and its comma separates nothing.
        if (!has_count || count == 0) breaks_at("nH text needs a count", cat);
        if (i_ + static_cast<std::size_t>(count) > s_.size()) breaks_at("nH text runs past the end", cat);
        push(Op::Lit, cat).text = std::string(s_.substr(i_, static_cast<std::size_t>(count)));
        i_ += static_cast<std::size_t>(count);
        return;
      }
      case 'P': {
        if (!has_count) breaks_at("P needs a scale factor before it", cat);
        push(Op::P, cat).k = static_cast<int>(negative ? -count : count);
        return;
      }
      case 'X': {
        if (has_count && count == 0) breaks_at("zero count before X", at);
        // The count goes into the width, not into rep: 5X is one node that is five wide.
        push(Op::X, cat).w = has_count ? static_cast<int>(count) : 1;
        return;
      }
      case 'T': {
        no_count();
        char n = peek();
        if (n == 'L' || n == 'R') {
          ++i_;
          if (!digit_next()) breaks(std::string("missing count after T") + n);
          push(n == 'L' ? Op::TL : Op::TR, cat).w = static_cast<int>(number());
          return;
        }
        if (!digit_next()) breaks("missing column after T");
        std::size_t nat = i_;
        long col = number();
        if (col == 0) breaks_at("column 0 after T", nat);
        push(Op::T, cat).w = static_cast<int>(col);
        return;
      }
      case '/': push(Op::Slash, cat).rep = rep(); return;
      case ':': no_count(); push(Op::Colon, cat); return;
      case 'B': {
        no_count();
        char n = peek();
        if (n != 'N' && n != 'Z') breaks("B must be followed by N or Z");
        ++i_;
        push(n == 'N' ? Op::BN : Op::BZ, cat);
        return;
      }
      case 'S': {
        no_count();
        char n = peek();
        if (n == 'P' || n == 'S') {
          ++i_;
          push(n == 'P' ? Op::SP : Op::SS, cat);
        } else {
          push(Op::S, cat);
        }
        return;
      }
      case 'A': {
        int r = rep();
        // 0 marks an A without a width; it cannot be confused with a written one, since width()
        // refuses zero.
        int w = 0;
        if (digit_next()) w = width("A");
        Node& n = push(Op::A, cat);
        n.rep = r;
        n.w = w;
        return;
      }
      case 'I': {
        int r = rep();
        int w = width("I");
        // -1 marks a missing ".m", because 0 is a valid value there, as in I5.0.
        int m = -1;
        if (peek() == '.') {
          ++i_;
          if (!digit_next()) breaks("missing digits after the point of I");
          m = static_cast<int>(number());
          if (m > w) breaks("Iw.m with m greater than w");
        }
        Node& n = push(Op::I, cat);
        n.rep = r, n.w = w, n.d = m;
        return;
      }
      case 'F':
      case 'E':
      case 'D':
      case 'G': {
        int r = rep();
        const char name[2] = {c, '\0'};
        int w = width(name);
        int d = decimals(name);
        int e = 0;
        if ((c == 'E' || c == 'G') && peek() == 'E') {
          // Ew.dEe: an exponent width; an E that starts the next item needs a comma before it.
          std::size_t save = i_;
          ++i_;
          if (digit_next()) {
            e = width("the exponent letter");
          } else {
            // The letter is given back and read as the start of a new item, which then stops with
            // its own missing width.
            i_ = save;
          }
        }
        Op op = c == 'F' ? Op::F : c == 'E' ? Op::E : c == 'D' ? Op::D : Op::G;
        Node& n = push(op, cat);
        n.rep = r, n.w = w, n.d = d, n.e = e;
        return;
      }
      case 'L':
      case 'Z': {
        int r = rep();
        const char name[2] = {c, '\0'};
        int w = width(name);
        Node& n = push(c == 'L' ? Op::L : Op::Z, cat);
        n.rep = r, n.w = w;
        return;
      }
      default:
        breaks_at(std::string("unknown edit descriptor \"") + s_[cat] + "\"", cat);
    }
  }

  std::string_view s_;
  Format& f_;
  std::size_t i_ = 0;
};

// With is_transparent here and std::equal_to<> in the map, the cache is searched by string_view
// without building a std::string for each lookup.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

}  // namespace

// Lays out the walk from the start to the final parenthesis (Format::plan), as format control
// takes it: a repeated edit or group once per repeat. Not laid out (the walk is then taken edit
// by edit) when it is long, or when so many control edits stand between two data edits that
// format control stops it as running on without taking an item.
void lay_out_plan(Format& f) {
  constexpr long kMaxVisits = 65536;
  std::vector<PlanStep> plan;
  // Both hold node indices. Each step owns a range of ctrl, the control edits to take before its
  // item; pending gathers those met since the last data edit. For "(3X,2(I5,1X))" the nodes are X,
  // Open, I, X, Close: two steps for node 2, with control edits 0 and then 3, and a tail of 3.
  std::vector<std::uint32_t> ctrl, pending;
  struct Level {
    std::size_t open;
    int left;
  };
  std::vector<Level> stack;
  long visits = 0, idle = 0;
  std::size_t pc = 0;
  while (pc < f.nodes.size()) {
    const Node& n = f.nodes[pc++];
    // Results are moved into f only at the end, so each early return leaves planned false and the
    // plan empty.
    if (++visits > kMaxVisits) return;
    // A slash counts once per repeat, although it is a single node.
    idle += n.op == Op::Slash ? n.rep : 1;
    if (idle > 100000) return;  // far below the limit of format control, far above any real format
    if (is_data(n.op)) {
      for (int r = 0; r < n.rep; ++r) {
        if (plan.size() >= Format::kMaxPlanSteps) return;
        const auto begin = static_cast<std::uint32_t>(ctrl.size());
        // Control edits come before the first repeat only; the later ones get empty ranges, which
        // is what lets them join into a run below.
        if (r == 0) ctrl.insert(ctrl.end(), pending.begin(), pending.end());
        plan.push_back(PlanStep{static_cast<std::uint32_t>(pc - 1), 1, begin,
                                  static_cast<std::uint32_t>(ctrl.size())});
      }
      pending.clear();
      idle = 0;
      continue;
    }
    switch (n.op) {
      case Op::Open: stack.push_back(Level{pc - 1, n.rep}); break;
      case Op::Close:
        // Jumps to the node after Open, so that the level is not pushed again with a fresh count.
        // For a group repeated twice, the first Close leaves 1 and goes back, the second leaves 0
        // and drops the level.
        if (--stack.back().left > 0) pc = stack.back().open + 1;
        else stack.pop_back();
        break;
      default: pending.push_back(static_cast<std::uint32_t>(pc - 1)); break;
    }
  }
  // What is still pending follows the last data edit and becomes the tail.
  const auto tail_begin = static_cast<std::uint32_t>(ctrl.size());
  ctrl.insert(ctrl.end(), pending.begin(), pending.end());
  // Goes backwards so that each run already includes those after it: the three steps of 3F8.2 get
  // runs 3, 2 and 1. Repeats of a group holding a single data edit join in the same way.
  for (std::size_t i = plan.size(); i-- > 1;) {
    const PlanStep& next = plan[i];
    if (next.node == plan[i - 1].node && next.ctrl_begin == next.ctrl_end) plan[i - 1].run = next.run + 1;
  }
  f.plan = std::move(plan);
  f.plan_ctrl = std::move(ctrl);
  f.tail_begin = tail_begin;
  // Read from f.plan_ctrl because ctrl has been moved from by now.
  f.tail_end = static_cast<std::uint32_t>(f.plan_ctrl.size());
  f.planned = true;
}

// Clears the results of any earlier use before parsing, so a Format can be compiled again. The
// plan is laid out last, since it walks the finished nodes and their repeat counts.
void compile(std::string_view text, Format& out) {
  out.text = std::string(text);
  out.nodes.clear();
  out.reversion = 0;
  out.has_data = false;
  out.planned = false;
  out.plan.clear();
  out.plan_ctrl.clear();
  out.tail_begin = out.tail_end = 0;
  Parser(text, out).run();
  lay_out_plan(out);
}

// Compiles each distinct text once. Entries are not removed, so the returned reference stays good
// for later calls. A text that breaks the notation throws before it is stored, and throws again
// the next time.
const Format& format(std::string_view text) {
  static std::unordered_map<std::string, std::unique_ptr<Format>, TextHash, std::equal_to<>> cache;
  auto it = cache.find(text);
  if (it != cache.end()) return *it->second;
  auto f = std::make_unique<Format>();
  compile(text, *f);
  const Format& ref = *f;
  cache.emplace(std::string(text), std::move(f));
  return ref;
}

}  // namespace recordio
