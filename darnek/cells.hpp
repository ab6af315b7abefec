// The work area of DARNEK: 50,000 cells of 32 bits, each holding an integer, a real or one
// character (a character stands in a cell as a 4-character text, the character and three
// blanks). The card interpreter lays the sample data out in stretches of it; the clustering
// routines, the tree utilities and the dendrogram printer take those stretches as spans.
//
// A cell keeps only its bit pattern; the views are std::bit_cast copies of it, never aliased
// pointers, so an integer stored in a cell reads back as the same integer and a real as the
// same real, bit for bit.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>

namespace darnek {

class Cell {
 public:
  constexpr Cell() = default;

  static constexpr Cell of_integer(std::int32_t v) { return Cell(std::bit_cast<std::uint32_t>(v)); }
  static constexpr Cell of_real(float v) { return Cell(std::bit_cast<std::uint32_t>(v)); }
  static constexpr Cell of_chars(std::array<char, 4> v) { return Cell(std::bit_cast<std::uint32_t>(v)); }
  // One character, as a one-character read stores it: the character followed by three blanks.
  static constexpr Cell of_char(char c) { return of_chars({c, ' ', ' ', ' '}); }

  constexpr std::int32_t integer() const { return std::bit_cast<std::int32_t>(bits_); }
  constexpr float real() const { return std::bit_cast<float>(bits_); }
  constexpr std::array<char, 4> chars() const { return std::bit_cast<std::array<char, 4>>(bits_); }
  // The character a label cell holds (the first of its four).
  constexpr char character() const { return chars()[0]; }

  constexpr void set_integer(std::int32_t v) { bits_ = std::bit_cast<std::uint32_t>(v); }
  constexpr void set_real(float v) { bits_ = std::bit_cast<std::uint32_t>(v); }
  constexpr void set_chars(std::array<char, 4> v) { bits_ = std::bit_cast<std::uint32_t>(v); }
  constexpr void set_char(char c) { set_chars({c, ' ', ' ', ' '}); }

  constexpr std::uint32_t bits() const { return bits_; }
  friend constexpr bool operator==(Cell a, Cell b) { return a.bits_ == b.bits_; }

 private:
  constexpr explicit Cell(std::uint32_t bits) : bits_(bits) {}
  std::uint32_t bits_ = 0;
};
static_assert(sizeof(Cell) == 4);

// The single work area of a DARNEK run. Cells are numbered from 1 as the layout counts them;
// stretch(first, count) is the span of cells first to first+count-1.
struct WORK {
  static constexpr std::int32_t MAXCEL = 50000;
  std::array<Cell, MAXCEL> cells{};

  std::span<Cell> stretch(std::int32_t first, std::int32_t count) {
    return std::span<Cell>(cells).subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(count));
  }
  // From cell `first` to the end of the area.
  std::span<Cell> from(std::int32_t first) { return std::span<Cell>(cells).subspan(static_cast<std::size_t>(first - 1)); }
  Cell& cell(std::int32_t number) { return cells[static_cast<std::size_t>(number - 1)]; }
};

}  // namespace darnek
