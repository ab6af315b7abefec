// Real input fields against their decimal text: seeded random fields of every width from 1 to 20
// with 0 to 9 decimals (signs, leading and trailing blanks, leading zeros, points or none, up to
// 17 digits, values at and beside the points halfway between two 32-bit reals, zeros of either
// sign, blanks read as zeros, scale factors, commas, exponents and malformed fields) are read
// into 32- and 64-bit reals, one field to a record and as runs of nine fields to a record, and
// each value must have the bits strtof and strtod give the decimal number the field stands for
// (worked out below from the field's rules, independently of the reader), and the bits the
// general reading gives. A field that stands for no number must fail, at the same column
// whichever way it is read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "recordio/format_internal.hpp"
#include "recordio/recordio.hpp"

namespace {

using recordio::ReadOutcome;

// How a field is read: the data edit and the modes before it.
struct Edit {
  char op = 'F';  // F, G, E or D: all read a number the same way
  int w = 8;
  int d = 3;
  int scale = 0;
  bool blank_zero = false;
  std::string format(int repeat) const {
    std::string f = "(";
    if (scale != 0) f += std::to_string(scale) + "P,";
    if (blank_zero) f += "BZ,";
    if (repeat > 1) f += std::to_string(repeat);
    f += op;
    f += std::to_string(w) + "." + std::to_string(d) + ")";
    return f;
  }
};

// The decimal number a field of exactly e.w characters stands for, as "digits e power" with its
// sign, or nothing when it is not a number. The rules: the field ends at a comma; a field of
// blanks is zero; leading blanks are passed over and every other blank is ignored, or is a zero
// under BZ; then a sign, digits with at most one point among them (at least one digit), and an
// optional exponent (a letter E or D, either case, with an optional sign, or a sign alone, then
// digits); without a point the last d digits are decimals, and without an exponent the value is
// divided by ten to the scale factor.
std::optional<std::string> decimal_of(std::string field, const Edit& e) {
  const std::size_t comma = field.find(',');
  if (comma != std::string::npos) field.resize(comma);
  std::size_t i = field.find_first_not_of(' ');
  if (i == std::string::npos) return std::string("0");
  std::string s;
  for (; i < field.size(); ++i) {
    if (field[i] != ' ') s += field[i];
    else if (e.blank_zero) s += '0';
  }
  std::size_t k = 0;
  std::string sign;
  if (s[k] == '+' || s[k] == '-') sign = s[k++] == '-' ? "-" : "";
  std::string digits;
  long frac = 0;
  bool point = false;
  for (; k < s.size(); ++k) {
    if (s[k] >= '0' && s[k] <= '9') {
      digits += s[k];
      if (point) ++frac;
    } else if (s[k] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits.empty()) return std::nullopt;
  long exponent = 0;
  bool has_exponent = false;
  if (k < s.size()) {
    const char c = s[k];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') ++k;
    else if (c != '+' && c != '-') return std::nullopt;
    has_exponent = true;
    bool negative = false;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) negative = s[k++] == '-';
    if (k == s.size()) return std::nullopt;
    for (; k < s.size(); ++k) {
      if (s[k] < '0' || s[k] > '9') return std::nullopt;
      exponent = exponent * 10 + (s[k] - '0');
    }
    if (negative) exponent = -exponent;
  }
  const long power = exponent - (point ? frac : e.d) - (has_exponent ? 0 : e.scale);
  return sign + digits + "e" + std::to_string(power);
}

std::uint32_t bits_of(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}
std::uint64_t bits_of(double f) {
  std::uint64_t b;
  std::memcpy(&b, &f, 8);
  return b;
}

// Seeded random fields of one edit.
class FieldMaker {
 public:
  explicit FieldMaker(std::uint64_t seed) : rng_(seed) {}

  Edit edit() {
    Edit e;
    const int r = pick(20);
    e.op = r < 14 ? 'F' : r < 16 ? 'G' : r < 18 ? 'E' : 'D';
    e.w = 1 + pick(20);
    e.d = pick(10);
    if (pick(8) == 0) e.scale = pick(13) - 6;
    e.blank_zero = pick(10) == 0;
    return e;
  }

  // A field of exactly w characters.
  std::string field(int w) {
    std::string f;
    const int kind = pick(100);
    if (kind < 62) f = plain(w);
    else if (kind < 72) f = halfway(w);
    else if (kind < 80) f = with_exponent();
    else if (kind < 86) f = zero();
    else if (kind < 92) f = odd();
    else f = plain(w);
    if (kind >= 92) {
      // A comma somewhere: the field ends there (and the next begins after it in a run).
      const std::size_t at = static_cast<std::size_t>(pick(w));
      if (at < f.size()) f[at] = ',';
      else f += ',';
    }
    if (static_cast<int>(f.size()) > w) f = f.substr(f.size() - static_cast<std::size_t>(w));
    if (static_cast<int>(f.size()) < w) {
      // Right-adjusted as the programs write their files, now and then with blanks after.
      const int pad = w - static_cast<int>(f.size());
      const int after = pick(6) == 0 ? pick(pad + 1) : 0;
      f = std::string(static_cast<std::size_t>(pad - after), ' ') + f + std::string(static_cast<std::size_t>(after), ' ');
    }
    return f;
  }

