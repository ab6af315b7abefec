// The statistics and pages as another program's listing calls them: its own texts, counts
// through I8, no standard deviation of the mean, no basis, short file names in the header, the
// pages appended to a report the caller already writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "peldor/report.hpp"
#include "peldor/statistics.hpp"
#include "recordio/recordio.hpp"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines_of(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> v;
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

TEST(Listing, SameStatisticsAndPagesWithTheCallersDifferences) {
  const fs::path dir = fs::temp_directory_path() / ("peldor-listing-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path par_path = dir / "mat.par";
  const fs::path data_path = dir / "sel.dat";
  const fs::path report_path = dir / "resume.out";
  std::ofstream(par_path) << "LISTING\n(A8,2F10.3)\nNA SODIUM   4\nRB RUBIDIUM 2\n";
  std::ofstream(data_path) << "S1       10000.000   100.000\nS2       12000.000   120.000\n"
                              "S3       11000.000     0.000\n";
  auto& io = recordio::io();
  constexpr int kPar = 11, kData = 12, kReport = 14;
  ASSERT_TRUE(io.open_existing(kPar, par_path.string()));
  ASSERT_TRUE(io.open_existing(kData, data_path.string()));
  ASSERT_TRUE(io.create_new(kReport, report_path.string(), recordio::Carriage::Printer));
  io.write(kReport, "(' WRITTEN BY THE CALLER')");

  peldor::ParameterFile par;
  peldor::read_parameter_file(kPar, par);
  ASSERT_EQ(par.NVPAR, 2);
  peldor::Columns cols;
  peldor::columns_in_file_order(par, cols);
  for (int k = 0; k < cols.ncomp; ++k) cols.code[k] = par.MAG[cols.iord[k]];
  peldor::column_setup(cols);
  peldor::ColumnStats st;
  peldor::statistics_pass(kData, par, cols, st, true);
  peldor::end_of_data(st, cols, true, false, peldor::kListingStats, nullptr);
  peldor::PageHeader h;
  h.report_name = std::string("resume.out").append(4, ' ');  // 14 characters
  h.data_name = std::string("sel.dat").append(7, ' ');
  h.title = std::string(60, 'T');
  peldor::write_pages(kReport, kData, h, par, cols, st, true, true, nullptr, peldor::kListingPages);
  io.close(kReport);
  io.close(kData);
  io.close(kPar);

  const std::vector<std::string> l = lines_of(report_path);
  ASSERT_GE(l.size(), 3U);
  EXPECT_EQ(l[0], "WRITTEN BY THE CALLER");
  // Each 14-character name in the 30-column field stands after 16 blanks.
  const std::string pad(16, ' ');
  EXPECT_EQ(l[1].substr(0, 41), "\f     FILE " + pad + "resume.out    ");
  EXPECT_EQ(l[2], "     PELDOR ANALYSIS OF DATA FILE " + pad + "sel.dat       ");
  std::ostringstream all;
  for (const auto& s : l) all << s << '\n';
  const std::string text = all.str();
  EXPECT_NE(text.find("\n NUMBER AVERAGED       3        2"), std::string::npos) << text;
  // The listing's own rows: no empty record after the mean, one before the percent row, limit
  // labels ending at the "#", and its spelling of the footnote.
  std::size_t i = 0;
  while (i < l.size() && l[i].rfind(" NUMBER AVERAGED", 0) != 0) ++i;
  ASSERT_LE(i + 14, l.size()) << text;
  const char* const prefixes[] = {
      " NUMBER AVERAGED       3",  "", "    MEAN CONC        1.10", "", "GRP STD DEV (PCT)", "",
      "    MEAN + GSD   ",         "    MEAN - GSD   ", "", " UPPER 95% LIMIT#    ", " LOWER 95% LIMIT#    ",
      "", "     # 95% CONFIDENCE LIMITS CALCULATED WITH STUDENT'S T",
      "     < FLAGS INDIVUDUAL SPECIMEN CONCENTRATIONS EXCEEDING 95% CONFIDENCE LIMITS"};
  for (const char* p : prefixes) {
    SCOPED_TRACE(p);
    const std::string want(p);
    if (want.empty())
      EXPECT_EQ(l[i], "");
    else
      EXPECT_EQ(l[i].substr(0, want.size()), want);
    ++i;
  }
  EXPECT_EQ(i, l.size());
  EXPECT_EQ(text.find("RELATIVE FIT"), std::string::npos);
  EXPECT_EQ(st.sdm[0], 0.0F);
  fs::remove_all(dir);
}

}  // namespace
