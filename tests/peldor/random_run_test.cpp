// Seeded random runs of the whole program: random parameter files, data files and answers must
// end in a normal stop (status 0) or the failure stop (status 4), never in a crash or a hang.
#include <gtest/gtest.h>
#include <unistd.h>  // getpid

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "peldor/run.hpp"
#include "recordio/recordio.hpp"
#include "tests/support/in_process_runs.hpp"

namespace {

namespace fs = std::filesystem;

// Draws one word with equal odds per entry, so a word listed twice comes up twice as often. Both
// bounds of the distribution are inclusive, hence size() - 1; the list must not be empty, or the
// unsigned bound would wrap.
std::string pick(std::mt19937& g, std::initializer_list<const char*> words) {
  std::uniform_int_distribution<std::size_t> d(0, words.size() - 1);
  return *(words.begin() + d(g));
}

std::string parameter_file(std::mt19937& g) {
  std::string s = "RANDOM MATERIAL\n";
  // The plain six-value format fills three of the seven entries, to let many runs get past the
  // parameter file. Others lack the opening parenthesis, read integers or spread a specimen over
  // two lines.
  s += pick(g, {"(A8,6F10.3)", "(A8,6F10.3)", "(A8,2F10.3)", "(A8,3F10.3/8X,3F10.3)", "(A8,6F10.3)", "A8,4F10.3)", "(A8,4I3)"});
  s += "\n";
  // Zero is a possible count, which gives a file without any column line.
  std::uniform_int_distribution<int> n(0, 6);
  const int count = n(g);
  for (int j = 0; j < count; ++j) {
    s.append(pick(g, {"NA", "RB", " K", "CS", "NA", "  "})).append(" ");
    s.append(pick(g, {"NAME    ", "OTHER   "}));
    s.append(pick(g, {" 4", " 2", "-1", " 0", " 9", "-7", " 3", "  ", " 1", " 5", "-3", "-2"})).append("\n");
  }
  return s;
}

std::string data_file(std::mt19937& g) {
  std::string s;
  std::uniform_int_distribution<int> n(0, 8);
  const int count = n(g);
  for (int k = 0; k < count; ++k) {
    // One digit is enough for k, so the identifier fills eight columns, and each value below is
    // ten wide to match A8,6F10.3.
    s.append("S").append(std::to_string(k)).append("      ");
    for (int j = 0; j < 6; ++j)
      s += pick(g, {"   100.000", "     1.000", "     0.000", "          ", "   25000.0", "    0.0004", "1.0E+30   ",
                    "    12.500", "     3.000", "   700.000", "    -5.000"});
    s += "\n";
  }
  return s;
}

std::string answers(std::mt19937& g) {
  // About 3 lines in 100 are replaced by an answer that may not suit the question.
  std::bernoulli_distribution junk(0.03);
  auto line = [&](std::initializer_list<const char*> likely) {
    if (junk(g)) return pick(g, {"", "x", "9", "A", "S", "i", "XX", "12.5"});
    return pick(g, likely);
  };
  std::string s;
  // File names asked again are covered elsewhere; here they open at once.
  s.append("data.dat\nmat.par\nout.txt\nTITLE\n");
  s.append(line({"Y", "y", "N"})).append("\n");
  s.append(line({"N", "n", "N", "Y"})).append("\n");
  for (int i = 0; i < 3; ++i) s.append(line({"NA", "RB", " K", "XX", ""})).append("\n");
  s.append(line({"1", "2", "3", "4", "3", "0"})).append("\n");
  s.append(line({"N", "Y"})).append("\n");
  // The name out.txt repeats the one given above for another file.
  s.append(line({"brf.dat", "brf.dat", "out.txt"})).append("\n");
  for (int i = 0; i < 14; ++i) s.append(line({"I", "E", "*", "", "12.5", "I", "*"})).append("\n");
  s.append("REFERENCE\n");
  for (int i = 0; i < 8; ++i) s.append(line({"*", "", "*", "S", "I"})).append("\n");
  for (int i = 0; i < 6; ++i) s.append(line({"1", "2", "3", "4", "5", "6", "Y", "N"})).append("\n");
  return s;
}

TEST(RandomRuns, EndInAStopNeverACrash) {
  const fs::path top = fs::temp_directory_path() / ("peldor-random-" + std::to_string(::getpid()));
  // One generator serves all runs in turn, so an added or removed draw changes every later file
  // and answer.
  std::mt19937 g(20261231);
  const suite_tests::QuietErrorOutput quiet;  // the failure stop reports on the error output
  int normal = 0;
  int stopped = 0;
  for (int run = 0; run < 150; ++run) {
    SCOPED_TRACE(run);
    const fs::path dir = top / std::to_string(run);
    fs::create_directories(dir);
    std::ofstream(dir / "mat.par") << parameter_file(g);
    std::ofstream(dir / "data.dat") << data_file(g);
    std::ofstream(dir / "answers.txt") << answers(g);
    const int status = suite_tests::run_in_folder(dir, recordio::StopStyle::Report, [] { peldor::run(); });
    // With this variable set, each folder stays, with its inputs and status, so that a failing run
    // can be studied.
    if (std::getenv("PELDOR_KEEP_RANDOM") != nullptr) std::ofstream(dir / "status") << status << "\n";
    EXPECT_TRUE(status == 0 || status == 4) << status;
    (status == 0 ? normal : stopped) += 1;
  }
  if (std::getenv("PELDOR_KEEP_RANDOM") == nullptr) fs::remove_all(top);
  // The draws must reach the passes often, not only the dialogue's failure stops.
  EXPECT_GT(normal, 20) << stopped;
}

}  // namespace
