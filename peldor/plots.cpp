#include "peldor/plots.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "recordio/recordio.hpp"

namespace peldor {

namespace {

constexpr std::string_view kAxis =
    "(/,'            0---------------------------------------1-------------------"
    "--------------------2---------------------------------------3',/)";
constexpr std::string_view kPlotRow = "(' ',A8,'  =',120A1,/,'           =',120A1)";
constexpr std::string_view kEmptyRow = "(' ',A8,'  =')";
// The plot row and its continuation line hold 240 characters; a longer row is cut there.
constexpr std::size_t kRowLimit = 240;

// Each character of the row is one A1 item.
void plot_row(int out, const std::string& name, const std::string& row) {
  recordio::io().write(out, kPlotRow, name, std::span<const char>(row.data(), std::min(row.size(), kRowLimit)));
}

}  // namespace

int group_position(float am, int code) {
  return static_cast<int>((am - static_cast<float>(code) + 1.0F) * 40.0F + 0.5F);
}

int individual_position(float l, int code) {
  return static_cast<int>((l - static_cast<float>(code) + 1.0F) * 40.0F + 1.5F);
}

std::string group_row(int ipos, int it, int is) {
  const int j = ipos - it - is - 1;  // blanks before the left end of the bars
  auto rep = [](int count, char c) { return std::string(static_cast<std::size_t>(std::max(count, 0)), c); };
  const std::string right = rep(it, '+') + rep(is, '-');
  if (j >= 1) return rep(j, ' ') + rep(is, '-') + rep(it, '+') + "O" + right;
  if (j + is >= 1) return rep(j + is, '-') + rep(it, '+') + "O" + right;
  if (j + is + it >= 1) return rep(j + is + it, '+') + "O" + right;
  if (j + is + it + 1 >= 1) return "O" + right;
  if (2 * it + j + is + 1 >= 1) return rep(2 * it + j + is, '+') + rep(is, '-');
  if (2 * it + j + 2 * is + 1 >= 1) return rep(2 * it + j + 2 * is, '-');
  return "<";
}

void group_plot(int out, const PageHeader& h, const AdjustedCycle* adjusted, const Columns& cols, ColumnStats& st,
                int plot) {
  recordio::Routine here("GPLOT");
  auto& io = recordio::io();
  std::array<int, kMaxColumns> ipos{};
  for (int k = 0; k < cols.ncomp; ++k) ipos[k] = group_position(st.am[k], cols.code[k]);
  write_page_header(out, h, adjusted);
  if (plot == 2 || plot == 5) {
    io.write(out,
             "(/,'0                  ADJUSTED PLOT OF LOGARITHMS OF MEAN CONCENTRATIONS WITH STANDARD "
             "DEVIATION RANGES OF THE GROUP',/,/,/)");
  } else {
    io.write(out,
             "(/,'                   ADJUSTED PLOT OF LOGARITHMS OF MEAN CONCENTRATIONS WITH STANDARD "
             "DEVIATION RANGES OF THE MEANS',/,/,/)");
    for (int k = 0; k < cols.ncomp; ++k) st.sd[k] = st.sdm[k];
  }
  io.write(out, kAxis);
  for (int k = 0; k < cols.ncomp; ++k) {
    if (st.am[k] == 0.0F) {
      io.write(out, kEmptyRow, cols.cname[k]);
      continue;
    }
    int it = 0;
    int is = 0;
    const float sd = st.sd[k];
    if (sd > 0.0F) {
      it = static_cast<int>(sd * 40.0F + 0.05F);
      // A count above 61 takes the table's last entry; a spread is only known from two values.
      const int n = std::clamp(st.n[k], 2, 61);
      is = static_cast<int>((TT(n) - 1.0F) * sd * 40.0F + 0.5F);
    }
    const std::string row = group_row(ipos[k], it, is);
    if (row == "<")
      io.write(out, "(' ',A8,'  = <')", cols.cname[k]);
    else
      plot_row(out, cols.cname[k], row);
  }
  io.write(out, kAxis);
}

void individual_plot(int out, const PageHeader& h, const ParameterFile& par, const Columns& cols,
                     const Specimen& s) {
  recordio::Routine here("IPLOT");
  auto& io = recordio::io();
  std::array<float, kMaxColumns> l{};
  std::array<bool, kMaxColumns> present{};
  for (int k = 0; k < cols.ncomp; ++k) {
    const float x = s.raw[cols.iord[k]];
    // Missing is a value of exactly 0.0; a present 1.0 ppm has the logarithm 0 and is plotted.
    present[k] = x != 0.0F;
    if (present[k]) l[k] = datafiles::log10_concentration(x, s, cols.sym[k]);
  }
  write_file_lines(out, h);
  io.write(out,
           "(/,/,'             ADJUSTED PLOT OF LOGARITHMS OF CONCENTRATIONS IN SPECIMEN ',A8,' OF TYPE ',A60,/,/,/)",
           s.ident, h.title);
  io.write(out, kAxis);
  std::string row;  // blanks up to the position, then the mark; one text for every row
  for (int k = 0; k < cols.ncomp; ++k) {
    if (!present[k]) {
      io.write(out, kEmptyRow, cols.cname[k]);
      continue;
    }
    const int ipos = individual_position(l[k], cols.code[k]);
    if (ipos >= 1) {
      row.assign(static_cast<std::size_t>(std::min(ipos - 1, 240)), ' ');
      row += 'O';
      plot_row(out, cols.cname[k], row);
    } else {
      io.write(out, "(' ',A8,'  =*')", cols.cname[k]);
    }
  }
  io.write(out, kAxis);
  // Symbol, concentration text and unit of every column, in that order, as one list of texts.
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(3 * cols.ncomp));
  for (int k = 0; k < cols.ncomp; ++k) {
    texts.push_back(par.PSYM[cols.iord[k]]);
    texts.push_back(present[k] ? value_cell(std::pow(10.0F, l[k] - cols.off[k]), cols.dec[k]) : std::string(8, ' '));
    texts.push_back(cols.unit[k]);
  }
  io.write(out,
           "(/,60X,'CONCENTRATIONS  ',/,/,8(2X,A2,A8,1X,A3),/,8(2X,A2,A8,1X,A3),/,"
           "8(2X,A2,A8,1X,A3),/,8(2X,A2,A8,1X,A3),/,4(2X,A2,A8,1X,A3))",
           texts);
}

}  // namespace peldor
