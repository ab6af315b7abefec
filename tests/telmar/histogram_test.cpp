// The class rows of the histograms, at their printed bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "telmar/telmar.hpp"

namespace telmar {
namespace {

TEST(Histogram, RowsAtTheClassBounds) {
  struct Row {
    float v;
    int row;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // A class includes its lower bound and is 0.4 wide: 2.2 lies (2.2 + 10.2) / 0.4 = 31 classes
  // above the start of row 2, giving row 33. Rows 1 and 53 are open-ended and take everything
  // beyond the bounds.
  const Row rows[] = {
      {-10.2f, 2},  {std::nextafter(-10.2f, -inf), 1}, {-1.0e30f, 1}, {-0.2f, 27},
      {std::nextafter(-0.2f, -inf), 26}, {0.0f, 27}, {0.2f, 28}, {std::nextafter(0.2f, -inf), 27},
      {10.2f, 53}, {std::nextafter(10.2f, -inf), 52}, {1.0e30f, 53}, {-9.8f, 3}, {9.8f, 52},
      {std::nextafter(9.8f, -inf), 51}, {-2.2f, 22}, {2.2f, 33},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.v);
    EXPECT_EQ(histogram_row(r.v), r.row);
  }
  // NaN fits no class and gets 0, outside rows 1 to 53.
  EXPECT_EQ(histogram_row(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace telmar
