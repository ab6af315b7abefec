// The card interpreter driven by hand-made decks: the cards the dialogue never writes, the
// refusals, the storage checks and what the work area holds between cards. The log is written
// here without carriage control, so every record reads with its control character first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "darnek/interpreter.hpp"
#include "recordio/recordio.hpp"

namespace darnek {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class Deck : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("darnek_deck_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    work_ = std::make_unique<WORK>();
  }
  void TearDown() override {
    recordio::io().close_all();
    fs::remove_all(dir_);
  }

  static void put(const fs::path& p, const Lines& lines) {
    std::ofstream f(p);
    for (const auto& l : lines) f << l << '\n';
  }

  // Runs `deck` with `matrix` (when given) on the matrix channel; returns the log's records.
  Lines run(const Lines& deck, const Lines* matrix = nullptr) {
    auto& io = recordio::io();
    put(dir_ / "deck", deck);
    EXPECT_TRUE(io.open_existing(2, (dir_ / "deck").string()));
    if (matrix) {
      put(dir_ / "matrix", *matrix);
      EXPECT_TRUE(io.open_existing(9, (dir_ / "matrix").string()));
    }
    const fs::path out = dir_ / ("log" + std::to_string(runs_++));
    EXPECT_TRUE(io.create_new(3, out.string()));
    try {
      run_cards(state_, *work_);
    } catch (...) {
      io.close_all();
      throw;
    }
    io.close(2);
    io.close(3);
    io.close(9);
    Lines lines;
    std::ifstream f(out);
    for (std::string l; std::getline(f, l);) lines.push_back(l);
    return lines;
  }
  Lines run(const Lines& deck, const Lines& matrix) { return run(deck, &matrix); }

  // The records that follow the record `after` up to the end.
  static Lines tail_after(const Lines& log, const std::string& after) {
    for (std::size_t i = 0; i < log.size(); ++i)
      if (log[i] == after) return Lines(log.begin() + static_cast<long>(i) + 1, log.end());
    ADD_FAILURE() << "no record " << after;
    return {};
  }
  static bool has(const Lines& log, const std::string& record) {
    return std::find(log.begin(), log.end(), record) != log.end();
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
  std::unique_ptr<WORK> work_;
  InterpreterState state_;
  int runs_ = 0;
};

// A lower triangle of n samples in the deck, one row per record through "(20F6.1)" (rows
// longer than 20 values run on over further records by the format's reversion).
Lines triangle_rows(int n, float (*value)(int, int)) {
  Lines rows;
  for (int i = 1; i <= n; ++i) {
    std::string rec;
    for (int j = 1; j <= i; ++j) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%6.1f", value(i, j));
      rec += buf;
      if (j % 20 == 0 || j == i) {
        rows.push_back(rec);
        rec.clear();
      }
    }
  }
  return rows;
}
float spread(int i, int j) { return i == j ? 0.0f : static_cast<float>((i * 7 + j * 13) % 97 + 1); }