 private:
  int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
  std::string sign() {
    const int r = pick(6);
    return r == 0 ? "-" : r == 1 ? "+" : "";
  }
  std::string digits(int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += static_cast<char>('0' + pick(10));
    if (pick(5) == 0 && n > 1) s[0] = '0';  // leading zeros
    if (pick(8) == 0 && n > 2) s[1] = '0';
    return s;
  }
  // Sign, digits (up to 17, as many as fit mostly), a point among them or none.
  std::string plain(int w) {
    std::string s = sign();
    const int room = std::max(1, w - static_cast<int>(s.size()) - 1);
    const int n = 1 + pick(pick(3) == 0 ? 17 : std::min(17, room));
    std::string ds = digits(n);
    const int r = pick(5);
    if (r == 0) return s + ds;                                  // no point
    if (r == 1) return s + ds + ".";                            // point last
    if (r == 2) return s + "." + ds;                            // point first
    const std::size_t at = static_cast<std::size_t>(pick(n + 1));
    return s + ds.substr(0, at) + "." + ds.substr(at);
  }
  // A value at, or within a few units of the last digit of, a point halfway between two
  // 32-bit reals, in fixed form with as many digits as fit in 20 characters.
  std::string halfway(int w) {
    char text[64];
    const int r = pick(3);
    if (r == 0) {
      // Integers between 2**24 and 2**26: the odd ones (below 2**25) are exactly halfway.
      const long v = (1L << 24) + static_cast<long>(rng_() % (3UL << 24));
      std::snprintf(text, sizeof text, "%s%ld%s", sign().c_str(), v, pick(2) ? "." : "");
      return text;
    }
    const float f = std::ldexp(static_cast<float>((rng_() >> 40) | 0x800000), pick(40) - 40);
    double half = static_cast<double>(f) + std::ldexp(1.0, std::ilogb(f) - 24);
    if (r == 2) half = std::nextafter(half, pick(2) ? 1e300 : -1e300);
    const int intdigits = half < 1 ? 1 : static_cast<int>(std::floor(std::log10(half))) + 1;
    const int prec = std::max(0, std::min(w, 20) - intdigits - 2);
    std::snprintf(text, sizeof text, "%s%.*f", sign().c_str(), prec, half);
    return text;
  }
  std::string with_exponent() {
    static const char* letters[] = {"E", "e", "D", "d", ""};
    std::string m = plain(8);
    std::string letter = letters[pick(5)];
    const int ex = pick(31) - 15;
    std::string es = ex < 0 ? "-" : letter.empty() ? "+" : pick(2) ? "+" : "";
    return m + letter + es + std::to_string(std::abs(ex));
  }
  std::string zero() {
    static const char* zeros[] = {"0", "-0", "+0", "0.", "-0.", ".0", "-.000", "-0.000", "0.000", "+0.0", "-00000000"};
    return zeros[pick(11)];
  }
  // Fields that are no plain number: blanks inside, a lone sign or point, two points, letters,
  // characters outside the 7-bit set, a sign after the digits, an exponent without digits.
  std::string odd() {
    static const char* odd[] = {"",    "-",     "+",    ".",     "-.",   "1.2.3", "12A",  "1 2",    "1 .5",
                                "- 1", "1-",    "1E",   "1E+",   "+-1",  "INF",   "NAN",  "1.5Q2",  "\xc3\xa9",
                                "12 ", " 1 ", "1.5  ", "0 0 1", "9\t1", "1/2",   "(1)",  "1.5E 2", "-0 .5"};
    return odd[pick(27)];
  }
  std::mt19937_64 rng_;
};

// The general reading of one field, for comparison.
template <class T> std::optional<T> general(const std::string& field, const Edit& e) {
  recordio::Node n;
  n.op = recordio::Op::F;
  n.w = e.w;
  n.d = e.d;
  recordio::Modes md;
  md.scale = e.scale;
  md.blank_zero = e.blank_zero;
  double v64 = 0;
  float v32 = 0;
  try {
    recordio::detail::read_real_general(field, n, md, std::is_same_v<T, float>, v64, v32,
                                        recordio::detail::Place{}, 1);
  } catch (const recordio::Error&) {
    return std::nullopt;
  }
  if constexpr (std::is_same_v<T, float>) return v32;
  else return v64;
}

// What strtof or strtod gives the decimal number. Beyond the range the readers report an error;
// below the normal range they give zero (only blanks read as zeros in an exponent reach either).
enum class Range { Normal, Over, Under };
template <class T> T reference(const std::string& decimal, Range& range) {
  T v;
  if constexpr (std::is_same_v<T, float>) v = std::strtof(decimal.c_str(), nullptr);
  else v = std::strtod(decimal.c_str(), nullptr);
  range = std::isinf(v) ? Range::Over : std::fpclassify(v) == FP_SUBNORMAL ? Range::Under : Range::Normal;
  return v;
}

struct Tally {
  long fields = 0, numbers = 0, failures = 0, mismatches = 0;
};

template <class T> void check_one(const std::string& field, const Edit& e, Tally& t) {
  ++t.fields;
  const std::optional<std::string> decimal = decimal_of(field, e);
  T got{};
  // Now and then the record ends inside the field: it reads as blank-padded.
  std::string record = field;
  const std::size_t last = record.find_last_not_of(' ');
  if (last != std::string::npos && t.fields % 5 == 0) record.resize(last + 1);
  const ReadOutcome o = recordio::try_read_text(record, e.format(1), got);
  if (!decimal) {
    ++t.failures;
    EXPECT_EQ(o.kind, ReadOutcome::Failed) << e.format(1) << " [" << field << "]";
    return;
  }
  Range range;
  const T want = reference<T>(*decimal, range);
  if (range == Range::Over) {
    EXPECT_EQ(o.kind, ReadOutcome::Failed) << e.format(1) << " [" << field << "]";
    return;
  }
  if (range == Range::Under) return;
  ++t.numbers;
  const std::optional<T> plain_general = general<T>(field, e);
  if (o.kind != ReadOutcome::Ok || !plain_general || bits_of(got) != bits_of(want) ||
      bits_of(*plain_general) != bits_of(want)) {
    if (++t.mismatches <= 10)
      ADD_FAILURE() << e.format(1) << " [" << field << "] = " << *decimal << ": read " << std::hexfloat << got
                    << ", strto " << want << ", general " << (plain_general ? *plain_general : static_cast<T>(-1));
  }
}

// Nine fields of one edit in a record, read as one run into an array; 8 characters follow the
// fields, which no field may read.
template <class T> void check_run(const std::vector<std::string>& fields, const Edit& e, Tally& t) {
  std::string record;
  for (const std::string& f : fields) record += f;
  record += "9999.-+.";
  T got[9] = {};
  const ReadOutcome o = recordio::try_read_text(record, e.format(9), got);
  // A comma ends a field early: the next field starts after it, so in a run with commas the
  // fields are no longer where they were written; those records are checked one field at a time.
  if (record.find(',') != std::string::npos) return;
  // The first field that stands for no number, or for one beyond the range, ends the read.
  std::vector<T> want(fields.size());
  std::size_t bad = fields.size();
  Range range = Range::Normal;
  for (std::size_t k = 0; k < fields.size() && bad == fields.size(); ++k) {
    const std::optional<std::string> decimal = decimal_of(fields[k], e);
    if (!decimal) {
      bad = k;
      break;
    }
    want[k] = reference<T>(*decimal, range);
    if (range == Range::Under) return;
    if (range == Range::Over) bad = k;
  }
  if (bad < fields.size()) {
    EXPECT_EQ(o.kind, ReadOutcome::Failed) << e.format(9) << " [" << record << "]";
    // The same column and message as the field read alone, moved to its place in the record.
    T one{};
    const ReadOutcome alone = recordio::try_read_text(fields[bad], e.format(1), one);
    ASSERT_EQ(alone.kind, ReadOutcome::Failed);
    EXPECT_EQ(o.error.column, alone.error.column + static_cast<int>(bad) * e.w) << e.format(9) << " [" << record << "]";
    EXPECT_EQ(o.error.message, alone.error.message);
    EXPECT_EQ(o.error.record, 1);
    return;
  }
  ASSERT_EQ(o.kind, ReadOutcome::Ok) << e.format(9) << " [" << record << "] " << o.error.full;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (bits_of(got[k]) != bits_of(want[k]) && ++t.mismatches <= 10)
      ADD_FAILURE() << e.format(9) << " field " << k + 1 << " [" << fields[k] << "]: read " << std::hexfloat
                    << got[k] << ", strto " << want[k];
  }
}

