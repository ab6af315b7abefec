// The search arithmetic where an end-to-end listing would hide the cause: the deviations of one
// record by missing-value treatment, its best fit, and the degrees of freedom of its probability.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "morvanel/morvanel.hpp"
#include "morvanel/search.hpp"
#include "recordio/recordio.hpp"

namespace {

using morvanel::SearchBasis;
using morvanel::kMaxVariates;

SearchBasis basis(int nsel, std::int32_t miss, bool logs) {
  SearchBasis b;
  b.NSEL = nsel;
  b.MISS = miss;
  b.logs = logs;
  for (int i = 0; i < nsel; ++i) {
    b.IPOS[i] = nsel - i;  // the selection reverses the record's order
    b.MEAN[i] = 2.0f + static_cast<float>(i);
    b.USRVAL[i] = 10.0f * static_cast<float>(i + 1);
  }
  return b;
}

TEST(SearchDeviations, ByMissingValueTreatment) {
  // Record values in file order: variate 1 of the selection is the last value of the record.
  // Deviations worked by hand from MEAN = 2, 3, 4 and USRVAL = 10, 20, 30.
  struct Row {
    const char* what;
    std::int32_t miss;
    bool logs;
    std::array<float, 3> raw;
    std::array<float, 3> cdev;
    bool missing, present;
  };
  const Row rows[] = {
      {"present values, raw", 2, false, {7.0f, 5.0f, 6.0f}, {4.0f, 2.0f, 3.0f}, false, true},
      {"MISS 2: a missing value adds nothing", 2, false, {7.0f, 0.0f, 6.0f}, {4.0f, 0.0f, 3.0f}, true, true},
      {"MISS 5: the typed value's deviation", 5, false, {7.0f, 0.0f, 6.0f}, {4.0f, 17.0f, 3.0f}, true, true},
      {"MISS 3: unknown", 3, false, {0.0f, 5.0f, 6.0f}, {4.0f, 2.0f, 100.0f}, true, true},
      {"MISS 4: unknown", 4, false, {0.0f, 5.0f, 6.0f}, {4.0f, 2.0f, 100.0f}, true, true},
      {"MISS 1: unknown until deleted", 1, false, {0.0f, 5.0f, 6.0f}, {4.0f, 2.0f, 100.0f}, true, true},
      // Under logarithms 1.0 has the logarithm 0: the deviation is -MEAN, no 1.0E-4 rule.
      {"logarithms, a value of 1.0", 2, true, {1000.0f, 1.0f, 100.0f}, {0.0f, -3.0f, -1.0f}, false, true},
      {"no present value", 2, false, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const SearchBasis b = basis(3, r.miss, r.logs);
    std::array<float, kMaxVariates> raw{};
    for (int j = 0; j < 3; ++j) raw[j] = r.raw[j];
    const morvanel::Deviations d = morvanel::deviations(b, raw);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.CDEV[i], r.cdev[i]) << "variate " << i + 1;
    EXPECT_EQ(d.missing, r.missing);
    EXPECT_EQ(d.any_present, r.present);
  }
}

TEST(SearchDeviations, NegativeValueUnderLogarithmsIsTheFailureStop) {
  const SearchBasis b = basis(1, 2, true);
  std::array<float, kMaxVariates> raw{};
  raw[0] = -5.0f;
  EXPECT_THROW(morvanel::deviations(b, raw), recordio::Error);
  // Read from a comparison file, the stop names where the value came from.
  std::array<std::string, kMaxVariates> symbols;
  symbols[0] = "FE";
  const morvanel::RecordSource source{1, 7, "SHERD 12", &symbols};
  try {
    morvanel::deviations(b, raw, &source);
    ADD_FAILURE() << "no error";
  } catch (const recordio::Error& e) {
    EXPECT_EQ(e.channel, 1);
    EXPECT_EQ(e.record, 7);
    EXPECT_NE(e.message.find("specimen SHERD 12, component FE"), std::string::npos) << e.message;
  }
}

// Two variates whose characteristic vectors are turned by 30 degrees, variances 0.5 and 2.
struct TurnedCore {
  numerics::EIGCOM eig{};
  numerics::MISCOM mis{4};
  double c = std::cos(M_PI / 6.0), s = std::sin(M_PI / 6.0);
  TurnedCore() {
    eig.EIGVAL[0] = 0.5;
    eig.EIGVAL[1] = 2.0;
    eig.vec(1, 1) = c;
    eig.vec(2, 1) = s;
    eig.vec(1, 2) = -s;
    eig.vec(2, 2) = c;
  }
};

TEST(SearchBestFit, OneUnknownTakesTheDeviationOfLeastDistance) {
  TurnedCore t;
  std::array<float, kMaxVariates> cdev{};
  cdev[0] = 100.0f;  // unknown
  cdev[1] = 1.5f;
  morvanel::fit_unknowns(t.eig, t.mis, 2, cdev);
  // Independent: the squared distance q(u) = sum_e (z1e u + z2e 1.5)^2 / d_e is least at
  // u = -(sum_e z1e z2e / d_e) 1.5 / (sum_e z1e^2 / d_e); in 64 bits, tolerance 2e-7 for the
  // 32-bit cells of the system.
  const double a = t.c * t.c / 0.5 + t.s * t.s / 2.0;
  const double bb = t.c * t.s / 0.5 - t.s * t.c / 2.0;
  EXPECT_NEAR(cdev[0], -bb * 1.5 / a, 2e-7);
  EXPECT_EQ(cdev[1], 1.5f);  // the known deviation stays
}

TEST(SearchBestFit, PresentDeviationOfExactly100CountsAsUnknown) {
  // Both deviations are 100.0 (one missing, one present that happens to sit 100.0 from the
  // mean): two unknowns and nothing known, so the system's right-hand side is 0 and both
  // estimates are 0. Left as a known deviation, the present one would give the other -bb*100/a.
  TurnedCore t;
  std::array<float, kMaxVariates> cdev{};
  cdev[0] = 100.0f;
  cdev[1] = 100.0f;
  morvanel::fit_unknowns(t.eig, t.mis, 2, cdev);
  EXPECT_EQ(cdev[0], 0.0f);
  EXPECT_EQ(cdev[1], 0.0f);
}

TEST(SearchBestFit, MoreUnknownsThanTheSystemHoldsGiveTenAndTheFailurePage) {
  namespace fs = std::filesystem;
  const fs::path page = fs::temp_directory_path() / ("morvanel-elimin-" + std::to_string(::getpid()));
  fs::remove(page);
  auto& io = recordio::io();
  ASSERT_TRUE(io.create_new(4, page.string(), recordio::Carriage::Printer));
  numerics::EIGCOM eig{};
  for (int e = 1; e <= 12; ++e) {
    eig.EIGVAL[e - 1] = 1.0;
    eig.vec(e, e) = 1.0;
  }
  numerics::MISCOM mis{4};
  std::array<float, kMaxVariates> cdev{};
  for (int i = 0; i < 11; ++i) cdev[i] = 100.0f;  // eleven unknowns
  cdev[11] = 0.25f;
  morvanel::fit_unknowns(eig, mis, 12, cdev);
  io.close(4);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(cdev[i], 10.0f) << i;
  EXPECT_EQ(cdev[11], 0.25f);
  std::ifstream in(page);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "\f          MISSING DATA COULD NOT BE REPLACED WITH LEAST VIZIREV CALCULATED VALUES\n");
  fs::remove(page);
}

