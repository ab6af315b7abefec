// Fixed tables of the group statistics: units, decimals and log offsets by magnitude code, the
// cell formats and row pieces by decimals, and the Student t table by specimen count.
#pragma once

#include <array>
#include <string_view>

namespace peldor {

inline constexpr int kMaxColumns = 36;   // components of one parameter file
inline constexpr int kBlockColumns = 12;  // columns of one report page
inline constexpr int kMinCode = -4;
inline constexpr int kMaxCode = 5;

// The unit, decimals and log offset that a magnitude code selects. A concentration in ppm is
// shown in the unit as 10 ** (log10 ppm - offset).
struct Magnitude {
  std::string_view unit;
  int decimals;
  float offset;
};

// Codes outside -4..5 have no entry; they are clamped first.
int clamp_code(int code);
const Magnitude& magnitude(int code);

// Cell formats `FMTT` by decimals d (entry d): "(F8.d)".
inline constexpr std::array<std::string_view, 6> FMTT = {"(F8.0)", "(F8.1)", "(F8.2)",
                                                         "(F8.3)", "(F8.4)", "(F8.5)"};
// Row pieces `FPIECE` by decimals d (entry d), each eight characters.
inline constexpr std::array<std::string_view, 6> FPIECE = {",F8.0,A1", ",F8.1,A1", ",F8.2,A1",
                                                           ",F8.3,A1", ",F8.4,A1", ",F8.5,A1"};
inline constexpr std::string_view kMissingPiece = ",9X     ";
inline constexpr std::string_view kClosingPiece = ")       ";
inline constexpr std::string_view kRowStart = "       (7X,A8,3X";

// Two-sided 95% point of Student's t for a count n of 2..61 (n - 1 degrees of freedom), as the
// table stores it. Counts outside the table have no entry.
float TT(int n);

}  // namespace peldor
