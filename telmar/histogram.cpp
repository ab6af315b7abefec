// Histograms of the standardized characteristic coordinates, one page per characteristic vector.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "recordio/recordio.hpp"
#include "telmar/telmar.hpp"

namespace telmar {

namespace {
constexpr int kRows = 53;
constexpr std::size_t kMaxMarks = 120;

// Lower bound of class row k (2..53): -10.2 + 0.4 * (k - 2), the exact decimal rounded once to
// the nearest 32-bit value, so that a coordinate of exactly -10.2, -0.2, 0.2 or 10.2 (as read
// or computed in 32 bits) falls in the row whose printed bound it is.
struct Bounds {
  std::array<float, kRows + 1> lower{};
  Bounds() {
    for (int k = 2; k <= kRows; ++k) {
      const int tenths = -102 + 4 * (k - 2);
      char text[16];
      const int len = std::snprintf(text, sizeof text, "%d.%de0", tenths / 10, std::abs(tenths % 10));
      std::string s(text, static_cast<std::size_t>(len));
      if (tenths < 0 && tenths / 10 == 0) s = "-" + s;  // -0.x keeps its sign
      float v = 0.0f;
      std::from_chars(s.data(), s.data() + s.size(), v);
      lower[static_cast<std::size_t>(k)] = v;
    }
  }
};
const Bounds& bounds() {
  static const Bounds b;
  return b;
}

const std::array<std::string_view, kRows> kLabels = [] {
  std::array<std::string_view, kRows> l{};
  l.fill("    ");
  l[0] = "<-10";
  l[52] = "> 10";
  l[1] = "-10 ";
  l[6] = " -8 ";
  l[11] = " -6 ";
  l[16] = " -4 ";
  l[21] = " -2 ";
  l[26] = "  0 ";
  l[31] = "  2 ";
  l[36] = "  4 ";
  l[41] = "  6 ";
  l[46] = "  8 ";
  l[51] = " 10 ";
  return l;
}();
}  // namespace

int histogram_row(float v) {
  const auto& lb = bounds().lower;
  if (v < lb[2]) return 1;
  if (std::isnan(v)) return 0;  // not a number: no row
  // The last row whose lower bound v reaches (the bounds rise row by row).
  return static_cast<int>(std::upper_bound(lb.begin() + 2, lb.end(), v) - lb.begin()) - 1;
}

void write_histograms(TelmarRun& r) {
  recordio::Routine here("HISTOG");
  auto& io = recordio::io();
  CoreContext c = r.core();
  const auto& s = r.setup;
  const int ch = kResumeChannel;
  for (std::int32_t e = 1; e <= s.NSEL; ++e) {
    if (r.eig.EIGVAL[e - 1] < kHistogramFloor) continue;  // a singular direction gets no page
    io.write(ch,
             "('1TELMAR FILE ',A30,64X,A9,1X,A8,/,' HISTOGRAM OF STANDARDIZED COORDINATES OF CHARACTERISTIC VECTOR NO. ',I2,/,"
             "' RELATIVE T0 THE CORE GROUP ',A60,'    FILE = ',A30)",
             s.RNAME, s.CDATE, s.CTIME, e, s.TITLE, s.DNAME);
    write_data_line(c, ch);
    // Each row's marks in input order: the specimens bucketed by row, a row keeping its first 120.
    // One character per mark, written as the A1 items of the row.
    std::array<std::string, kRows + 1> rows;
    for (int k = 1; k <= r.tables.NTOT; ++k) {
      const auto row = static_cast<std::size_t>(histogram_row(r.cg.sc(k, e)));
      if (row == 0 || rows[row].size() >= kMaxMarks) continue;
      rows[row].push_back(kMarks[static_cast<std::size_t>(r.tables.ISTAT[static_cast<std::size_t>(k - 1)])]);
    }
    static const recordio::Format& layout = recordio::format("(' ',A4,'  - ',120A1)");
    for (int row = 1; row <= kRows; ++row) {
      const std::string& marks = rows[static_cast<std::size_t>(row)];
      io.write(ch, layout, kLabels[static_cast<std::size_t>(row - 1)], std::span<const char>(marks.data(), marks.size()));
    }
    io.write(ch,
             "('0',10X,'X = A BASIC GROUP SPECIMEN WITH COMPLETE DATA',20X,'O = BASIC GROUP SPECIMEN WITH < ',F4.2,"
             "' % PROBABILITY',/,11X,'* = BASIC GROUP SPECIMEN WITH CALCULATED DATA',20X,"
             "'NUMBERS IDENTIFY THE COMPARISON SPECIMEN SUBGROUPS')",
             s.PCTEL);
  }
}

}  // namespace telmar
