// Format control: reversion, repeat counts, groups, ":" and the trailing "/", seen through the
// records an internal write produces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include "recordio/format_internal.hpp"
#include "recordio/recordio.hpp"

namespace {

// All records a write produces, without their blank padding.
template <class... T> std::vector<std::string> records(std::string_view fmt, const T&... items) {
  std::vector<std::string> recs(8, std::string(60, '#'));
  recordio::write_texts(recs, fmt, items...);
  std::vector<std::string> out;
  for (auto& r : recs) {
    if (r == std::string(60, '#')) break;
    r.erase(r.find_last_not_of(' ') + 1);
    out.push_back(r);
  }
  return out;
}
using V = std::vector<std::string>;

TEST(FormatControl, ReversionWithoutGroupsGoesToTheStart) {
  std::vector<std::int32_t> v = {1, 2, 3, 4, 5};
  EXPECT_EQ(records("(' X',2I3)", v), (V{" X  1  2", " X  3  4", " X  5"}));
}

TEST(FormatControl, ReversionToTheLastOutermostGroupWithItsRepeatCount) {
  std::vector<std::int32_t> v = {1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(records("('H',I2,2(' G',I2))", v), (V{"H 1 G 2 G 3", " G 4 G 5", " G 6 G 7"}));
  // The last outermost group, not an inner one.
  EXPECT_EQ(records("(I2,(I2,3(I1)),I3)", std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3}),
            (V{" 1 2345  6", " 7891  2", " 3"}));
}

TEST(FormatControl, ItemsRunningOutStopAtTheNextDataEdit) {
  EXPECT_EQ(records("(I3,' A',I3,' B')", 1), (V{"  1 A"}));
  EXPECT_EQ(records("(I3,' A')", 1), (V{"  1 A"}));  // the final parenthesis
  EXPECT_EQ(records("(' T',5X)"), (V{" T"}));        // trailing positioning adds no blanks
  EXPECT_EQ(records("(I3,:,' A')", 1), (V{"  1"}));
  EXPECT_EQ(records("(I3,/)", 1), (V{"  1", ""}));    // one more, empty, record
  EXPECT_EQ(records("(/,' Q')"), (V{"", " Q"}));
  EXPECT_EQ(records("(' A',2/,' B')"), (V{" A", "", " B"}));
  EXPECT_EQ(records("(3I3)", 1, 2), (V{"  1  2"}));
}

TEST(FormatControl, PositioningAndOverwrite) {
  EXPECT_EQ(records("(T5,'B',T1,'A')"), (V{"A   B"}));
  EXPECT_EQ(records("('ABCD',TL2,'X')"), (V{"ABXD"}));
  EXPECT_EQ(records("('A',TR2,'B',2X,'C')"), (V{"A  B  C"}));
}

TEST(FormatControl, GroupsNineDeepAndRepeatCounts) {
  EXPECT_EQ(records("(1(1(1(1(1(1(1(1(2(I1,'.'))))))))))", std::vector<std::int32_t>{7, 8}), (V{"7.8."}));
  EXPECT_EQ(records("(3(I1,1X))", std::vector<std::int32_t>{1, 2, 3}), (V{"1 2 3"}));
  EXPECT_EQ(records("(2('ab'))"), (V{"abab"}));
}

TEST(FormatControl, ModesStayAcrossRecordsAndResetPerStatement) {
  EXPECT_EQ(records("(SP,I3)", std::vector<std::int32_t>{1, 2}), (V{" +1", " +2"}));
  EXPECT_EQ(records("(I3)", 1), (V{"  1"}));
  EXPECT_EQ(records("(1P,E10.3,(E10.3))", 1.0, 1.0, 1.0), (V{" 1.000E+00 1.000E+00", " 1.000E+00"}));
  EXPECT_EQ(records("(E10.3)", 1.0), (V{" 0.100E+01"}));
}

TEST(FormatControl, ItemsWithoutADataEditAreAnError) {
  EXPECT_THROW(records("(' X')", 1), recordio::Error);
  EXPECT_THROW(records("(I2,(' X'))", 1, 2), recordio::Error);
}

TEST(FormatControl, CompileErrorsNameTheColumn) {
  struct Row {
    const char* text;
    int column;
  };
  const Row rows[] = {
      {"I5)", 1},  {"  I5", 3},       {"(I5", 4},      {"(I5,Q3)", 5}, {"(I)", 3},
      {"(I0)", 3}, {"(F8)", 4},       {"(F0.2)", 3},   {"(A0)", 3},    {"('abc)", 2},
      {"(2P)", 0}, {"(1(2(3(4(5(6(7(8(9(10(I1))))))))))", 22}, {"(I5))", 5}, {"(3'X')", 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    try {
      recordio::format(r.text);
      if (r.column != 0) ADD_FAILURE() << "compiled";
    } catch (const recordio::Error& e) {
      EXPECT_EQ(e.column, r.column);
      EXPECT_NE(std::string(e.what()).find(r.text), std::string::npos);
    }
  }
}

TEST(FormatControl, NotationDetails) {
  EXPECT_EQ(records("( i 3 , f 6 . 2 )", 5, 1.5), (V{"  5  1.50"}));
  EXPECT_EQ(records("('it''s',\"say \"\"x\"\"\")"), (V{"it's" "say \"x\""}));
  EXPECT_EQ(records("(5HAB CD,1X,I1)", 3), (V{"AB CD 3"}));
  EXPECT_EQ(&recordio::format("(I5)"), &recordio::format("(I5)"));  // compiled once, looked up after
}

TEST(FormatControl, InternalWriteTooLongIsAnError) {
  EXPECT_THROW(recordio::write_text(3, "(I5)", 1), recordio::Error);
  EXPECT_EQ(recordio::write_text(6, "(I2)", 1), " 1    ");
}

// An array is edited as runs: each data edit takes as many elements as its repeat count leaves
// in one go. The records (and the error, where there is one) must be those of the same values
// passed one item at a time, across repeats, groups, reversion, "/" and texts too short.
TEST(FormatControl, ArraysAsRunsWriteWhatSingleItemsWrite) {
  using recordio::detail::OutList;
  std::vector<std::int32_t> ints(23);
  for (std::size_t i = 0; i < ints.size(); ++i) ints[i] = static_cast<std::int32_t>(i * 37 % 101) - 20;
  std::vector<float> reals = {1.5F, -2.25F, 1e7F, 0.125F, -0.0F, 3.0F, 99.5F};
  std::string row = "   ---+++O+++---          O                                                        *";
  row += std::string(150, '.');
  const std::vector<std::string> texts = {"AB", "C", "", "DEFGH", "IJ", "K"};
  struct Case {
    const char* fmt;
    std::size_t length;  // of each internal text
    std::function<void(OutList&, bool)> items;  // as arrays (true) or one item each (false)
  };
  auto each = [](OutList& l, bool runs, const auto& v) {
    if (runs) recordio::detail::add(l, v);
    else
      for (const auto& x : v) recordio::detail::add(l, x);
  };
  const std::vector<Case> cases = {
      {"(3I4,2(I3,1X),I2)", 40, [&](OutList& l, bool r) { each(l, r, ints); }},
      {"(I2,(I2,3(I1)),I3)", 40, [&](OutList& l, bool r) { each(l, r, ints); }},
      {"(5I4/2I3)", 40, [&](OutList& l, bool r) { each(l, r, ints); }},
      {"(2F8.2,SP,3F6.1,1P,E12.3)", 60, [&](OutList& l, bool r) { each(l, r, reals); }},
      {"(' ',A8,'  =',120A1,/,'           =',120A1)", 132,
       [&](OutList& l, bool r) { recordio::detail::add(l, std::string_view("NAME0001")); each(l, r, std::span<const char>(row)); }},
      {"(2A1,'|',3A2,T2,4A1)", 30, [&](OutList& l, bool r) { each(l, r, std::span<const char>(row.data(), 40)); }},
      {"(10A1)", 6, [&](OutList& l, bool r) { each(l, r, std::span<const char>(row.data(), 10)); }},  // too long
      {"(4A,2A3,A1)", 30, [&](OutList& l, bool r) { each(l, r, texts); }},
      {"(I3,2I2)", 5, [&](OutList& l, bool r) { each(l, r, ints); }},  // too long in the second item
  };
  auto run = [](const Case& c, bool runs) {
    OutList l;
    c.items(l, runs);
    std::vector<std::string> recs(12, std::string(c.length, '#'));
    try {
      recordio::write_texts_list(recs, recordio::format(c.fmt), l);
    } catch (const recordio::Error& e) {
      recs.push_back("error: " + e.describe());
    }
    return recs;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fmt);
    EXPECT_EQ(run(c, true), run(c, false));
  }
}

// A record is built over blanks: what a statement wrote before it failed, or a longer record
// before it, never shows in the columns a later record skips with T or X.
TEST(FormatControl, SkippedColumnsAreBlankAfterFailedAndLongerRecords) {
  EXPECT_THROW(recordio::write_text(30, "(A12,I3)", "HELLO WORLD!", "text"), recordio::Error);
  EXPECT_EQ(recordio::write_text(14, "(T10,A2,TL5,A1)", "AB", "C"), "      C  AB   ");
  EXPECT_EQ(records("(A20/5X,A1/T4,A1)", "ABCDEFGHIJKLMNOPQRST", "x", "y"), (V{"ABCDEFGHIJKLMNOPQRST", "     x", "   y"}));
}

// Seeded random formats (repeats, nested groups, positioning, ":", "/", literals, modes), each
// compiled twice: as format() lays it out, and without its laid-out walk, so that format control
// walks the groups edit by edit. Formats that do not compile or are not laid out are passed over.
const char* const kPieces[] = {"I3", "2I2", "F6.2", "3F5.1", "E10.3", "1P", "A1", "3A1", "A",  "2X",    "T4",
                               "TL2", "TR1", "/",   "2/",  ":",     "'ab'", "SP", "SS",  "2(", "(",   "3(",
                               ")",   ")",   "1X",  "G9.2", "L2",
                               // for reads also
                               "BZ", "BN", "F8.3", "9F8.3", "8X"};
template <class Compare>
int for_random_formats(std::uint32_t seed, int iterations, std::size_t n_pieces, Compare compare) {
  const std::span<const char* const> pieces(kPieces, n_pieces);
  std::mt19937 rng(seed);
  int compared = 0;
  for (int iter = 0; iter < iterations; ++iter) {
    std::string text = "(";
    const int n = 1 + static_cast<int>(rng() % 9);
    for (int i = 0; i < n; ++i) {
      if (i > 0 && text.back() != '(') text += ',';
      text += pieces[rng() % pieces.size()];
    }
    text += ")";
    recordio::Format walked;
    try {
      recordio::compile(text, walked);
    } catch (const recordio::Error&) {
      continue;  // unbalanced: the compiler's own tests cover these
    }
    const recordio::Format& planned = recordio::format(text);
    if (!planned.planned) continue;
    walked.planned = false;
    for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, planned.plan.size(),
                              planned.plan.size() + 1, std::size_t{12}}) {
      SCOPED_TRACE(text + " with " + std::to_string(count) + " items");
      compare(planned, walked, count, static_cast<std::size_t>(iter) + count);
      ++compared;
    }
  }
  return compared;
}

