// Seeded random runs of RIDURUA in this process: random master data files, labels files, stale
// dummy files, counts, record formats and file-name answers must end in a normal stop or in the
// failure stop (an Error), never in any other exception, a crash or a hang. The sanitizer build
// runs the same draws.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "recordio/recordio.hpp"
#include "subdata/subdata.hpp"
#include "tests/support/in_process_runs.hpp"

namespace {

namespace fs = std::filesystem;

class Draw {
 public:
  explicit Draw(unsigned seed) : g_(seed) {}
  template <class T> const T& from(const std::vector<T>& v) {
    return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(g_)];
  }
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(g_); }

 private:
  std::mt19937 g_;
};

const std::vector<std::string> kTokens = {"1.5", "2", "-3.25", "1E3", "4.0D-2", "0", ",", "1,2", "", "X",
                                          "1.2.3", "+", "-", ".", "9e99", "1e400", "12345678901234567890",
                                          "\t7", "'a'", "3*1.0", "/", "\r"};
const std::vector<std::string> kLabels = {"AB001", "AB002", "AB003", "AB001", "", "LONGLABEL1", "ab001",
                                          "AB0019", "       "};
const std::vector<std::string> kFormats = {"(7X,A100)", "(7X,A100)", "(A7,/)", "(A7)", "(A)", "(A10)",
                                           "(7X,A200)", "(F10.2)", "(", "((((((((((A))))))))))", "(7X,A100,/)",
                                           "(I3)", "(A7,999/)", "", "(2(A7,/))", "(T200,A5)", "(A7,:,/)",
                                           "(1000000(1X))", "(7X,A100)junk", "7X,A100)"};

// A run as a user means it (samples of one to three lines, counts and formats that fit them),
// with a few slips; or, one run in three, noise throughout.
struct Study {
  std::string master, labels, answers;
};

std::string noise_master(Draw& d) {
  std::string s;
  for (int i = d.between(0, 12); i > 0; --i) {
    std::string label = d.from(kLabels);
    label.resize(7, ' ');
    s += d.chance(0.5) ? label : std::string(7, ' ');
    for (int k = d.between(0, 9); k > 0; --k) s.append(" ").append(d.from(kTokens));
    if (d.chance(0.05)) s += std::string(static_cast<std::size_t>(d.between(100, 400)), '7');
    s += "\n";
  }
  if (d.chance(0.2) && !s.empty()) s.pop_back();  // no line end after the last line
  return s;
}

Study draw_study(Draw& d) {
  const bool noise = d.between(0, 2) == 0;
  const int nmast = d.between(0, 6), nelem = d.between(0, 14), per = d.between(1, 3);
  Study st;
  int count[4] = {nmast, nelem, nmast * per, d.between(0, 5)};
  std::string fmtd = "(7X,A100)", fmtl = per == 1 ? "(A7)" : "(A7," + std::to_string(per - 1) + "/)";
  if (noise) {
    st.master = noise_master(d);
    for (int k = d.between(0, 6); k > 0; --k) st.labels += d.from(kLabels) + "\n";
    for (int& c : count) c = d.between(-2, 14);
    fmtd = d.from(kFormats), fmtl = d.from(kFormats);
  } else {
    for (int i = 0; i < nmast; ++i) {
      std::string label = d.from(kLabels);
      label.resize(7, ' ');
      for (int line = 0; line < per; ++line) {
        st.master += line == 0 ? label : std::string(7, ' ');
        const int n = line + 1 < per ? (nelem + per - 1) / per : nelem;
        for (int k = 0; k < n; ++k) st.master.append(" ").append(std::to_string(d.between(-500, 50000))).append(".25");
        st.master += "\n";
      }
    }
    for (int k = 0; k < count[3]; ++k) st.labels += d.from(kLabels) + "\n";
    if (d.chance(0.2)) count[d.between(0, 3)] += d.between(-1, 1);
    if (d.chance(0.05)) fmtd = d.from(kFormats);
    if (d.chance(0.05)) fmtl = d.from(kFormats);
  }
  auto name = [&](const char* usual) {
    return d.chance(0.03) ? d.from(std::vector<std::string>{"", "master.dat", "labels.txt", ".", "sub.dat"})
                          : std::string(usual);
  };
  std::string& s = st.answers;
  s = name("master.dat") + "\n" + name("labels.txt") + "\n" + name("sub.dat") + "\n" + name("dummy.out") + "\n";
  // After blank names: the answers to "UNIT n? ".
  for (int k = d.chance(0.2) ? d.between(1, 3) : 0; k > 0; --k) s += d.from(std::vector<std::string>{"", "extra.dat", "labels.txt"}) + "\n";
  s += "RANDOM TITLE\n";
  for (int c : count) {
    s += d.chance(0.03) ? d.from(std::vector<std::string>{"", "none", "-", "99999999999", "1001", "31"})
                        : std::to_string(c);
    s += "\n";
  }
  s += fmtd + "\n" + fmtl + "\n";
  if (d.chance(0.05)) s.resize(static_cast<std::size_t>(d.between(0, static_cast<int>(s.size()))));
  return st;
}

TEST(RandomRuns, OnlyNormalStopsAndFailureStops) {
  const fs::path top = fs::temp_directory_path() / ("subdata-random-" + std::to_string(::getpid()));
  const suite_tests::QuietErrorOutput quiet;
  Draw d(20261231);
  int normal = 0, stopped = 0;
  for (int run = 0; run < 300; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const fs::path dir = top / std::to_string(run);
    fs::create_directories(dir);
    const Study st = draw_study(d);
    std::ofstream(dir / "master.dat") << st.master;
    std::ofstream(dir / "labels.txt") << st.labels;
    if (d.chance(0.3)) std::ofstream(dir / "dummy.out") << "99 98 97\n96\n";
    std::ofstream(dir / "answers.txt") << st.answers;
    std::vector<std::string> args;
    for (int k = d.between(0, 2); k > 0; --k) args.push_back(d.from(std::vector<std::string>{"master.dat", "arg.out"}));
    std::vector<char*> argv{const_cast<char*>("ridurua")};
    for (std::string& a : args) argv.push_back(a.data());
    recordio::set_arguments(static_cast<int>(argv.size()), argv.data());

    // The failure stop is an Error; any other exception coming out of the run is a fault.
    const int status = suite_tests::run_in_folder(dir, recordio::StopStyle::Plain, [] {
      try {
        subdata::run();
      } catch (const recordio::Error&) {
        throw;
      } catch (const std::exception& e) {
        ADD_FAILURE() << "not the failure stop: " << e.what();
        throw;
      }
    });
    EXPECT_TRUE(status == 0 || status == 1) << status;
    (status == 0 ? normal : stopped) += 1;
  }
  recordio::io().set_console_dialect(recordio::ConsoleDialect::Full);
  fs::remove_all(top);
  // The draws must reach the sub data file often, not only the early failure stops.
  EXPECT_GT(normal, 30) << stopped;
  EXPECT_GT(stopped, 30) << normal;
}

}  // namespace
