#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "datafiles/datafiles.hpp"
#include "recordio/recordio.hpp"

namespace {

namespace fs = std::filesystem;

class SpecimenFile : public testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    std::string name = "datafiles-";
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
  datafiles::ParameterFile par;
  datafiles::read_parameter_file(21, datafiles::ComponentFields::All, par);
  EXPECT_EQ(par.NVPAR, 36);
  EXPECT_EQ(par.PSYM[35], "X5");
  EXPECT_EQ(par.CNAME[35], "NAME45  ");
  EXPECT_EQ(par.MAG[35], 2);
}

// The core-group and similarity programs read the symbols only: columns 3 onward of a component
// record never stop them, while the statistics, which read the magnitude code, stop on it.
TEST_F(SpecimenFile, SymbolOnlyReadersIgnoreWhatFollowsTheSymbol) {
  const std::string text = "TITLE\n(A8,2F10.3)\nAL ALUMINUMXX\nB  BORON   -1\n";
  ASSERT_TRUE(recordio::io().open_existing(21, write("p.par", text).string()));
  datafiles::ParameterFile par;
  datafiles::read_parameter_file(21, datafiles::ComponentFields::SymbolOnly, par);
  EXPECT_EQ(par.NVPAR, 2);
  EXPECT_EQ(par.PSYM[0], "AL");
  EXPECT_EQ(par.PSYM[1], "B ");
  EXPECT_EQ(par.CNAME[0], "        ");  // not read
  EXPECT_EQ(par.LAYOUT.substr(0, 12), "(A8,2F10.3) ");
  EXPECT_EQ(par.LAYOUT.size(), 80U);

  ASSERT_TRUE(recordio::io().open_existing(21, write("p.par", text).string()));
  try {
    datafiles::read_parameter_file(21, datafiles::ComponentFields::All, par);
    FAIL() << "a magnitude code that is not an integer must stop the reader";
  } catch (const recordio::Error& e) {
    EXPECT_EQ(e.channel, 21);
    EXPECT_EQ(e.record, 3);
  }
}

TEST_F(SpecimenFile, ParameterFileEndingBeforeTheFormatNamesFileAndRecord) {
  ASSERT_TRUE(recordio::io().open_existing(21, write("one.par", "ONLY A TITLE\n").string()));
  datafiles::ParameterFile par;
  try {
    datafiles::read_parameter_file(21, datafiles::ComponentFields::SymbolOnly, par);
    FAIL() << "a parameter file of one record must stop the reader";
  } catch (const recordio::Error& e) {
    EXPECT_NE(e.file.find("one.par"), std::string::npos);
    EXPECT_EQ(e.channel, 21);
    EXPECT_EQ(e.record, 2);
  }
}

// The data record format is only text until a specimen is read: a broken format fails at the
// first specimen, naming the data file, not when the parameter file is read.
TEST_F(SpecimenFile, BrokenFormatFailsAtTheFirstSpecimen) {
  ASSERT_TRUE(recordio::io().open_existing(21, write("p.par", "T\nA8,F10.3)\nAA\n").string()));
  datafiles::ParameterFile par;
  datafiles::read_parameter_file(21, datafiles::ComponentFields::SymbolOnly, par);
  ASSERT_TRUE(recordio::io().open_existing(22, write("d.dat", "S1            1.000\n").string()));
  datafiles::Specimen s;
  EXPECT_THROW(datafiles::read_specimen(22, par, s), recordio::Error);
}