// A format's walk is laid out once and a write whose items fit goes down that list: written
// with item lists of every length up to beyond the list, it must give the records and errors
// that format control gives walking the groups edit by edit.
TEST(FormatControl, LaidOutWalkWritesWhatTheGroupWalkWrites) {
  const std::vector<std::int32_t> ints = {7, -12, 345, 0, 99, -1, 42, 8, 1234, 5, 6, 77, 31, 2};
  const std::vector<float> reals = {1.5F, -0.25F, 3.0F, 12.75F, -7.5F, 0.0F, 8.125F, 2.0F, 9.5F, 1.0F, 4.0F, 6.5F};
  const std::string chars = "ABCDEFGHIJKLMNOP";
  const int compared = for_random_formats(911, 1500, 27, [&](const recordio::Format& planned, const recordio::Format& walked,
                                                         std::size_t count, std::size_t kind) {
    auto run = [&](const recordio::Format& f) {
      recordio::detail::OutList l;
      if (kind % 3 == 0) recordio::detail::add(l, std::span<const std::int32_t>(ints.data(), std::min(count, ints.size())));
      if (kind % 3 == 1) recordio::detail::add(l, std::span<const float>(reals.data(), std::min(count, reals.size())));
      if (kind % 3 == 2) recordio::detail::add(l, std::span<const char>(chars.data(), std::min(count, chars.size())));
      std::vector<std::string> recs(16, std::string(80, '#'));
      try {
        recordio::write_texts_list(recs, f, l);
      } catch (const recordio::Error& e) {
        recs.push_back(e.describe());
      }
      return recs;
    };
    EXPECT_EQ(run(planned), run(walked));
  });
  EXPECT_GT(compared, 500);
}

