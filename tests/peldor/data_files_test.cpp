#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "peldor/data_files.hpp"
#include "recordio/recordio.hpp"

namespace {

namespace fs = std::filesystem;

class SpecimenFile : public testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    std::string name = "peldor-files-";
    name.append(std::to_string(::getpid())).append("-");
    name.append(testing::UnitTest::GetInstance()->current_test_info()->name());
    dir = fs::temp_directory_path() / name;
    fs::create_directories(dir);
  }
  void TearDown() override {
    recordio::io().close(21);
    recordio::io().close(22);
    recordio::io().close(23);
    fs::remove_all(dir);
  }
  fs::path write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  }
};

TEST_F(SpecimenFile, FortyComponentRecordsReadAsThirtySix) {
  std::string text = "TITLE\n(A8,6F10.3,5(/8X,6F10.3))\n";
  for (int j = 0; j < 40; ++j) text.append("X").append(std::to_string(j % 10)).append(" NAME").append(std::to_string(10 + j)).append("   2\n");
  ASSERT_TRUE(recordio::io().open_existing(21, write("p.par", text).string()));
  peldor::ParameterFile par;
  peldor::read_parameter_file(21, par);
  EXPECT_EQ(par.npar, 36);
  EXPECT_EQ(par.sym[35], "X5");
  EXPECT_EQ(par.cname[35], "NAME45  ");
  EXPECT_EQ(par.mag[35], 2);
}

TEST_F(SpecimenFile, TwoLineRecordsAndAnUnfinishedLastSpecimen) {
  ASSERT_TRUE(recordio::io().open_existing(21, write("p.par", "T\n(A8,2F10.3/8X,F10.3)\nAA A       1\nBB B       1\nCC C       1\n").string()));
  peldor::ParameterFile par;
  peldor::read_parameter_file(21, par);
  ASSERT_EQ(par.npar, 3);
  ASSERT_TRUE(recordio::io().open_existing(22, write("d.dat", "S1            1.000     2.000\n"
                                                             "              3.000\n"
                                                             "S2            4.000          \n").string()));
  peldor::Specimen s;
  ASSERT_TRUE(peldor::read_specimen(22, par, s));
  EXPECT_EQ(s.ident, "S1      ");
  EXPECT_EQ(s.raw[2], 3.0F);
  EXPECT_FALSE(peldor::read_specimen(22, par, s));  // the second line of S2 is missing
}

TEST_F(SpecimenFile, WrittenRecordsReadBackThroughTheSameFormat) {
  peldor::ParameterFile par;
  par.layout = "(A8,3F10.3)";
  par.npar = 3;
  peldor::Specimen s;
  s.ident = "WRITTEN1";
  s.raw = {};
  s.raw[0] = 12.5F;
  s.raw[2] = 0.25F;
  const fs::path p = dir / "brf.dat";
  ASSERT_TRUE(recordio::io().create_new(23, p.string()));
  peldor::write_specimen(23, par, s);
  recordio::io().rewind(23);
  peldor::Specimen back;
  ASSERT_TRUE(peldor::read_specimen(23, par, back));
  EXPECT_EQ(back.ident, "WRITTEN1");
  EXPECT_EQ(back.raw[0], 12.5F);
  EXPECT_EQ(back.raw[1], 0.0F);  // missing stays missing
  EXPECT_EQ(back.raw[2], 0.25F);
  EXPECT_FALSE(peldor::read_specimen(23, par, back));
}

}  // namespace
