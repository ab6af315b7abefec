// The passes of a run over one data file: every pass sees the specimens that reading the file
// gives, in file order, however the passes before it ended.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "peldor/data_files.hpp"
#include "recordio/recordio.hpp"

namespace {

namespace fs = std::filesystem;

// A specimen cut down to what the passes are compared on. The defaulted comparison is exact, also
// for the floats, which holds because each pass should decode the same text to the same bits.
struct Seen {
  std::string ident;
  float first, second;
  bool operator==(const Seen&) const = default;
};

class SpecimenFileTest : public ::testing::Test {
 protected:
  static constexpr int kPar = 21, kData = 22;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("peldor-passes-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    // The slash in the format moves to a second line and 8X skips its first eight columns, so NA
    // comes from line one and RB from line two.
    std::ofstream(dir / "mat.par") << "PASSES\n(A8,F8.2/8X,F8.2)\nNA SODIUM   4\nRB RUBIDIUM 2\n";
    // Three specimens over two lines each, and a fourth cut short by the end of the file.
    std::ofstream(dir / "sel.dat") << "S1         10.50\n            1.25\nS2          0.00\n           -2.00\n"
                                      "S3          7.00\n            0.00\nS4          9.00\n";
    ASSERT_TRUE(io.open_existing(kPar, (dir / "mat.par").string()));
    ASSERT_TRUE(io.open_existing(kData, (dir / "sel.dat").string()));
    peldor::read_parameter_file(kPar, par);
  }
  void TearDown() override {
    // The channels are closed before the folder that holds their files is removed.
    io.close(kData);
    io.close(kPar);
    fs::remove_all(dir);
  }
  static std::vector<Seen> pass(peldor::SpecimenFile& f) {
    std::vector<Seen> v;
    f.each([&](const peldor::Specimen& s) { v.push_back({s.ident, s.raw[0], s.raw[1]}); });
    return v;
  }
  recordio::Channels& io = recordio::io();
  fs::path dir;
  peldor::ParameterFile par;
  // S4 is absent because its second line is missing: an incomplete specimen is not delivered.
  // Identifiers keep their blanks up to the eight characters of A8.
  const std::vector<Seen> file = {{"S1      ", 10.5F, 1.25F}, {"S2      ", 0.0F, -2.0F}, {"S3      ", 7.0F, 0.0F}};
};

TEST_F(SpecimenFileTest, EveryPassSeesTheSpecimensOfTheFile) {
  struct Case {
    const char* what;
    std::size_t max_kept;
  };
  // The file gives three specimens, so a limit of 2 is passed within the first pass.
  for (const Case c : {Case{"kept after the first pass", peldor::SpecimenFile::kMaxKept},
                       Case{"more than are kept: read again", 2}, Case{"none kept", 0}}) {
    SCOPED_TRACE(c.what);
    peldor::SpecimenFile f(kData, par, c.max_kept);
    for (int p = 1; p <= 3; ++p) {
      SCOPED_TRACE("pass " + std::to_string(p));
      EXPECT_EQ(pass(f), file);
    }
  }
}

TEST_F(SpecimenFileTest, AnInterruptedPassLeavesTheNextToReadTheWholeFile) {
  peldor::SpecimenFile f(kData, par);
  int calls = 0;
  EXPECT_THROW(f.each([&](const peldor::Specimen&) {
    // The exception leaves from inside the pass, at S2. The next pass must start again at S1, and
    // the one after it shows that nothing partial was kept.
    if (++calls == 2) throw std::runtime_error("stop");
  }),
               std::runtime_error);
  EXPECT_EQ(pass(f), file);
  EXPECT_EQ(pass(f), file);
}

}  // namespace