// Record 2 holds 80 columns. A format cut there says so, instead of a missing parenthesis at a
// column that is not the fault; a format that closes within the 80 columns may have text behind
// them, and one that breaks the notation by itself still fails at the first specimen.
TEST_F(SpecimenFile, FormatCutByTheEightyColumnsSaysSo) {
  const std::string long_format = "(A8,F10.3," + std::string(60, ' ') + "F10.3,F10.3)";  // closes at column 88
  const std::string closed = "(A8,2F10.3)" + std::string(80 - 11, ' ') + "  COMMENT";
  struct Row {
    const char* what;
    std::string record2;
    bool cut;
  };
  const Row rows[] = {
      {"cut at column 80", long_format, true},
      {"closed within 80, text beyond", closed, false},
      {"broken within 80, nothing beyond", "(A8,F10.3", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_TRUE(recordio::io().open_existing(21, write("p.par", "TITLE\n" + r.record2 + "\nAA A       1\n").string()));
    datafiles::ParameterFile par;
    if (r.cut) {
      try {
        datafiles::read_parameter_file(21, datafiles::ComponentFields::All, par);
        ADD_FAILURE() << "no error";
      } catch (const recordio::Error& e) {
        EXPECT_EQ(e.describe(), "data record format longer than the 80 columns of its record: file " +
                                    (dir / "p.par").string() + ", channel 21, record 2");
      }
    } else {
      datafiles::read_parameter_file(21, datafiles::ComponentFields::All, par);
      EXPECT_EQ(par.NVPAR, 1);
      EXPECT_EQ(par.LAYOUT, (r.record2 + std::string(80, ' ')).substr(0, 80));
    }
  }
}

// A concentration not greater than zero under logarithms names where it came from: the file,
// the record where its specimen begins (also for a specimen over two lines), the specimen and
// the component.
TEST_F(SpecimenFile, LogarithmOfANonPositiveValueNamesFileRecordSpecimenAndComponent) {
  ASSERT_TRUE(recordio::io().open_existing(21, write("p.par", "T\n(A8,2F10.3/8X,F10.3)\nAA A       1\nBB B       1\nCC C       1\n").string()));
  datafiles::ParameterFile par;
  datafiles::read_parameter_file(21, datafiles::ComponentFields::All, par);
  ASSERT_TRUE(recordio::io().open_existing(22, write("d.dat", "S1           1.000     2.000\n"
                                                             "             3.000\n"
                                                             "S2           4.000    -2.500\n"
                                                             "             0.000\n").string()));
  datafiles::Specimen s;
  ASSERT_TRUE(datafiles::read_specimen(22, par, s));
  EXPECT_EQ(s.raw[1], 2.0F);
  EXPECT_EQ(datafiles::log10_concentration(s.raw[0], s, par.PSYM[0]), 0.0F);
  ASSERT_TRUE(datafiles::read_specimen(22, par, s));
  EXPECT_EQ(s.record, 3);
  try {
    datafiles::log10_concentration(s.raw[1], s, par.PSYM[1]);
    ADD_FAILURE() << "no error";
  } catch (const recordio::Error& e) {
    EXPECT_EQ(e.describe(), "logarithm of a number not greater than zero -2.5 (specimen S2, component BB): file " +
                                (dir / "d.dat").string() + ", channel 22, record 3");
  }
  EXPECT_THROW(datafiles::log10_concentration(s.raw[2], s, par.PSYM[2]), recordio::Error);  // exactly zero
}

TEST_F(SpecimenFile, TwoLineRecordsAndAnUnfinishedLastSpecimen) {
  ASSERT_TRUE(recordio::io().open_existing(21, write("p.par", "T\n(A8,2F10.3/8X,F10.3)\nAA A       1\nBB B       1\nCC C       1\n").string()));
  datafiles::ParameterFile par;
  datafiles::read_parameter_file(21, datafiles::ComponentFields::All, par);
  ASSERT_EQ(par.NVPAR, 3);
  ASSERT_TRUE(recordio::io().open_existing(22, write("d.dat", "S1            1.000     2.000\n"
                                                             "              3.000\n"
                                                             "S2            4.000          \n").string()));
  datafiles::Specimen s;
  ASSERT_TRUE(datafiles::read_specimen(22, par, s));
  EXPECT_EQ(s.ident, "S1      ");
  EXPECT_EQ(s.raw[2], 3.0F);
  EXPECT_FALSE(datafiles::read_specimen(22, par, s));  // the second line of S2 is missing
}

TEST_F(SpecimenFile, WrittenRecordsReadBackThroughTheSameFormat) {
  datafiles::ParameterFile par;
  par.LAYOUT = "(A8,3F10.3)";
  par.NVPAR = 3;
  datafiles::Specimen s;
  s.ident = "WRITTEN1";
  s.raw = {};
  s.raw[0] = 12.5F;
  s.raw[2] = 0.25F;
  const fs::path p = dir / "brf.dat";
  ASSERT_TRUE(recordio::io().create_new(23, p.string()));
  datafiles::write_specimen(23, par, s);
  recordio::io().rewind(23);
  datafiles::Specimen back;
  ASSERT_TRUE(datafiles::read_specimen(23, par, back));
  EXPECT_EQ(back.ident, "WRITTEN1");
  EXPECT_EQ(back.raw[0], 12.5F);
  EXPECT_EQ(back.raw[1], 0.0F);  // missing stays missing
  EXPECT_EQ(back.raw[2], 0.25F);
  EXPECT_FALSE(datafiles::read_specimen(23, par, back));
}

}  // namespace
