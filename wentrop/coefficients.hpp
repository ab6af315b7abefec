// The transforms of the data table and the seven coefficients between specimens.
//
// All arithmetic is 32-bit: every sum is a float rounded at each addition, in the order of the
// variates (and, in the standardization, of the specimens), so the results are reproducible to
// the bit.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "wentrop/simcom.hpp"

namespace wentrop {

// `IDIST`: which coefficient the matrix holds.
enum class Coefficient {
  MeanCharacterDifference = 1,
  MeanEuclideanDistance = 2,
  SquaredMeanEuclideanDistance = 3,
  EuclideanDistance = 4,
  SquaredEuclideanDistance = 5,
  CosineTheta = 6,
  PearsonCorrelation = 7,
};

// Everything the dialogue, the computation and the two files say about one coefficient.
struct CoefficientInfo {
  Coefficient coefficient;
  std::string_view menu;         // the coefficient menu's line, without its number
  std::string_view sorted_line;  // the sorted matrix file's heading line
  bool distance;                 // distances sort upwards, similarities downwards
};

inline constexpr std::array<CoefficientInfo, 7> kCoefficients{{
    {Coefficient::MeanCharacterDifference, "MEAN CHARACTER DIFFERENCE ",
     " MEAN CHARACTER DIFFERENCE CALCULATED", true},
    {Coefficient::MeanEuclideanDistance, "MEAN EUCLIDEAN DISTANCE ",
     " MEAN EUCLIDEAN DISTANCE CALCULATED", true},
    {Coefficient::SquaredMeanEuclideanDistance, "SQUARED MEAN EUCLIDEAN DISTANCE ",
     " SQUARED MEAN EUCLIDEAN DISTANCE CALCULATED", true},
    {Coefficient::EuclideanDistance, "EUCLIDEAN DISTANCE ", " EUCLIDEAN DISTANCE CALCULATED", true},
    {Coefficient::SquaredEuclideanDistance, "SQUARED EUCLIDEAN DISTANCE ",
     " SQUARED EUCLIDEAN DISTANCE CALCULATED", true},
    {Coefficient::CosineTheta, "COSINE THETA SIMILARITY COEFFICIENT ",
     " COSINE THETA COEFFICIENT CALCULATED", false},
    {Coefficient::PearsonCorrelation, "PEARSON PRODUCT-MOMENT CORRELATION ",
     " PEARSON PRODUCT-MOMENT CORRELATION COEFFICIENT CALCULATED AS COSINE THETA ON STANDARDIZED "
     "VARIABLES",
     false},
}};

inline const CoefficientInfo& info(Coefficient c) { return kCoefficients[static_cast<int>(c) - 1]; }
inline int number(Coefficient c) { return static_cast<int>(c); }

// `LOGCON`: every present value of specimens 1..N, variates 1..NVAR becomes its base-10
// logarithm, every missing one 99.0; then `XMISS` = 99.0. A present value not above 0 is the
// failure stop (logarithm of a number not greater than zero).
void LOGCON(SIMCOM& s);

// `STDCON`: each variate is standardized over the specimens where it is present (mean 0,
// standard deviation 1 with divisor count - 1); missing cells become 99.0, then `XMISS` = 99.0.
// A variate with a single present value, or a standard deviation of 0 (also a radicand that
// rounding leaves at or below 0), makes every present value 0.0.
void STDCON(SIMCOM& s);

// Row I of the matrix: the coefficient of specimen I with specimens 1..N into d[0..N-1],
// skipping pair by pair every variate missing in either specimen. The diagonal of a distance is
// 0.0; a similarity's diagonal is computed like any other cell. A pair without a variate present
// in both (coefficients 1 to 3), and a zero sum of squares (6 and 7), give 0.0.
void coefficient_row(const SIMCOM& s, Coefficient c, int i, std::span<float> d);

}  // namespace wentrop
