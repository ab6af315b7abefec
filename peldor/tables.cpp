/*
 * Turns small integer keys into constants by array indexing: a magnitude code is first forced into
 * the table's range, while a count outside the t table stops with an error.
 */
#include "peldor/tables.hpp"

#include <algorithm>

#include "recordio/recordio.hpp"

namespace peldor {

namespace {
// The row order is the mapping, code minus kMinCode, so code 0 lands on index 4.
constexpr std::array<Magnitude, 10> kMagnitudes = {{
    {"PPB", 3, -3.0F},  // -4
    {"PPB", 2, -3.0F},  // -3
    {"PPB", 1, -3.0F},  // -2
    {"PPM", 3, 0.0F},   // -1
    {"PPM", 2, 0.0F},   //  0
    {"PPM", 1, 0.0F},   //  1
    {"PPM", 0, 0.0F},   //  2
    {"PCT", 3, 4.0F},   //  3
    {"PCT", 2, 4.0F},   //  4
    {"PCT", 1, 4.0F},   //  5
}};

// Entries for n = 2..61.
constexpr std::array<float, 60> kStudent = {
    12.706F, 4.303F, 3.182F, 2.776F, 2.571F, 2.447F, 2.365F, 2.306F, 2.262F, 2.228F,  //  2..11
    2.201F,  2.179F, 2.160F, 2.145F, 2.131F, 2.120F, 2.110F, 2.101F, 2.093F, 2.086F,  // 12..21
    2.080F,  2.074F, 2.069F, 2.064F, 2.060F, 2.056F, 2.052F, 2.048F, 2.045F, 2.042F,  // 22..31
    2.040F,  2.037F, 2.035F, 2.032F, 2.030F, 2.028F, 2.026F, 2.024F, 2.023F, 2.021F,  // 32..41
    2.020F,  2.018F, 2.017F, 2.015F, 2.014F, 2.013F, 2.012F, 2.011F, 2.010F, 2.009F,  // 42..51
    2.008F,  2.007F, 2.006F, 2.005F, 2.004F, 2.003F, 2.003F, 2.002F, 2.001F, 2.000F,  // 52..61
};
}  // namespace

int clamp_code(int code) { return std::clamp(code, kMinCode, kMaxCode); }

// Code 9 is clamped to 5 and reads index 9, the last row.
const Magnitude& magnitude(int code) { return kMagnitudes[static_cast<std::size_t>(clamp_code(code) - kMinCode)]; }

// A count of 10 reads index 8, 2.262, the point for 9 degrees of freedom.
float TT(int n) {
  if (n < 2 || n > 61) recordio::fail("Student t table has no entry for this count");
  return kStudent[static_cast<std::size_t>(n - 2)];
}

}  // namespace peldor