TEST(RealFields, EveryFieldReadsAsItsDecimalText) {
  FieldMaker make(20261231);
  Tally t32, t64;
  std::vector<std::string> fields(9);
  for (int r = 0; r < 120000 && t32.mismatches + t64.mismatches < 20; ++r) {
    const Edit e = make.edit();
    for (std::string& f : fields) f = make.field(e.w);
    for (const std::string& f : fields) {
      check_one<float>(f, e, t32);
      check_one<double>(f, e, t64);
    }
    check_run<float>(fields, e, t32);
    check_run<double>(fields, e, t64);
  }
  EXPECT_EQ(t32.mismatches, 0);
  EXPECT_EQ(t64.mismatches, 0);
  // The mix reached what it is meant to reach.
  EXPECT_GT(t32.numbers, 800000);
  EXPECT_GT(t32.failures, 40000);
}

// The usual data fields, F8.3 right-adjusted, exactly as the programs write their data files,
// every one compared: all values of 0.000 to 999.999 of one sign or the other with a step that
// visits every last digit, read in runs of nine.
TEST(RealFields, DataFileFieldsF83) {
  Edit e;
  long mismatches = 0;
  std::vector<std::string> fields(9);
  float got32[9];
  double got64[9];
  for (long m = 0, k = 0; m < 1000000 && mismatches < 10; m += 7) {
    char text[16];
    const bool negative = (m / 7) % 3 == 0;
    std::snprintf(text, sizeof text, "%s%ld.%03ld", negative ? "-" : "", m / 1000, m % 1000);
    char field[16];
    std::snprintf(field, sizeof field, "%8s", text);
    fields[static_cast<std::size_t>(k++)] = field;
    if (k < 9) continue;
    k = 0;
    std::string record;
    for (const std::string& f : fields) record += f;
    ASSERT_EQ(recordio::read_text(record, e.format(9), got32), recordio::ReadStatus::Ok);
    ASSERT_EQ(recordio::read_text(record, e.format(9), got64), recordio::ReadStatus::Ok);
    for (std::size_t j = 0; j < 9; ++j) {
      const float want32 = std::strtof(fields[j].c_str(), nullptr);
      const double want64 = std::strtod(fields[j].c_str(), nullptr);
      if ((bits_of(got32[j]) != bits_of(want32) || bits_of(got64[j]) != bits_of(want64)) && ++mismatches <= 10)
        ADD_FAILURE() << "[" << fields[j] << "]: " << std::hexfloat << got32[j] << " " << want32 << ", " << got64[j]
                      << " " << want64;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Fields as Fw.d writes them (w <= 16), in runs of nine, under every scale factor that moves
// their power of ten to and beyond the ends of the exact powers (10**10 for 32 bits, 10**22 for
// 64 bits), against strtof and strtod.
TEST(RealFields, WrittenFieldsUnderEveryScaleFactor) {
  std::mt19937_64 rng(8);
  long mismatches = 0;
  for (int w = 1; w <= 16; ++w) {
    for (int d = 0; d < w; ++d) {
      for (int scale = -26; scale <= 26; ++scale) {
        // Within the normal range of 32-bit reals: digits * 10**(-d - scale) from 10**-30 to 10**30.
        if (-d - scale < -30 || (w - 1 - d) - d - scale > 30) continue;
        Edit e;
        e.w = w;
        e.d = d;
        e.scale = scale;
        for (int r = 0; r < 8; ++r) {
          std::vector<std::string> fields(9);
          std::string record;
          for (std::string& f : fields) {
            // w - 1 - d digits before the point (some of them leading blanks), d after it.
            std::string before =
                std::to_string(rng() % 1000000000000000ull >> (rng() % 40)).substr(0, static_cast<std::size_t>(w - 1 - d));
            std::string after;
            for (int k = 0; k < d; ++k) after += static_cast<char>('0' + rng() % 10);
            if (before.empty() && after.empty()) before = "7";  // F1.0: the digit without its point
            f = before + (static_cast<int>(before.size()) < w ? "." : "") + after;
            f = std::string(static_cast<std::size_t>(w) - f.size(), ' ') + f;
            record += f;
          }
          record += "99999999";
          float got32[9];
          double got64[9];
          ASSERT_EQ(recordio::read_text(record, e.format(9), got32), recordio::ReadStatus::Ok) << record;
          ASSERT_EQ(recordio::read_text(record, e.format(9), got64), recordio::ReadStatus::Ok) << record;
          for (std::size_t j = 0; j < 9; ++j) {
            Range range;
            const std::string decimal = *decimal_of(fields[j], e);
            const float want32 = reference<float>(decimal, range);
            const double want64 = reference<double>(decimal, range);
            if ((bits_of(got32[j]) != bits_of(want32) || bits_of(got64[j]) != bits_of(want64)) && ++mismatches <= 10)
              ADD_FAILURE() << e.format(9) << " [" << fields[j] << "]: " << std::hexfloat << got32[j] << " " << want32
                            << ", " << got64[j] << " " << want64;
          }
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
