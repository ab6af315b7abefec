// The state of the card interpreter: what the work area holds between cards, the title lines,
// and the items of the matrix file's header that the run read before the first card.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "darnek/cells.hpp"

namespace darnek {

inline constexpr std::int32_t MAXCEL = WORK::MAXCEL;
// The element symbol table of the matrix file's header.
inline constexpr std::int32_t kMaxElements = 36;

struct InterpreterState {
  std::int32_t N = 0;       // sample count of what is held
  std::int32_t NTOT = 0;    // N(N+1)/2 as computed by the last RM card
  std::int32_t IMAT = 0;    // 1 while a matrix is held in its cells
  std::int32_t ITREE = 0;   // 1 while a tree (pairs and levels) is held
  std::int32_t NLAB = 0;    // label length, 0 when no labels are held
  std::int32_t LABOFF = 0;  // the cell before the first label cell: MAXCEL - N*NLAB
  std::string FMT = std::string(72, ' ');     // record format of the last RM or RL card
  std::string TITLE = std::string(80, ' ');   // the two title lines of the TI card
  std::string SUBTIT = std::string(30, ' ');

  // The matrix file's header: the distance measure type, the element count and symbols.
  bool header_read = false;
  std::int32_t distance_type = 0;
  std::int32_t NELEM = 0;  // as used: clamped to 0 .. 36 when read
  std::array<std::string, kMaxElements> ELSYM{};

  // For the page headers of the dendrogram file.
  std::string dendrogram_name = std::string(30, ' ');
  std::string date = std::string(9, ' ');
  std::string time = std::string(8, ' ');
};

}  // namespace darnek
