// Seeded random runs of the whole program: random parameter files, input files and answers must
// end in a normal stop (status 0) or the failure stop (status 4), never in a crash or a hang.
#include <gtest/gtest.h>
#include <unistd.h>  // getpid

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "recordio/recordio.hpp"
#include "tests/support/in_process_runs.hpp"
#include "wentrop/run.hpp"

namespace {

namespace fs = std::filesystem;

std::string pick(std::mt19937& g, std::initializer_list<const char*> words) {
  std::uniform_int_distribution<std::size_t> d(0, words.size() - 1);
  return *(words.begin() + d(g));
}

std::string parameter_file(std::mt19937& g) {
  std::string s = "RANDOM MATERIAL\n";
  s += pick(g, {"(A8,4F10.3)", "(A8,4F10.3)", "(A8,2F10.3/8X,2F10.3)", "A8,4F10.3)", "(A8,4I3)", "(A8,4F10.3"});
  s += "\n";
  std::uniform_int_distribution<int> n(0, 5);
  const int count = n(g);
  for (int j = 0; j < count; ++j) s.append(pick(g, {"NA", "RB", " K", "CS", "NA", "  "})).append(" NAME     3\n");
  return s;
}

std::string data_file(std::mt19937& g, int count) {
  std::string s;
  for (int k = 0; k < count; ++k) {
    s.append("S").append(std::to_string(k)).append("      ");
    for (int j = 0; j < 4; ++j)
      s += pick(g, {"   100.000", "     1.000", "     0.000", "          ", "   25000.0", "    0.0004", "1.0E+30   ",
                    "    12.500", "    -1.000", "   700.000", "    -5.000"});
    s += "\n";
  }
  // now and then a field that is no number
  std::bernoulli_distribution broken(0.1);
  if (count > 0 && broken(g)) s.replace(s.size() - 11, 10, "   1.2.3  ");
  return s;
}

std::string vector_file(std::mt19937& g, int count) {
  std::string s;
  for (int k = 0; k < count; ++k) {
    s.append("V").append(std::to_string(k % 10)).append("     1");
    for (int j = 0; j < 9; ++j) s += pick(g, {"   1.234", "  -0.500", "   0.000", "        ", "  12.000", " -99.999"});
    s += "\n";
  }
  return s;
}

std::string answers(std::mt19937& g) {
  std::bernoulli_distribution junk(0.02);
  auto line = [&](std::initializer_list<const char*> likely) {
    if (junk(g)) return pick(g, {"", "x", "9", "A", "-3", "99", "12.5", "YES"});
    return pick(g, likely);
  };
  // In the order of the questions; an answer that is asked again shifts the rest, as it would
  // for a user.
  std::string s;
  s.append("out.sim\n");
  const std::string type = line({"1", "1", "2", "0", "3"});
  s.append(type).append("\n");
  if (type == "2")
    s.append(line({"4", "9", "0", "-2", "37", "36", ""})).append("\n");
  else
    s.append("data.par\n");
  s.append("RANDOM TITLE\n");
  s.append(line({"1", "4", "5", "6", "7", "2", "3", "8"})).append("\n");
  if (type != "2") s.append(line({"1", "2", "1", "0"})).append("\n");
  const std::string sorted = line({"Y", "N", "y", "n", "Q"});
  s.append(sorted).append("\n");
  if (sorted == "Y" || sorted == "y") {
    s.append(line({"out.srt", "out.sim", "out.srt"})).append("\n");
    s.append(line({"3", "0", "-1", "", "499", "9"})).append("\n");
  }
  const std::string missing = line({"N", "Y", "n"});
  s.append(missing).append("\n");
  if (missing == "Y") s.append(line({"-1.0", "-10000", "0.0", "abc", "99"})).append("\n");
  for (int i = 0; i < 5; ++i) s.append(line({"NA", " K", "CS", " 1", " 3", "1 ", "XX", "NA"})).append("\n");
  s.append("\n");
  for (int i = 0; i < 6; ++i) s.append(line({"data.dat", "vec.dat", "none.dat", "data.dat"})).append("\n");
  return s;
}

TEST(RandomRuns, EndInAStopNeverACrash) {
  const fs::path top = fs::temp_directory_path() / ("wentrop-random-" + std::to_string(::getpid()));
  std::mt19937 g(20261231);
  std::uniform_int_distribution<int> count(0, 12);
  const suite_tests::QuietErrorOutput quiet;  // the failure stop reports on the error output
  int normal = 0;
  int stopped = 0;
  for (int run = 0; run < 200; ++run) {
    SCOPED_TRACE(run);
    const fs::path dir = top / std::to_string(run);
    fs::create_directories(dir);
    std::ofstream(dir / "data.par") << parameter_file(g);
    std::ofstream(dir / "data.dat") << data_file(g, count(g));
    std::ofstream(dir / "vec.dat") << vector_file(g, count(g));
    std::ofstream(dir / "answers.txt") << answers(g);
    const int status = suite_tests::run_in_folder(dir, recordio::StopStyle::Report, [] { wentrop::run(); });
    if (std::getenv("WENTROP_KEEP_RANDOM") != nullptr) std::ofstream(dir / "status") << status << "\n";
    EXPECT_TRUE(status == 0 || status == 4) << status;
    (status == 0 ? normal : stopped) += 1;
  }
  if (std::getenv("WENTROP_KEEP_RANDOM") == nullptr) fs::remove_all(top);
  // The draws must reach the matrix often, not only the dialogue's failure stops.
  EXPECT_GT(normal, 20) << stopped;
}

}  // namespace
