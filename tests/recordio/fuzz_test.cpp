// Seeded random formats and input fields: every one ends in success or an Error, never a crash,
// a hang or another exception. Run under the sanitizers in the sanitizer build.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "recordio/recordio.hpp"

namespace {

// Whole descriptors are mixed with fragments such as a lone quote, an open group or a bare period,
// and with very large widths and repeat counts. Adding or reordering entries changes which formats
// a given seed produces.
const char* const kPieces[] = {
    "I5",  "I3.2", "F8.3", "E10.4", "1P", "0P", "-2P", "E9.3E1", "D12.4", "G10.3", "L2",  "Z8",
    "A",   "A7",   "3X",   "T5",    "TL3", "TR2", "/",  ":",      "'ab'",  "'it''s'", "2Hxy", "BZ",
    "BN",  "SP",   "SS",   "S",     "2(",  "(",   ")",  ",",      "9(",    "3/",    "T1",  "I0",
    "F0.1", "Q",   "'",    "\"",    "99999(", "1000000X", "E", ".", "5", " ", "(", "H",
    "F400.390", "E300.290", "E390.5E60", "G399.398", "I200.150", "A300", "Z99", "D50.49", "-9P", "9P",
};

std::string random_format(std::mt19937& rng) {
  std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(kPieces)) - 1);
  std::uniform_int_distribution<int> len(0, 12);
  std::string s = rng() % 8 == 0 ? "" : "(";
  int n = len(rng);
  for (int i = 0; i < n; ++i) {
    if (rng() % 3 == 0) s += ',';
    s += kPieces[pick(rng)];
  }
  // The closing parenthesis is left out about one time in six, independently of the opening one,
  // so unbalanced formats occur too.
  if (rng() % 6 != 0) s += ')';
  // The empty check keeps the modulo from dividing by zero. The replacement character lies in 32
  // to 127.
  if (!s.empty() && rng() % 10 == 0) s[rng() % s.size()] = static_cast<char>(rng() % 96 + 32);
  return s;
}

std::string random_field(std::mt19937& rng) {
  static const char alphabet[] = " 0123456789+-.eEdDqQ,*ABTFtfxINnaf";
  std::string s;
  int n = static_cast<int>(rng() % 30);
  // The -1 leaves out the terminating NUL, which sizeof counts because alphabet is an array.
  for (int i = 0; i < n; ++i) s += alphabet[rng() % (sizeof alphabet - 1)];
  return s;
}

TEST(Fuzz, FormatsAndFieldsEndInSuccessOrError) {
  std::mt19937 rng(20261231);
  auto start = std::chrono::steady_clock::now();
  long ok = 0, errors = 0;
  for (int iter = 0; iter < 100000; ++iter) {
    std::string fmt = random_format(rng);
    SCOPED_TRACE(fmt);
    try {
      std::vector<std::string> recs(4, std::string(1000, ' '));
      std::int32_t i = static_cast<std::int32_t>(rng());
      // Arbitrary bit patterns also produce NaNs, infinities and subnormals.
      float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
      double d = std::bit_cast<double>((static_cast<std::uint64_t>(rng()) << 32) | rng());
      switch (rng() % 4) {
        case 0: recordio::write_texts(recs, fmt, i, f, d, "TEXT", true); break;
        case 1: recordio::write_texts(recs, fmt); break;
        case 2: recordio::write_texts(recs, fmt, f, f, f, f, f, f); break;
        default: recordio::write_texts(recs, fmt, i, i); break;
      }
      // Reached only if the write did not throw.
      std::string rec1 = random_field(rng), rec2 = random_field(rng);
      std::string t(5, ' ');
      bool b = false;
      std::int16_t h = 0;
      auto o = recordio::try_read_text(rec1, fmt, i, f, d, t, b, h);
      (void)o;
      auto o2 = recordio::try_read_text(rec2, fmt, d, d, d);
      (void)o2;
      // Counts iterations where nothing threw; a read that reports Failed in its outcome still
      // counts here.
      ++ok;
    } catch (const recordio::Error&) {
      ++errors;
    }
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(secs, 120.0);
  // Both counters must move, or the generator has drifted to one kind of format.
  EXPECT_GT(ok, 0);
  EXPECT_GT(errors, 0);
}

// The nested repeats ask for 99999 * 99999, about 10^10, position edits that consume no item, so
// the item list cannot end them.
TEST(Fuzz, RunawayFormatsStop) {
  std::string rec(10, ' ');
  EXPECT_THROW(recordio::write_text(10, "(99999(99999(TR1)))"), recordio::Error);
  std::int32_t v = 0;
  // The read reports the failure in its outcome, whereas the write above throws.
  EXPECT_EQ(recordio::try_read_text("1", "(99999(99999(1X)))", v).kind, recordio::ReadOutcome::Failed);
}

}  // namespace
