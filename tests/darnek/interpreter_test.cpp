// The card interpreter driven by hand-made decks: the cards the dialogue never writes, the
// refusals, the storage checks and what the work area holds between cards. The log is written
// here without carriage control, so every record reads with its control character first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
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
  // The end of the deck where a parameter card belongs.
  EXPECT_THROW(run({"RT"}), recordio::Error);
}

}  // namespace
}  // namespace darnek
