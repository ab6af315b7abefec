#include "darnek/dendrogram.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "darnek/tree.hpp"
#include "recordio/recordio.hpp"

namespace darnek {
namespace {

constexpr int kChannel = 31;

struct Tree {
  int n;
  std::vector<std::pair<int, int>> merges;  // as the clustering gives them, higher number first
  std::vector<float> levels;
  std::vector<std::string> labels;  // empty: none
};

struct Options {
  Scale scale = Scale::Rank;
  Spacing spacing = Spacing::Double;
  bool use_labels = false;
  bool align = false;
  int width = 132;
  bool cut = false;
  float cut1 = 0, cut2 = 0;
};

struct Printed {
  std::string text;  // the records as written, carriage control kept, one per line
  int error = -1;
  std::vector<float> display;  // the display levels the printer left in its work vector
};

// Prints a tree as the PR card does: the pairs in the printing order that every held tree has,
// the levels and labels in work cells, the work vectors stretches of one area of 8N cells (the
// node vector running into the fifth vector), on a channel opened without carriage control so
// the file shows each record's first character.
Printed print(const Tree& t, const Options& o) {
  const int n = t.n;
  std::vector<Cell> pairs;
  for (auto [a, b] : t.merges) {
    pairs.push_back(Cell::of_integer(a));
    pairs.push_back(Cell::of_integer(b));
  }
  std::vector<Cell> order_work(static_cast<std::size_t>(2 * n - 1));
  TRORD1(n, pairs, pairs, order_work);
  const std::vector<Cell> held = pairs;
  std::vector<Cell> levels;
  for (float v : t.levels) levels.push_back(Cell::of_real(v));
  int nl = 0;
  std::vector<Cell> labels;
  if (o.use_labels && !t.labels.empty()) {
    for (const auto& l : t.labels) nl = std::max(nl, static_cast<int>(l.size()));
    for (const auto& l : t.labels)
      for (int j = 0; j < nl; ++j) labels.push_back(Cell::of_char(j < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(j)] : ' '));
  }
  std::vector<Cell> w(static_cast<std::size_t>(5 * n));
  std::span<Cell> ws(w);
  const auto path = std::filesystem::temp_directory_path() / ("trprnt-" + std::to_string(::getpid()) + ".txt");
  std::filesystem::remove(path);
  EXPECT_TRUE(recordio::io().create_new(kChannel, path.string(), recordio::Carriage::None));
  Printed p;
  std::int32_t error = -1;
  TRPRNT(n, pairs, levels, nl, labels, kChannel, o.spacing, o.align, o.scale, o.width, o.cut, o.cut1, o.cut2,
         ws.subspan(0, static_cast<std::size_t>(n)), ws.subspan(static_cast<std::size_t>(n), static_cast<std::size_t>(n)),
         ws.subspan(static_cast<std::size_t>(2 * n), static_cast<std::size_t>(n)),
         ws.subspan(static_cast<std::size_t>(3 * n), static_cast<std::size_t>(2 * n - 1)), error);
  p.error = error;
  for (int k = 0; k < n - 1; ++k) p.display.push_back(w[static_cast<std::size_t>(2 * n + k)].real());
  recordio::io().close(kChannel);
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  p.text = s.str();
  std::filesystem::remove(path);
  EXPECT_EQ(pairs, held) << "the pairs come back in representative form";
  return p;
}

// The six-sample distance tree: two merges at 1.5 in a row, labels of every kind (leading,
// inner and no blanks, an empty one, one of full length).
const Tree kSix = {6,
                   {{2, 1}, {4, 3}, {5, 3}, {3, 1}, {6, 1}},
                   {1.0f, 1.5f, 1.5f, 3.0f, 4.25f},
                   {"ALPHA", "  B", "C D", "", "LONGNAME", "F"}};
// A similarity tree: levels fall from the first merge to the last.
const Tree kSimilar = {6,
                       {{3, 2}, {5, 4}, {4, 1}, {2, 1}, {6, 1}},
                       {0.95f, 0.9f, 0.7f, 0.4f, -0.2f},
                       {"S1", "S2", "S3", "S4", "S5", "S6"}};
// Every level the same: one bar from the first sample to the last.
const Tree kEqual = {4, {{2, 1}, {4, 3}, {3, 1}}, {2.0f, 2.0f, 2.0f}, {}};
// Levels that are not monotone (as the within-mean rules can give): the second below the first
// (placed at the left end of the scale), the third above the last (beyond the scale, no bar).
const Tree kTurning = {5, {{2, 1}, {4, 3}, {3, 1}, {5, 1}}, {2.0f, 1.5f, 4.0f, 3.0f}, {"A", "B", "C", "D", "E"}};

// Attached labels that all fit left of their bars: the blank ones join at the left end of the
// scale, the one long label at its right end, so the tree is not shifted.
const Tree kFits = {3, {{2, 1}, {3, 1}}, {1.0f, 5.0f}, {"", "", "LONG"}};

std::string golden_path(const std::string& name) { return std::string(DARNEK_DENDROGRAMS) + "/" + name + ".txt"; }

// Each case's records against its golden file, read line by line when it was written; with
// UPDATE_GOLDEN=1 the files are written instead.
TEST(DendrogramTest, GoldenPrints) {
  struct Case {
    const char* name;
    const Tree* tree;
    Options o;
  };
  using S = Scale;
  using P = Spacing;
  const std::vector<Case> cases = {
      {"six_rank_double_attached", &kSix, {S::Rank, P::Double, true, false, 132, false, 0, 0}},
      {"six_rank_single_attached", &kSix, {S::Rank, P::Single, true, false, 132, false, 0, 0}},
      {"six_depth_single_unlabeled", &kSix, {S::Depth, P::Single, false, false, 132, false, 0, 0}},
      {"six_value_double_aligned", &kSix, {S::Value, P::Double, true, true, 132, false, 0, 0}},
      {"six_value_single_cutoffs", &kSix, {S::Value, P::Single, true, false, 132, true, 1.2f, 3.5f}},
      {"six_value_single_width40_aligned", &kSix, {S::Value, P::Single, true, true, 40, false, 0, 0}},
      {"similarity_value_single_cutoffs", &kSimilar, {S::Value, P::Single, true, false, 132, true, 0.0f, 0.92f}},
      {"similarity_depth_double", &kSimilar, {S::Depth, P::Double, true, false, 132, false, 0, 0}},
      {"equal_levels_value_single", &kEqual, {S::Value, P::Single, false, false, 132, false, 0, 0}},
      {"turning_value_double_attached", &kTurning, {S::Value, P::Double, true, false, 132, false, 0, 0}},
      {"attached_labels_fit_unshifted", &kFits, {S::Value, P::Single, true, false, 132, false, 0, 0}},
  };
  const bool update = std::getenv("UPDATE_GOLDEN") != nullptr && std::string(std::getenv("UPDATE_GOLDEN")) == "1";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Printed p = print(*c.tree, c.o);
    EXPECT_EQ(p.error, 0);
    if (update) {
      std::ofstream(golden_path(c.name), std::ios::binary) << p.text;
      continue;
    }
    std::ifstream in(golden_path(c.name), std::ios::binary);
    ASSERT_TRUE(in.good()) << golden_path(c.name);
    std::stringstream want;
    want << in.rdbuf();
    std::istringstream got_lines(p.text), want_lines(want.str());
    std::string g, w;
    int record = 0;
    while (true) {
      const bool more_g = static_cast<bool>(std::getline(got_lines, g));
      const bool more_w = static_cast<bool>(std::getline(want_lines, w));
      ++record;
      if (!more_g && !more_w) break;
      EXPECT_EQ(g, w) << "record " << record;
      if (!more_g || !more_w) break;
    }
  }
}

