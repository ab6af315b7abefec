// The sub data file layout by number of elements, the label match and the table limits.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "recordio/recordio.hpp"
#include "subdata/subdata.hpp"

namespace fs = std::filesystem;

namespace {

// The value k (1-based) of the test sample and its F10.4 field, computed independently with
// printf's %10.4f (every value has at most two decimals, so no rounding question arises).
double value_of(int k) { return k * 1.25 - 3.0; }
std::string field_of(int k) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%10.4f", value_of(k));
  return buf;
}

// Writes one sample of `nelem` values through the sub data file's sample format.
std::string write_sample(const fs::path& file, int nelem) {
  recordio::Channels ch;
  EXPECT_TRUE(ch.open_or_create(subdata::kSubChannel, file.string()));
  std::vector<double> v;
  for (int k = 1; k <= nelem; ++k) v.push_back(value_of(k));
  ch.write(subdata::kSubChannel, subdata::sample_format(nelem), std::string("ABCDEFGHIJ"), v);
  ch.close(subdata::kSubChannel);
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SubFileLayout, SixValuesToARecordAndTheTrailingEmptyRecord) {
  // Records after the leading empty one: how many values each holds; -1 is an empty record.
  // Worked by hand from the layout: an empty record, the label's first 9 characters and up to six
  // values, then records of 9 blanks and six values. A "/" reached right after the last value
  // still writes a record, hence the empty record at 6, 12 and 18 and none at 24 and 30.
  struct Row {
    int nelem;
    std::vector<int> records;
  };
  const Row rows[] = {
      {0, {0}},           {1, {1}},          {6, {6, -1}},        {7, {6, 1}},
      {12, {6, 6, -1}},   {13, {6, 6, 1}},   {18, {6, 6, 6, -1}}, {23, {6, 6, 6, 5}},
      {24, {6, 6, 6, 6}}, {25, {6, 6, 6, 6, 1}}, {29, {6, 6, 6, 6, 5}}, {30, {6, 6, 6, 6, 6}},
  };
  fs::path file = fs::temp_directory_path() / ("subdata_layout_" + std::to_string(::getpid()));
  for (const Row& r : rows) {
    SCOPED_TRACE("NELEM " + std::to_string(r.nelem));
    fs::remove(file);
    std::string want = "\n";
    int k = 1;
    for (std::size_t i = 0; i < r.records.size(); ++i) {
      if (r.records[i] < 0) {
        want += "\n";
        continue;
      }
      want += i == 0 ? "ABCDEFGHI" : "         ";
      for (int j = 0; j < r.records[i]; ++j) want += field_of(k++);
      want += "\n";
    }
    EXPECT_EQ(k - 1, r.nelem);
    EXPECT_EQ(write_sample(file, r.nelem), want);
  }
  fs::remove(file);
}

TEST(SubFileLayout, ThirteenthValueStandsAloneInColumns10To19) {
  fs::path file = fs::temp_directory_path() / ("subdata_13_" + std::to_string(::getpid()));
  fs::remove(file);
  std::istringstream in(write_sample(file, 13));
  std::string line, last;
  while (std::getline(in, line)) last = line;
  EXPECT_EQ(last, "         " + field_of(13));
  EXPECT_EQ(last.size(), 19u);
  fs::remove(file);
}

subdata::Tables master(std::vector<std::string> labels) {
  subdata::Tables t;
  t.NMAST = static_cast<std::int32_t>(labels.size());
  t.LABEL = std::move(labels);
  return t;
}

TEST(LabelMatch, FirstEqualLabelOverAllTenCharacters) {
  subdata::Tables t = master({"AB001     ", "AB002     ", "AB001     ", "AB003XYZ  ", "AB0045    "});
  struct Row {
    const char* wanted;
    int found;
  };
  const Row rows[] = {
      {"AB001     ", 0},   // two master samples with this label: the first
      {"AB002     ", 1},
      {"AB003     ", -1},  // the master label goes on in columns 8 to 10
      {"AB0045    ", 4},
      {"AB004     ", -1},
      {"          ", -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.wanted);
    EXPECT_EQ(subdata::find_label(t, r.wanted), r.found);
  }
  EXPECT_EQ(subdata::find_label(master({}), "AB001     "), -1);  // no master samples at all
}

TEST(Counts, AboveItsTableStopsNamingTheCountAndTheTable) {
  struct Row {
    std::int32_t nmast, nelem, nlines, nout;
    const char* message;  // empty: accepted
  };
  const Row rows[] = {
      {1000, 30, 500, 1000, ""},
      {0, 0, 0, 0, ""},
      {-5, -1, -7, -2, ""},  // zero or less runs with empty loops
      {1001, 30, 500, 1000, "NMAST = 1001 is more than the table holds (1000 master samples)"},
      {1000, 31, 500, 1000, "NELEM = 31 is more than the table holds (30 elements)"},
      {1000, 30, 501, 1000, "NLINES = 501 is more than the table holds (500 lines)"},
      {1000, 30, 500, 1001, "NOUT = 1001 is more than the table holds (1000 wanted labels)"},
      {2000000000, 2000000000, 0, 0, "NMAST = 2000000000 is more than the table holds (1000 master samples)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.message);
    subdata::Tables t;
    t.NMAST = r.nmast, t.NELEM = r.nelem, t.NLINES = r.nlines, t.NOUT = r.nout;
    if (*r.message == '\0') {
      EXPECT_NO_THROW(subdata::check_counts(t));
      subdata::size_tables(t);
      EXPECT_EQ(t.LABEL.size(), static_cast<std::size_t>(std::max(0, r.nmast)));
      EXPECT_EQ(t.VALTAB.size(), static_cast<std::size_t>(std::max(0, r.nmast) * std::max(0, r.nelem)));
    } else {
      try {
        subdata::check_counts(t);
        ADD_FAILURE() << "accepted";
      } catch (const recordio::Error& e) {
        EXPECT_EQ(e.message, r.message);
      }
    }
  }
}

}  // namespace
