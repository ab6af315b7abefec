// The rows of the similarity matrix file as DARNEK reads them back, and the sort of a row for
// the sorted matrix file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "recordio/recordio.hpp"
#include "wentrop/matrix_files.hpp"

namespace {

namespace fs = std::filesystem;
constexpr int kChannel = 21;

TEST(MatrixRows, ExtremeCoefficientsReadBackThroughTheReadersRowFormat) {
  // Every value WENTROP can write must read back through the row format of the clustering
  // program's deck, one read per row, eight values to a record behind the row number.
  // Values with a two-digit exponent keep the nine columns and lose mantissa digits
  // (" 1.23E+10"): tolerance 5e-4 relative for four digits, 5e-3 for three, 5e-2 for two.
  const float big = std::numeric_limits<float>::max();
  const float tiny = std::numeric_limits<float>::denorm_min();
  const std::vector<std::vector<float>> rows = {
      {0.0F},
      {1.0F, -1.0F},
      {-0.0F, 9.9995E9F, 1.234E10F},
      {-1.2E-10F, 1.0E-30F, big, tiny, 0.99999F, -0.5F, 3.0E-9F, 12345.6F, 4.0E12F},
      {-big, -tiny, 5.0E-10F, 9.9999E-10F, 1.0E10F, 0.0F, 1.0F, 2.0F, 3.0F, 4.0F, 5.0F, 6.0F, 7.0F, 8.0F,
       9.0F, 10.0F, 11.0F},
  };
  const fs::path file = fs::temp_directory_path() / ("wentrop-rows-" + std::to_string(::getpid()));
  fs::remove(file);
  auto& io = recordio::io();
  ASSERT_TRUE(io.create_new(kChannel, file.string()));
  for (std::size_t i = 0; i < rows.size(); ++i)
    wentrop::write_matrix_row(kChannel, static_cast<int>(rows[i].size()), rows[i]);
  io.close(kChannel);
  ASSERT_TRUE(io.open_existing(kChannel, file.string()));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.size());
    std::vector<float> back(row.size(), -7.0F);
    ASSERT_EQ(io.read(kChannel, "(3X,8E9.3E1,5X)", back), recordio::ReadStatus::Ok);
    for (std::size_t j = 0; j < row.size(); ++j) {
      const float want = row[j];
      const float mag = std::fabs(want);
      const int exponent = mag == 0.0F ? 0 : static_cast<int>(std::floor(std::log10(mag))) + 1;
      const float tol = exponent > 9 || exponent < -8 ? (std::abs(exponent) > 99 ? 5e-2F : 5e-3F) : 5e-4F;
      EXPECT_NEAR(back[j], want, tol * mag) << "value " << j;
    }
  }
  EXPECT_EQ(io.read(kChannel, "(3X,8E9.3E1,5X)", std::span<float>()), recordio::ReadStatus::End);
  io.close(kChannel);
  fs::remove(file);
}

TEST(MatrixRows, RowNumberLeadsEveryRecordOfARow) {
  // Row 9 takes two records: eight values, then one, each led by 9 in columns 1-3.
  const fs::path file = fs::temp_directory_path() / ("wentrop-row9-" + std::to_string(::getpid()));
  fs::remove(file);
  auto& io = recordio::io();
  ASSERT_TRUE(io.create_new(kChannel, file.string()));
  std::vector<float> d(9);
  std::iota(d.begin(), d.end(), 1.0F);
  d[8] = 0.0F;
  wentrop::write_matrix_row(kChannel, 9, d);
  io.close(kChannel);
  ASSERT_TRUE(io.open_existing(kChannel, file.string()));
  std::string a(200, ' '), b(200, ' ');
  ASSERT_EQ(io.read(kChannel, "(A200)", a), recordio::ReadStatus::Ok);
  ASSERT_EQ(io.read(kChannel, "(A200)", b), recordio::ReadStatus::Ok);
  io.close(kChannel);
  fs::remove(file);
  EXPECT_EQ(a.substr(0, 75), "  9 1.000E+0 2.000E+0 3.000E+0 4.000E+0 5.000E+0 6.000E+0 7.000E+0 8.000E+0");
  EXPECT_EQ(b.substr(0, 13), "  9 0.000E+0 ");
}