// Two samples, as worked out by hand from the column rules: three buffer columns with the bar in
// the second. Single spacing: leaf 1 "-. ", then the level, leaf 2 and "-'-" (the connector's
// dash stays on the leaf line). Double spacing: a connector line " I-" between "-. " and "-' ".
// The same for every scale.
TEST(DendrogramTest, TwoSamples) {
  const Tree two = {2, {{2, 1}}, {2.5f}, {}};
  const std::string single = "         " "    1" " " "-. " "\n"
                             " 2.500E+0" "    2" " " "-'-" "\n";
  const std::string dbl = "         " "    1" " " "-. " "\n"
                          " 2.500E+0" "      " " I-" "\n"
                          "         " "    2" " " "-' " "\n";
  for (Scale s : {Scale::Depth, Scale::Rank, Scale::Value}) {
    SCOPED_TRACE(scale_word(s));
    Options o;
    o.scale = s;
    o.spacing = Spacing::Single;
    EXPECT_EQ(print(two, o).text, single);
    o.spacing = Spacing::Double;
    EXPECT_EQ(print(two, o).text, dbl);
  }
}

// The display levels of each scale, as the printer leaves them in its work vector: worked by
// hand from the rules (negated for falling levels, raised to the lower cutoff, ranks sharing
// equal levels, depths below the root with equal levels sharing a depth).
TEST(DendrogramTest, DisplayLevels) {
  struct Case {
    const char* what;
    const Tree* tree;
    Options o;
    std::vector<float> display;
  };
  using S = Scale;
  using P = Spacing;
  const Tree rank_example = {4, {{2, 1}, {3, 1}, {4, 1}}, {1.0f, 1.0f, 2.5f}, {}};
  const std::vector<Case> cases = {
      {"rank of 1, 1, 2.5", &rank_example, {S::Rank, P::Single, false, false, 132, false, 0, 0}, {1, 1, 2}},
      {"values", &kSix, {S::Value, P::Single, false, false, 132, false, 0, 0}, {1, 1.5f, 1.5f, 3, 4.25f}},
      {"values raised to the lower cutoff", &kSix, {S::Value, P::Single, false, false, 132, true, 1.2f, 3.5f},
       {1.2f, 1.5f, 1.5f, 3, 4.25f}},
      {"ranks", &kSix, {S::Rank, P::Single, false, false, 132, false, 0, 0}, {1, 2, 2, 3, 4}},
      {"depths", &kSix, {S::Depth, P::Single, false, false, 132, false, 0, 0}, {-2, -2, -2, -1, 0}},
      // The root stands above the upper cutoff: depth 1 for it and the merges above, the shown
      // merges below.
      {"depths with cutoffs", &kSix, {S::Depth, P::Single, false, false, 132, true, 0, 3.5f}, {-1, -1, -1, 0, 1}},
      {"similarities negated", &kSimilar, {S::Value, P::Single, false, false, 132, false, 0, 0},
       {-0.95f, -0.9f, -0.7f, -0.4f, 0.2f}},
      {"similarities above the upper cutoff raised", &kSimilar, {S::Value, P::Single, false, false, 132, true, 0, 0.92f},
       {-0.92f, -0.9f, -0.7f, -0.4f, 0.2f}},
      {"similarity depths", &kSimilar, {S::Depth, P::Double, false, false, 132, false, 0, 0}, {-2, -3, -2, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(print(*c.tree, c.o).display, c.display);
  }
}

// Widths: above 132 the tree is laid out as for 132; a page too narrow for the labels and three
// columns of tree prints nothing and says so (IWIDTH - LWID - 14 < 3, here 8 + 14 + 3 = 25).
TEST(DendrogramTest, Widths) {
  Options o;
  o.use_labels = true;
  o.align = true;
  o.scale = Scale::Value;
  const std::string at132 = print(kSix, o).text;
  o.width = 200;
  EXPECT_EQ(print(kSix, o).text, at132);
  o.width = 25;
  const Printed fits = print(kSix, o);
  EXPECT_EQ(fits.error, 0);
  EXPECT_FALSE(fits.text.empty());
  o.width = 24;
  const Printed narrow = print(kSix, o);
  EXPECT_EQ(narrow.error, 1);
  EXPECT_EQ(narrow.text, "");
  o.width = -5;
  EXPECT_EQ(print(kSix, o).error, 1);
}

// No record is longer than the page: 14 columns before the buffer and at most 118 cells of it,
// for every scale, spacing, label mode and width, on trees up to 307 samples with levels of every
// kind, including levels far outside the cutoffs and levels that turn back.
TEST(DendrogramTest, RecordsStayWithinThePage) {
  std::vector<Tree> trees = {kSix, kSimilar, kEqual, kTurning};
  for (int n : {50, 307}) {
    Tree t{n, {}, {}, {}};
    for (int k = 1; k < n; ++k) {
      t.merges.emplace_back(k + 1, 1 + (k * 7) % k);
      t.levels.push_back(static_cast<float>((k * 37) % 11) * 1e6f - 3e6f);
      std::string label(1, 'L');
      label.append(std::to_string(k * 13 % 1000));
      t.labels.push_back(label);
    }
    t.labels.push_back("LAST");
    trees.push_back(t);
  }
  for (const Tree& t : trees)
    for (Scale s : {Scale::Depth, Scale::Rank, Scale::Value})
      for (Spacing sp : {Spacing::Single, Spacing::Double})
        for (int mode = 0; mode < 3; ++mode)
          for (int width : {30, 132, 500})
            for (bool cut : {false, true}) {
              SCOPED_TRACE(::testing::Message() << t.n << " " << scale_word(s) << " " << spacing_word(sp) << " mode "
                                                << mode << " width " << width << " cut " << cut);
              Options o{s, sp, mode > 0, mode == 2, width, cut, -1e5f, 2.5e6f};
              const Printed p = print(t, o);
              std::istringstream lines(p.text);
              std::string line;
              int records = 0;
              while (std::getline(lines, line)) {
                ++records;
                ASSERT_LE(static_cast<int>(line.size()), std::min(width, 132) + 1);
                ASSERT_EQ(line[0], ' ');
              }
              if (p.error == 0) {
                EXPECT_EQ(records, sp == Spacing::Single ? t.n : 2 * t.n - 1);
              }
            }
}

}  // namespace
}  // namespace darnek