Lines with(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(Deck, CommentsAreEchoedAndAnUnknownCodeEndsTheJob) {
  const Lines log = run({"**  a comment", "  ", "rm", "ST"});
  const Lines want = {"0CONTROL CARD-- **", "0CONTROL CARD--   ", "0CONTROL CARD-- rm", "0UNRECOGNIZED CONTROL CODE.",
                      "0JOB TERMINATED."};
  EXPECT_EQ(log, want);
}

TEST_F(Deck, EndOfTheDeckAndStopCard) {
  EXPECT_EQ(run({"**"}), (Lines{"0CONTROL CARD-- **", "0END OF FILE ENCOUNTERED READING CONTROL CARDS.", "0JOB TERMINATED."}));
  EXPECT_EQ(run({"ST", "RM"}), (Lines{"0CONTROL CARD-- ST", "0JOB TERMINATED."}));
}

TEST_F(Deck, CardsWithoutTheirInputAreRefusedBeforeTheParameterCard) {
  // No parameter card follows: reading one would end the deck inside a parameter read.
  struct Row {
    const char* code;
    const char* message;
  };
  const Row rows[] = {{"CL", "0NO MATRIX AVAILABLE TO CLUSTER."},
                      {"PR", "0NO TREE AVAILABLE TO PRINT."},
                      {"PU", "0NO TREE AVAILABLE TO PUNCH."}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    EXPECT_EQ(run({r.code}), (Lines{std::string("0CONTROL CARD-- ") + r.code, r.message, "0JOB TERMINATED."}));
  }
}

TEST_F(Deck, TitleLinesFromTheMatrixFile) {
  std::string title = "A TITLE OF SIXTY COLUMNS AND MORE THAT RUNS ON PAST EIGHTY COLUMNS OF TEXT, CUT";
  title.resize(80, '=');
  const Lines log = run({"TI", "ST"}, Lines{title + "XYZ", "DATA LOGGED                   AND MORE"});
  EXPECT_EQ(log[1], "0" + title);
  EXPECT_EQ(log[2], " DATA LOGGED                   ");
  EXPECT_EQ(state_.TITLE, title);
}

TEST_F(Deck, SquareMatrixKeepsTheLowerTriangle) {
  // Row I of a square matrix runs into the cells of the rows below, which overwrite it.
  const Lines deck = {"RM", "    1 0(3F4.0)", "  11  12  13", "  21  22  23", "  31  32  33", "ST"};
  const Lines log = run(deck, Lines{"   3"});
  EXPECT_EQ(log[1], "0N =   3");
  EXPECT_EQ(log[2], "0SQUARE MATRIX READ FROM UNIT  2");
  EXPECT_EQ(log[3], "    IN FORMAT (3F4.0)" + std::string(65, ' '));
  const float want[] = {11, 21, 22, 31, 32, 33};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(work_->cell(8 * 3 + 1 + k).real(), want[k]) << k;
  EXPECT_EQ(state_.IMAT, 1);
  EXPECT_EQ(state_.NTOT, 6);
}

TEST_F(Deck, MatrixFlagsAndTheHeaderLine) {
  state_.header_read = true;
  state_.distance_type = 7;
  state_.NELEM = 2;
  state_.ELSYM[0] = "FE";
  state_.ELSYM[1] = " K";
  // A square flag 2 to 9 reads a lower triangle and writes no "N =" lines.
  const Lines log = run({"RM", "    2 0(3F4.0)", "   1", "   2   3", "   4   5   6", "ST"}, Lines{"   3"});
  const Lines want = {"0CONTROL CARD-- RM", "    IN FORMAT (3F4.0)" + std::string(65, ' '),
                      " DISTANCE MEASURE TYPE , 7 USED WITH ", "    ELEMENTS = FE  K", "0CONTROL CARD-- ST",
                      "0JOB TERMINATED."};
  EXPECT_EQ(log, want);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(work_->cell(25 + k).real(), static_cast<float>(k + 1)) << k;
}

TEST_F(Deck, StorageForTheMatrix) {
  // 308 samples need 47586 + 2464 = 50050 cells; no row is read (the file holds none).
  const Lines log = run({"RM", "      9(8F9.0)", "ST"}, Lines{" 308"});
  const Lines want = {"0CONTROL CARD-- RM", "0NOT ENOUGH STORAGE FOR MATRIX--",
                      "      50000 CELLS AVAILABLE,    50050 REQUIRED.", "0JOB TERMINATED."};
  EXPECT_EQ(log, want);
  // N below 2 is a bad parameter.
  EXPECT_EQ(run({"RM", "      9(8F9.0)"}, Lines{"   1"}),
            (Lines{"0CONTROL CARD-- RM", "0BAD PARAMETER VALUE ON PARAMETER CARD.", "0JOB TERMINATED."}));
}

TEST_F(Deck, CopyOfTheMatrixWhenItFits) {
  // 219 samples: 1752 + 2 x 24090 = 49932 cells, the copy fits and a second CL finds the matrix.
  // 220 samples: 50380 cells, the warning, and the second CL finds none. 307 samples still fit.
  struct Row {
    int n;
    bool saved;
  };
  for (const Row r : {Row{219, true}, Row{220, false}, Row{307, false}}) {
    SCOPED_TRACE(r.n);
    state_ = InterpreterState{};
    char nrec[8];
    std::snprintf(nrec, sizeof nrec, "%4d", r.n);
    const Lines deck = with(with({"RM", "      0(20F6.1)"}, triangle_rows(r.n, spread)), {"CL", "1", "CL", "1", "ST"});
    const Lines log = run(deck, Lines{nrec});
    const bool warned = has(log, "0NOT ENOUGH SPACE TO SAVE MATRIX.  THE MATRIX WILL BE DESTROYED IN THE PROCESS OF CLUSTERING.");
    EXPECT_EQ(warned, !r.saved);
    EXPECT_EQ(has(log, "0NO MATRIX AVAILABLE TO CLUSTER."), !r.saved);
    EXPECT_EQ(has(log, "0CONTROL CARD-- ST"), r.saved);
    EXPECT_EQ(state_.IMAT, r.saved ? 1 : 0);
    if (r.saved) {
      // The matrix as read is back in its cells after the clustering.
      const int base = 8 * r.n;
      EXPECT_EQ(work_->cell(base + 2).real(), spread(2, 1));
      EXPECT_EQ(work_->cell(base + r.n * (r.n + 1) / 2 - 1).real(), spread(r.n, r.n - 1));
    }
  }
}

TEST_F(Deck, ChannelsThatAreNotOpenAreBadParameters) {
  // Refused right after the card is read: RM before N is read (the matrix channel is not even
  // open here), and no file is created for a write.
  const Lines bad = {"0BAD PARAMETER VALUE ON PARAMETER CARD.", "0JOB TERMINATED."};
  struct Row {
    const char* what;
    Lines deck;
  };
  const Row rows[] = {
      {"RM on 7", {"RM", "      7(8F9.0)"}},
      {"RM on 9, not open", {"RM", "      9(8F9.0)"}},
      {"RT on 4", {"RT", "   3 0 4"}},
      {"RT with 57-character labels", {"RT", "   357 0"}},
      {"RL on 5", {"RL", " 8 5(80A1)"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const Lines log = run(r.deck);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(Lines(log.begin() + 1, log.end()), bad);
  }
  // With a tree held: the print and punch channels must be the dendrogram file.
  const Lines tree = {"RT", "   2 0 0", "    2   1 1.00000E+00  1", "    0   0 0.00000E+00  2"};
  for (const char* card : {"00 7", "00 9"}) {
    SCOPED_TRACE(card);
    EXPECT_EQ(tail_after(run(with(tree, {"PR", card})), "0CONTROL CARD-- PR"), bad);
  }
  for (const char* card : {"", " 7", " 9"}) {
    SCOPED_TRACE(card);
    EXPECT_EQ(tail_after(run(with(tree, {"PU", card})), "0CONTROL CARD-- PU"), bad);
  }
  for (const auto& f : files()) EXPECT_TRUE(f == "deck" || f.rfind("log", 0) == 0) << f;
}

TEST_F(Deck, PunchedTreeReadsBackWithAndWithoutLabels) {
  // Cluster four samples, punch the tree onto the print channel, then read the punched records
  // back with RT and punch them again: pairs, levels (five digits) and labels come back.
  const Lines rows = {"   0", "   3   0", "   9   8   0", "   1   4  10   0"};
  const Lines first = with(with({"RM", "      0(4F4.0)"}, rows),
                           {"CL", "3", "RL", " 8 0(32A1)", "POT-A   POT-B   POT-C   POT-D", "PU", " 3", "ST"});
  const Lines log = run(first, Lines{"   4"});
  const Lines punched_block = tail_after(log, "0PUNCH TREE ON UNIT  3");
  ASSERT_GE(punched_block.size(), 8u);
  // The page header (four records) stands before and after the tree records.
  EXPECT_EQ(punched_block[0].substr(0, 17), "1DENDROGRAM FILE ");
  const Lines tree(punched_block.begin() + 4, punched_block.begin() + 8);
  EXPECT_EQ(punched_block[8].substr(0, 17), "1DENDROGRAM FILE ");
  // Average link on these distances, by hand: (4,1) at 1; {1,4} to 2 is (3 + 4) / 2 = 3.5,
  // below D(3,2) = 8, so 2 joins at 3.5; {1,2,4} to 3 is 2/3 x 9.5 + 1/3 x 8 = 9 (exact in 32
  // bits here). In printing order every merge names the cluster first: (1,4), (4,2), (2,3);
  // the leaf order 1, 4, 2, 3 is the third column, and record N holds 0 0 and cell 3N (0).
  const Lines want = {"    1   4 0.10000E+01  1POT-A   ", "    4   2 0.35000E+01  4POT-B   ",
                      "    2   3 0.90000E+01  2POT-C   ", "    0   0 0.00000E+00  3POT-D   "};
  EXPECT_EQ(tree, want);

  struct Row {
    const char* card;
    // what the first, second and last punched records carry in columns 25 onwards
    const char* first;
    const char* second;
    const char* last;
  };
  const Row cases[] = {{"   4 8 0", "POT-A   ", "POT-B   ", "POT-D   "}, {"   4 0 0", "", "", ""},
                      {"   4 3 0", "POT", "POT", "POT"}};
  for (const Row& r : cases) {
    SCOPED_TRACE(r.card);
    state_ = InterpreterState{};
    const Lines again = run(with(with({"RT", r.card}, tree), {"PU", " 3", "ST"}));
    const Lines block = tail_after(again, "0PUNCH TREE ON UNIT  3");
    ASSERT_GE(block.size(), 8u);
    EXPECT_EQ(block[4], std::string("    1   4 0.10000E+01  1") + r.first);
    EXPECT_EQ(block[5], std::string("    4   2 0.35000E+01  4") + r.second);
    EXPECT_EQ(block[7], std::string("    0   0 0.00000E+00  3") + r.last);
    EXPECT_EQ(work_->cell(2 * 4 + 3).real(), 9.0f);
    EXPECT_EQ(state_.ITREE, 1);
    EXPECT_EQ(state_.IMAT, 0);
  }
}

TEST_F(Deck, BadInputTree) {
  struct Row {
    const char* what;
    Lines records;
  };
  const Row rows[] = {
      {"member 0", {"    0   1 0.10000E+01", "    3   1 0.20000E+01", "    0   0 0.00000E+00"}},
      {"retired member again", {"    2   1 0.10000E+01", "    2   3 0.20000E+01", "    0   0 0.00000E+00"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const Lines log = run(with(with({"RT", "   3 0 0"}, r.records), {"PR", "", "ST"}));
    const Lines want = {"0N =   3", "0TREE READ FROM UNIT  2", "0BAD INPUT TREE.", "0JOB TERMINATED."};
    EXPECT_EQ(tail_after(log, "0CONTROL CARD-- RT"), want);
    EXPECT_EQ(state_.ITREE, 0);
  }
  // Levels that turn back: rising 1 to 2, then falling to 1.
  const Lines turned = run({"RT", "   4 0 0", "    2   1 0.10000E+01", "    3   1 0.20000E+01", "    4   1 0.10000E+01",
                            "    0   0 0.00000E+00", "PR", ""});
  EXPECT_EQ(tail_after(turned, "0TREE READ FROM UNIT  2"), (Lines{"0BAD INPUT TREE.", "0JOB TERMINATED."}));
  // A sound tree with labels reports their length.
  const Lines log = run({"RT", "   2 5 0", "    2   1 0.10000E+01  1ALPHA", "    0   0 0.00000E+00  2BETA", "ST"});
  EXPECT_EQ(tail_after(log, "0CONTROL CARD-- RT"),
            (Lines{"0N =   2", "0TREE READ FROM UNIT  2", "    WITH  5-CHARACTER LABELS", "0CONTROL CARD-- ST",
                   "0JOB TERMINATED."}));
  EXPECT_EQ(work_->cell(50000 - 10 + 1).character(), 'A');
  EXPECT_EQ(work_->cell(50000 - 5 + 1).character(), 'B');
  EXPECT_EQ(work_->cell(50000).character(), ' ');
}

TEST_F(Deck, AnotherSampleCountDropsTreeAndLabels) {
  const Lines three = {"   0", "   2   0", "   5   4   0"};
  const Lines labels = {"RL", " 4 0(12A1)", "AAAABBBBCCCC"};
  // Same N: the tree and the labels stay (the labels lie far above the matrix cells).
  {
    const Lines deck = with(with(with(with({"RM", "      0(3F4.0)"}, three), {"CL", "1"}), labels),
                            with(with({"RM", "      0(3F4.0)"}, three), {"ST"}));
    run(deck, Lines{"   3", "   3"});
    EXPECT_EQ(state_.ITREE, 1);
    EXPECT_EQ(state_.NLAB, 4);
    EXPECT_EQ(state_.IMAT, 1);
  }
  // Another N: both are dropped, and a print finds no tree.
  state_ = InterpreterState{};
  const Lines deck = with(with(with(with({"RM", "      0(3F4.0)"}, three), {"CL", "1"}), labels),
                          {"RM", "      0(2F4.0)", "   0", "   7   0", "PR", ""});
  const Lines log = run(deck, Lines{"   3", "   2"});
  EXPECT_EQ(state_.ITREE, 0);
  EXPECT_EQ(state_.NLAB, 0);
  EXPECT_EQ(tail_after(log, "0CONTROL CARD-- PR"), (Lines{"0NO TREE AVAILABLE TO PRINT.", "0JOB TERMINATED."}));
}

TEST_F(Deck, LabelsThatWouldReachIntoTheMatrix) {
  // 100 samples held with their matrix: 800 + 5050 cells; 99-character labels need 9900 cells
  // and fit; with N = 300 (2400 + 45150) even 9-character labels (2700) would not.
  struct Row {
    int n;
    const char* card;
    bool fits;
  };
  for (const Row r : {Row{100, "99 0(80A1)", true}, Row{300, " 9 0(80A1)", false}, Row{300, " 8 0(80A1)", true}}) {
    SCOPED_TRACE(r.card);
    state_ = InterpreterState{};
    char nrec[8];
    std::snprintf(nrec, sizeof nrec, "%4d", r.n);
    Lines deck = with(with({"RM", "      0(20F6.1)"}, triangle_rows(r.n, spread)), {"RL", r.card});
    const int chars = r.n * std::atoi(r.card);
    for (int k = 0; k < chars; k += 80) deck.push_back(std::string(static_cast<std::size_t>(std::min(80, chars - k)), 'x'));
    deck.push_back("ST");
    const Lines log = run(deck, Lines{nrec});
    EXPECT_EQ(has(log, "0NOT ENOUGH SPACE FOR LABELS."), !r.fits);
    EXPECT_EQ(state_.NLAB, r.fits ? std::atoi(r.card) : 0);
  }
}

TEST_F(Deck, PrintCardDescriptionLines) {
  // A blank card: rank, double spacing below 50 samples, the print channel; then a card with
  // every option the dialogue never sets. Each print stands between two page headers.
  const Lines tree = {"RT", "   2 0 0", "    2   1 1.00000E+00", "    0   0 0.00000E+00"};
  struct Row {
    const char* card;
    Lines description;
  };
  const Row rows[] = {
      {"", {"0PRINT WITH HORIZONTAL SCALE BY RANK  ON UNIT  3 , DOUBLE SPACE"}},
      {"11 3111     0.5    12.5 80",
       {"0PRINT WITH HORIZONTAL SCALE BY DEPTH ON UNIT  3 , SINGLE SPACE", "    UNLABELED", "    LABELS ALIGNED",
        "    CUTOFFS--       0.5000      12.5000", "    PAGE WIDTH--  80"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.card);
    const Lines log = run(with(tree, {"PR", r.card, "ST"}));
    Lines after = tail_after(log, "0CONTROL CARD-- PR");
    ASSERT_GT(after.size(), r.description.size());
    EXPECT_EQ(Lines(after.begin(), after.begin() + static_cast<long>(r.description.size())), r.description);
    EXPECT_EQ(after[r.description.size()].substr(0, 17), "1DENDROGRAM FILE ");
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const std::string& l) { return l.rfind("1DENDROGRAM", 0) == 0; }), 2);
  }
}

TEST_F(Deck, MalformedParameterCardIsTheFailureStop) {
  try {
    run({"**", "RT", "   x 8 0"});
    FAIL() << "no failure stop";
  } catch (const recordio::Error& e) {
    EXPECT_EQ(e.channel, 2);
    EXPECT_EQ(e.record, 3);
    EXPECT_EQ(e.column, 4);
    EXPECT_NE(e.describe().find("deck, channel 2, record 3, column 4"), std::string::npos) << e.describe();
  }
  // The end of the deck where a parameter card belongs: the missing card is record 3.
  try {
    run({"**", "RT"});
    FAIL() << "no failure stop";
  } catch (const recordio::Error& e) {
    EXPECT_EQ(e.channel, 2);
    EXPECT_EQ(e.record, 3);
  }
}

// Random decks of known and unknown codes with plausible and random parameter cards: the job
// ends (normally, or by the failure stop of a malformed card or data), never a crash or hang,
// and the log always ends with the job's last line when it ends normally.
TEST_F(Deck, RandomDecksEndTheJob) {
  std::mt19937 rng(4711);
  const std::vector<std::string> codes = {"RM", "RT", "RL", "TI", "CL", "PR", "PU", "ST", "**", "  ", "rm", "XX"};
  const std::vector<std::string> params = {"      9(3X,8E9.3E1,5X)", "      0(4F4.0)", "    1 0(4F4.0)", "   4 8 0",
                                           "   4 0 0", " 8 9(80A1)", " 4 0(16A1)", "3", "51", "0", "8", "",
                                           "31   1", "22 3111     0.5    12.5 80", " 3", " 7", "   0   3   0",
                                           "   2   1 0.10000E+01  1AAAA", "9999", "(", "x"};
  std::uniform_int_distribution<std::size_t> code(0, codes.size() - 1), param(0, params.size() - 1);
  std::uniform_int_distribution<int> length(0, 14), noise(0, 9);
  const std::string chars = "0123456789 .+-E()AXF,'*/";
  std::uniform_int_distribution<std::size_t> ch(0, chars.size() - 1);
  Lines matrix = {"   4"};
  for (const auto& r : triangle_rows(4, spread)) matrix.push_back("   " + r);
  int ended = 0;
  for (int i = 0; i < 150; ++i) {
    Lines deck;
    const int cards = length(rng);
    for (int c = 0; c < cards; ++c) {
      deck.push_back(codes[code(rng)]);
      if (noise(rng) == 0) {
        std::string junk;
        for (int k = 0; k < 30; ++k) junk += chars[ch(rng)];
        deck.push_back(junk);
      } else {
        deck.push_back(params[param(rng)]);
      }
    }
    state_ = InterpreterState{};
    try {
      const Lines log = run(deck, matrix);
      ASSERT_FALSE(log.empty());
      EXPECT_EQ(log.back(), "0JOB TERMINATED.");
      ++ended;
    } catch (const recordio::Error&) {
    }
  }
  EXPECT_GT(ended, 0);
}

}  // namespace
}  // namespace darnek
