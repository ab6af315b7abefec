#include "darnek/cells.hpp"
#include "darnek/choices.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace darnek {
namespace {

// Each view gives back exactly the bits stored through it, including the values whose bit
// patterns are easy to lose through a conversion (-0.0, NaN payloads, extreme integers).
TEST(CellTest, ViewsKeepTheBitPattern) {
  for (std::int32_t v : {0, 1, -1, 307, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
    SCOPED_TRACE(v);
    Cell c = Cell::of_integer(v);
    EXPECT_EQ(c.integer(), v);
    EXPECT_EQ(Cell::of_real(c.real()).integer(), v);
  }
  for (float v : {0.0f, -0.0f, 1.5f, -3.25e-7f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()}) {
    SCOPED_TRACE(v);
    Cell c = Cell::of_real(v);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(c.real()), std::bit_cast<std::uint32_t>(v));
  }
  Cell nan = Cell::of_integer(0x7fc00123);
  EXPECT_TRUE(std::isnan(nan.real()));
  EXPECT_EQ(nan.bits(), 0x7fc00123u);
  Cell ch = Cell::of_char('Q');
  EXPECT_EQ(ch.character(), 'Q');
  EXPECT_EQ((ch.chars()), (std::array<char, 4>{'Q', ' ', ' ', ' '}));
}

TEST(CellTest, StretchesCountCellsFromOne) {
  static WORK work;  // 200 kB: static, as the program holds it
  work.cell(1).set_integer(11);
  work.cell(WORK::MAXCEL).set_integer(99);
  auto s = work.stretch(1, 3);
  EXPECT_EQ(s[0].integer(), 11);
  EXPECT_EQ(work.from(WORK::MAXCEL).size(), 1u);
  EXPECT_EQ(work.from(WORK::MAXCEL)[0].integer(), 99);
}

TEST(ChoicesTest, NumbersAndTexts) {
  EXPECT_EQ(method_name(*method_of(1)), "SINGLE LINK");
  EXPECT_EQ(method_name(*method_of(4)), "OFF-DIAGONAL MEAN WITHIN");
  EXPECT_EQ(method_name(*method_of(7)), "NATURES GROUPS");
  EXPECT_FALSE(method_of(0));
  EXPECT_FALSE(method_of(8));
  EXPECT_EQ(scale_word(Scale::Rank), "RANK ");
  EXPECT_EQ(spacing_word(Spacing::Double), "DOUB");
  EXPECT_EQ(kind_word(MatrixKind::Distance), "DISTANCE  ");
  EXPECT_FALSE(scale_of(4));
  EXPECT_FALSE(spacing_of(0));
}

}  // namespace
}  // namespace darnek