TEST(SearchProbability, DegreesOfFreedomForBothHotellingAnswers) {
  // NDF2 = NDF - NSEL + 1 in both cases, worked by hand below; the reference goes through the
  // F distribution with those degrees of freedom and F = NDF2*CD2/(NSEL*NDF), the product
  // formed as an exact integer (36 * 100000 = 3600000). Exact equality: the same 32-bit steps.
  struct Row {
    const char* what;
    int nsel;
    std::int32_t ndf, ndf2;
    float cd2;
  };
  const Row rows[] = {
      {"Hotelling, 20 members, 4 variates", 4, 19, 16, 9.0f},
      {"infinite sample, 4 variates", 4, 100000, 99997, 9.0f},
      {"infinite sample, 36 variates", 36, 100000, 99965, 50.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    SearchBasis b;
    b.NSEL = r.nsel;
    b.NDF = r.ndf;
    std::int32_t n1 = r.nsel, n2 = r.ndf2;
    float f = static_cast<float>(r.ndf2) * r.cd2 / static_cast<float>(r.nsel * r.ndf);
    float p = 0.0f;
    numerics::FTABLE(1, n1, n2, f, p);
    EXPECT_EQ(morvanel::search_percent(b, r.cd2), 100.0f * p);
  }
  // The Hotelling row tells the search's NDF2 from the core group's NDF - NSEL.
  SearchBasis b;
  b.NSEL = 4;
  b.NDF = 19;
  std::int32_t n1 = 4, n2 = 15;
  float f = 15.0f * 9.0f / 76.0f, p = 0.0f;
  numerics::FTABLE(1, n1, n2, f, p);
  EXPECT_NE(morvanel::search_percent(b, 9.0f), 100.0f * p);
}

TEST(SearchProbability, NoVariateSelectedGivesOneHundredWithoutDividing) {
  SearchBasis b;
  b.NSEL = 0;
  b.NDF = 100000;
  EXPECT_EQ(morvanel::search_percent(b, 0.0f), 100.0f);
}

TEST(ListingName, FourteenCharactersOrTheWholeTrimmedName) {
  struct Row {
    std::string name, shown;
  };
  const Row rows[] = {
      {"sel.dat" + std::string(23, ' '), "sel.dat       "},
      {"abcdefghijklmn" + std::string(16, ' '), "abcdefghijklmn"},
      {"chosen-sherds-list.dat" + std::string(8, ' '), "chosen-sherds-list.dat"},
      {std::string(30, ' '), std::string(14, ' ')},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(morvanel::listing_name(r.name), r.shown);
  }
}

TEST(Listing, HandedFileThatDoesNotOpenIsTheFailureStop) {
  // No second chance for the names the caller hands over: the error names the file and channel.
  const std::string missing = "no-such-selected-file-" + std::to_string(::getpid()) + ".dat";
  try {
    morvanel::peldor_listing("no-such.par", missing + "   ", "resume.txt",
                             std::string(60, ' '), 'Y');
    ADD_FAILURE() << "no failure stop";
  } catch (const recordio::Error& e) {
    EXPECT_EQ(e.file, missing);
    EXPECT_EQ(e.channel, 2);
  }
}

}  // namespace
