// The shared area of WENTROP: the data table, its counts, the missing datum code and one row of
// coefficients. The transforms and the coefficient rows work on it in place.
#pragma once

#include <array>
#include <cstdint>

namespace wentrop {

inline constexpr int kMaxSpecimens = 500;  // rows of `X`, identifiers, values of a row `D`
inline constexpr int kMaxVariates = 36;    // columns of `X`, symbols

// Subtle: the counts are 16-bit, as are WENTROP's specimen and variate counts in every file.
struct SIMCOM {
  // X(I,J): value of the J-th selected variate of the I-th specimen, stored column by column.
  std::array<float, kMaxSpecimens * kMaxVariates> X{};
  std::int16_t N = 0;     // specimens read
  std::int16_t NVAR = 0;  // symbols available during the dialogue; selected variates afterwards
  float XMISS = 0.0F;     // the missing datum code; 99.0 once a transform has run
  std::array<float, kMaxSpecimens> D{};  // one row of coefficients

  // 1-based, as the specimens and variates are numbered.
  float& x(int i, int j) { return X[static_cast<std::size_t>((j - 1) * kMaxSpecimens + (i - 1))]; }
  float x(int i, int j) const { return X[static_cast<std::size_t>((j - 1) * kMaxSpecimens + (i - 1))]; }
  // The column of variate J: specimens 1..N at [0..N-1].
  const float* column(int j) const { return X.data() + static_cast<std::size_t>(j - 1) * kMaxSpecimens; }
  float* column(int j) { return X.data() + static_cast<std::size_t>(j - 1) * kMaxSpecimens; }
};

// The value that marks a missing cell once `LOGCON` or `STDCON` has run.
inline constexpr float kTransformedMissing = 99.0F;

}  // namespace wentrop
