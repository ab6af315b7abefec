// The static tables of one run: groups (names, centres, spreads), samples (names,
// concentrations) and the results per sample and group. Sized once by the build; the counts
// of a run are held against these sizes before any file is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grpdist/build.hpp"

namespace grpdist {

inline constexpr std::size_t kNameLength = 10;  // group and sample names (A10)

// The counts typed at the console.
struct Counts {
  std::int32_t NG = 0;  // groups
  std::int32_t NS = 0;  // samples
  std::int32_t NE = 0;  // elements
};

struct GroupTables {
  explicit GroupTables(const Build& b);

  int max_groups, max_samples, max_elements;

  // Names start blank, so a table row that names a group never read shows blanks.
  std::vector<std::string> GNAME;  // (group)
  std::vector<float> GMEAN;        // (group, element): centre
  std::vector<float> GSPRD;        // (group, element): spread
  std::vector<std::string> SNAME;  // (sample)
  std::vector<float> CONC;         // (sample, element)
  std::vector<float> DCB;          // (sample, group): city-block distance
  std::vector<float> DEU;          // (sample, group): Euclidean distance
  std::vector<std::int32_t> NLE1;  // (sample, group): elements within one spread
  std::vector<std::int32_t> NGT2;  // (sample, group): elements beyond two spreads
  std::vector<std::int32_t> IBCB;  // (sample): nearest group by city block
  std::vector<std::int32_t> IBEU;  // (sample): nearest group by Euclidean distance
  std::vector<float> DEV;          // (element): standardized difference of two group centres
  std::vector<float> FAC;          // (element): ratio of two group centres
  std::vector<float> ELD;          // (element): |d| of the sample and group just measured

  // 1-based access, as the tables are numbered in the report.
  float& gmean(int g, int e) { return GMEAN[idx(g, e, max_elements)]; }
  float& gsprd(int g, int e) { return GSPRD[idx(g, e, max_elements)]; }
  float& conc(int s, int e) { return CONC[idx(s, e, max_elements)]; }
  float& dcb(int s, int g) { return DCB[idx(s, g, max_groups)]; }
  float& deu(int s, int g) { return DEU[idx(s, g, max_groups)]; }
  std::int32_t& nle1(int s, int g) { return NLE1[idx(s, g, max_groups)]; }
  std::int32_t& ngt2(int s, int g) { return NGT2[idx(s, g, max_groups)]; }
  std::string& gname(int g) { return GNAME[static_cast<std::size_t>(g - 1)]; }
  std::string& sname(int s) { return SNAME[static_cast<std::size_t>(s - 1)]; }

 private:
  static std::size_t idx(int row, int col, int cols) {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col - 1);
  }
};

// The counts held against the table sizes: a count above its table is the failure stop naming
// the count and the size. A count of zero or less is let through and runs empty loops.
void check_counts(const Counts& c, const GroupTables& t);

}  // namespace grpdist