// The plain selection sort, written here as the rule says it, every pass.
void full_sort(std::vector<float>& d, std::vector<std::int16_t>& order, bool distance) {
  const std::size_t n = d.size();
  for (std::size_t j = 0; j + 1 < n; ++j) {
    std::size_t l = j;
    for (std::size_t k = j + 1; k < n; ++k)
      if (distance ? d[k] <= d[l] : d[k] >= d[l]) l = k;
    std::swap(d[j], d[l]);
    std::swap(order[j], order[l]);
  }
}

TEST(SortedRows, TieGoesToTheLastMetInTheScan) {
  // Row of specimen 1 with specimen 2 identical: the later one takes the first place, the
  // specimen itself follows. Similarities the same way downwards.
  struct Row {
    const char* what;
    bool distance;
    std::vector<float> d;
    std::vector<std::int16_t> want;
  } rows[] = {
      {"two identical specimens", true, {0.0F, 0.0F}, {1, 0}},
      {"three equal distances", true, {0.0F, 0.0F, 0.0F}, {2, 0, 1}},  // by hand: pass 1 swaps 0 and 2, pass 2 then 0 and 1
      {"distances upwards", true, {0.0F, 3.0F, 1.0F, 2.0F}, {0, 2, 3, 1}},
      {"similarities downwards", false, {1.0F, -0.5F, 0.9F, 1.0F}, {3, 0, 2, 1}},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<std::int16_t> order(r.d.size());
    std::iota(order.begin(), order.end(), std::int16_t{0});
    wentrop::sort_row(r.d, order, r.distance, static_cast<int>(r.d.size()));
    EXPECT_EQ(order, r.want);
  }
}

// Sorts a copy of d both ways, the plain sort in full and the shortened one for the first p
// places, and expects those places alike: the same specimen and the same value to the bit.
// Returns the fully sorted row.
std::vector<float> expect_first_places_as_full_sort(const std::vector<float>& d, bool distance, int p) {
  std::vector<std::int16_t> o1(d.size()), o2(d.size());
  std::iota(o1.begin(), o1.end(), std::int16_t{0});
  o2 = o1;
  std::vector<float> d1 = d, d2 = d;
  full_sort(d1, o1, distance);
  wentrop::sort_row(d2, o2, distance, p);
  for (int k = 0; k < p; ++k) {
    const auto u = static_cast<std::size_t>(k);
    EXPECT_EQ(o2[u], o1[u]) << k;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(d2[u]), std::bit_cast<std::uint32_t>(d1[u])) << k;
  }
  return d1;
}

TEST(SortedRows, FirstPlacesAsTheFullSortLeavesThem) {
  // Seeded rows with many ties: the places a block prints are the same after the shortened
  // sort as after every pass of the plain one.
  std::mt19937 g(5103);
  std::uniform_int_distribution<int> size(1, 200), value(-3, 3), places(1, 205);
  for (int t = 0; t < 400; ++t) {
    SCOPED_TRACE(t);
    const int n = size(g);
    std::vector<float> d(static_cast<std::size_t>(n));
    for (float& v : d) v = static_cast<float>(value(g)) * 0.5F;
    const bool distance = t % 2 == 0;
    const int p = std::min(places(g), n);
    const std::vector<float> d1 = expect_first_places_as_full_sort(d, distance, p);
    if (distance) EXPECT_TRUE(std::is_sorted(d1.begin(), d1.end()));
    else EXPECT_TRUE(std::is_sorted(d1.rbegin(), d1.rend()));
  }
}

TEST(SortedRows, RowsHoldingNaNAsThePlainScanLeavesThem) {
  // A cosine whose 32-bit sums overflowed (a concentration of 1.0E30 squares to infinity) is
  // infinity over infinity: NaN. The plain scan never moves onto a NaN and never leaves one it
  // starts on; the shortened sort must give the same places and must stay inside the row.
  // Seeded rows, NaN at the start of a block of 32 included (the first place, the diagonal).
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::mt19937 g(5104);
  std::uniform_int_distribution<int> size(1, 120), value(-3, 4), places(1, 125);
  for (int t = 0; t < 400; ++t) {
    SCOPED_TRACE(t);
    const int n = size(g);
    std::vector<float> d(static_cast<std::size_t>(n));
    for (float& v : d) v = value(g) == 4 ? nan : static_cast<float>(value(g)) * 0.5F;
    if (t % 3 == 0) d[0] = nan;
    if (t % 5 == 0) std::fill(d.begin(), d.begin() + std::min(n, 40), nan);
    expect_first_places_as_full_sort(d, t % 2 == 0, std::min(places(g), n));
  }
}

}  // namespace
