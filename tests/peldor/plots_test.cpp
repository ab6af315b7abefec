#include <gtest/gtest.h>

#include "peldor/plots.hpp"

namespace {

// Each row worked by hand from the bar rules: J = IPOS - IT - IS - 1 blanks before the bars;
// the first case that holds gives the row.
TEST(GroupRow, SevenCases) {
  struct Row { int ipos, it, is; const char* row; };
  const Row rows[] = {
      {6, 2, 1, "  -++O++-"},  // J = 2: whole bars
      {4, 2, 2, "-++O++--"},    // J = -1: Student bar cut on the left
      {2, 2, 2, "+O++--"},      // J = -3: one-deviation bar cut
      {1, 2, 2, "O++--"},       // mean in plot column 1
      {0, 2, 2, "+--"},         // mean left of the plot, part of the deviation bar shown
      {-2, 2, 2, "-"},          // only the Student bar reaches the plot
      {-3, 2, 2, ""},           // the Student bar ends at plot column 0: an empty row
      {-4, 2, 2, "<"},          // nothing reaches the plot
      {0, 0, 0, "<"},           // no bars, mean at code - 1
      {1, 0, 0, "O"},           // no spread: "O" alone
      {5, 0, 0, "    O"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.ipos << " " << r.it << " " << r.is);
    EXPECT_EQ(peldor::group_row(r.ipos, r.it, r.is), r.row);
  }
}

TEST(Positions, GroupAndIndividualMarks) {
  struct Row { float l; int code; int group; int individual; };
  const Row rows[] = {
      {0.0F, 1, 0, 1},    // log at code - 1: group column 0, individual column 1
      {1.0F, 1, 40, 41},  // one decade up
      {2.5F, 0, 140, 141},
      {-1.0F, 1, -39, -38},  // truncated towards zero
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.l);
    EXPECT_EQ(peldor::group_position(r.l, r.code), r.group);
    EXPECT_EQ(peldor::individual_position(r.l, r.code), r.individual);
  }
}

}  // namespace