// The same for reads: a read whose items fit goes down the laid-out list too, and must take the
// values, the records and the errors (or the end of the records) that walking the groups takes,
// from records of digits, points, signs, blanks and letters.
TEST(FormatControl, LaidOutWalkReadsWhatTheGroupWalkReads) {
  std::mt19937 rng(912);
  const char* const alphabet = "0123456789012345678901234567890123456789   ...--+EA";
  const int compared = for_random_formats(913, 3000, std::size(kPieces), [&](const recordio::Format& planned, const recordio::Format& walked,
                                                         std::size_t count, std::size_t kind) {
    std::vector<std::string> texts(1 + rng() % 6);
    for (std::string& t : texts) {
      t.resize(rng() % 90);
      for (char& ch : t) ch = alphabet[rng() % std::strlen(alphabet)];
    }
    const std::vector<std::string_view> recs(texts.begin(), texts.end());
    auto run = [&](const recordio::Format& f) {
      std::vector<std::int32_t> ints(count, -99);
      std::vector<float> reals(count, -99.0F);
      std::vector<double> doubles(count, -99.0);
      std::string chars(count, '#');
      recordio::detail::InList l;
      if (kind % 4 == 0) recordio::detail::add(l, std::span<std::int32_t>(ints));
      if (kind % 4 == 1) recordio::detail::add(l, std::span<float>(reals));
      if (kind % 4 == 2) recordio::detail::add(l, std::span<double>(doubles));
      if (kind % 4 == 3) recordio::detail::add(l, std::span<char>(chars.data(), chars.size()));
      std::string outcome;
      try {
        outcome = recordio::read_texts_list(recs, f, l) == recordio::ReadStatus::Ok ? "ok" : "end";
      } catch (const recordio::Error& e) {
        outcome = e.describe();
      }
      for (std::size_t j = 0; j < count; ++j) {
        outcome += " " + std::to_string(ints[j]) + " " + std::to_string(reals[j]) + " " + std::to_string(doubles[j]) +
                   " " + chars[j];
      }
      return outcome;
    };
    EXPECT_EQ(run(planned), run(walked));
  });
  EXPECT_GT(compared, 1000);
}

}  // namespace
