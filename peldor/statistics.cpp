/*
 * Gathers a count, a sum and a sum of squares per column, then turns them into means, deviations,
 * limits and printable cells. The sums are reset before a pass and fed one specimen at a time;
 * end_of_data follows once all are in. Under logarithms everything up to the limits stays in
 * log10, and only the cells are converted to the column's unit.
 */
#include "peldor/statistics.hpp"

#include <cmath>

#include "recordio/recordio.hpp"

namespace peldor {

float scale_value(float x, bool logs) { return logs ? recordio::log10_checked(x) : x; }

float scale_value(const Specimen& s, const Columns& cols, int k, bool logs) {
  const float x = s.raw[cols.iord[k]];
  return logs ? datafiles::log10_concentration(x, s, cols.sym[k]) : x;
}

// Both branches give the same unit: with off 1, a concentration of 100 becomes 10, either as 10^(2
// - 1) or as 0.1 * 100.
float in_unit(float v, float off, bool logs) {
  if (logs) return std::pow(10.0F, v - off);
  return std::pow(10.0F, -off) * v;
}

std::string value_cell(float v, int decimals) {
  return recordio::write_text(8, FMTT[static_cast<std::size_t>(decimals)], v);
}

// Means, deviations, limits and cells are left as they were.
void reset_sums(ColumnStats& st) {
  st.l.fill(0.0F);
  st.sum.fill(0.0);
  st.ssq.fill(0.0);
  st.n.fill(0);
}

void add_value(ColumnStats& st, int k, float v) {
  st.l[k] = v;
  st.n[k] += 1;
  st.sum[k] += v;
  // Subtle: the square of the 32-bit value is formed in 64 bits, not rounded to 32 first.
  st.ssq[k] += static_cast<double>(v) * static_cast<double>(v);
}

void gather(ColumnStats& st, const Columns& cols, const Specimen& s, bool logs) {
  for (int k = 0; k < cols.ncomp; ++k) {
    const float x = s.raw[cols.iord[k]];
    if (x == 0.0F) continue;  // missing: `L` keeps its last value
    add_value(st, k, scale_value(s, cols, k, logs));
  }
}

void statistics_pass(SpecimenFile& in, const Columns& cols, ColumnStats& st, bool logs) {
  recordio::Routine here("STATS");
  reset_sums(st);
  in.each([&](const Specimen& s) { gather(st, cols, s, logs); });
}

void statistics_pass(int channel, const ParameterFile& par, const Columns& cols, ColumnStats& st, bool logs) {
  SpecimenFile in(channel, par);
  statistics_pass(in, cols, st, logs);
}

void self_adjust(ColumnStats& st, Columns& cols, bool logs) {
  for (int k = 0; k < cols.ncomp; ++k) {
    if (st.n[k] <= 0) continue;
    float am = static_cast<float>(st.sum[k] / st.n[k]);
    if (am == 0.0F) am = 1.0E-4F;
    st.am[k] = am;
    // Truncation goes toward zero, so a negative mean needs one step further down: a log mean of
    // 2.7 gives code 2, while -0.3 gives 0 and then -1.
    int code = logs ? static_cast<int>(std::trunc(am))
                    : static_cast<int>(std::trunc(recordio::log10_checked(std::fabs(am))));
    // The test is on the mean itself, also when the code came from its logarithm.
    if (am < 0.0F) code -= 1;
    cols.code[k] = clamp_code(code);
  }
  column_setup(cols);
}

// A column with one value gets a count and a mean cell only; its mean, deviation and limits in st
// are not set here. basis is only ever changed to 'E', never back.
void make_cells(ColumnStats& st, const Columns& cols, bool logs, const StatsStyle& style, char* basis) {
  const std::string blank(8, ' ');
  for (int k = 0; k < cols.ncomp; ++k) {
    auto& c = st.cell[k];
    c.fill(blank);
    const int d = cols.dec[k];
    const float off = cols.off[k];
    const std::int32_t n = st.n[k];
    if (n == 0) {
      if (basis != nullptr) basis[k] = 'E';
      continue;
    }
    if (n == 1) {
      c[0] = "    1   ";
      const double sum = st.sum[k];
      const float mean = logs ? static_cast<float>(std::pow(10.0, sum - static_cast<double>(off)))
                              : static_cast<float>(static_cast<double>(std::pow(10.0F, -off)) * sum);
      c[1] = value_cell(mean, d);
      if (basis != nullptr) basis[k] = 'E';
      continue;
    }
    c[0] = recordio::write_text(8, style.count_format, n);
    const float am = static_cast<float>(st.sum[k] / n);
    st.am[k] = am;
    // For the values 1, 2, 3 this is (14 - 36 / 3) / 2 = 1. Rounding can leave a tiny negative
    // result for nearly equal values, hence fabs before the root.
    const double var = (st.ssq[k] - st.sum[k] * st.sum[k] / n) / (n - 1);
    const float sd = static_cast<float>(std::sqrt(std::fabs(var)));
    st.sd[k] = sd;
    const float t = n <= 60 ? TT(n) * sd : 2.0F * sd;
    st.ul[k] = am + t;
    st.ll[k] = am - t;
    if (logs) {
      c[1] = value_cell(std::pow(10.0F, am - off), d);
      // The spread is a factor under logarithms: an sd of 0.1 is a factor of 1.259, shown as 25.9
      // percent.
      c[2] = value_cell((std::pow(10.0F, sd) - 1.0F) * 100.0F, 1);
      if (style.mean_sd) st.sdm[k] = sd / std::sqrt(static_cast<float>(n));
      c[3] = value_cell(std::pow(10.0F, am + sd - off), d);
      c[4] = value_cell(std::pow(10.0F, am - sd - off), d);
      c[5] = value_cell(std::pow(10.0F, st.ul[k] - off), d);
      c[6] = value_cell(std::pow(10.0F, st.ll[k] - off), d);
    } else {
      const float scale = std::pow(10.0F, -off);
      c[1] = value_cell(scale * am, d);
      // A raw mean of exactly 0 has no relative spread: the cell shows asterisks.
      c[2] = am == 0.0F ? std::string(8, '*') : value_cell(std::fabs(sd / am * 100.0F), 1);
      c[3] = value_cell(scale * sd, d);
      c[5] = value_cell(scale * st.ul[k], d);
      c[6] = value_cell(scale * st.ll[k], d);
    }
  }
}

void end_of_data(ColumnStats& st, Columns& cols, bool logs, bool adjust, const StatsStyle& style, char* basis) {
  // Must come first, because the cells are printed with the offset and decimals of the final
  // column code.
  if (adjust) self_adjust(st, cols, logs);
  make_cells(st, cols, logs, style, basis);
}

}  // namespace peldor
