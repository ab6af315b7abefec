// Characteristic vector files (standardized or ordinary) and the correlation matrix page.
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "recordio/recordio.hpp"
#include "telmar/telmar.hpp"

namespace telmar {

// Writes each specimen's coordinates to the vector channel. Standardized output wins when both
// answers are yes, and two noes write nothing. The ordinary form overwrites cg.sc, so run() calls
// this after the comparison pages and histograms, and a second call would scale the values again.
void write_vector_file(TelmarRun& r) {
  recordio::Routine here("VECFIL");
  const bool standardized = is_yes(r.ANSSTD);
  if (!standardized && !is_yes(r.ANSORD)) return;
  auto& io = recordio::io();
  const int n = r.setup.NSEL;
  for (int k = 1; k <= r.tables.NTOT; ++k) {
    if (!standardized)
      for (int e = 1; e <= n; ++e)  // the projection itself: undo the division in place
        r.cg.sc(k, e) = static_cast<float>(static_cast<double>(r.cg.sc(k, e)) *
                                           recordio::sqrt_checked(r.eig.EIGVAL[e - 1]));
    // Nine values to a record, numbered from 1: n = 20 gives records of 9, 9 and 2, while n = 18
    // stops after two with no empty third.
    for (std::int32_t rec = 1; 9 * (rec - 1) < n; ++rec) {
      const int first = 9 * (rec - 1) + 1;
      const int count = std::min(9, n - first + 1);
      // The span reads straight from cg.sc, so one specimen's coordinates must lie next to each
      // other in memory.
      io.write(kVectorChannel, "(A7,I1,9F8.3)", r.tables.IDENT[static_cast<std::size_t>(k - 1)], rec,
               std::span<const float>(&r.cg.sc(k, first), static_cast<std::size_t>(count)));
    }
  }
}

void write_correlation_page(TelmarRun& r) {
  recordio::Routine here("CORPAG");
  auto& io = recordio::io();
  CoreContext c = r.core();
  const auto& s = r.setup;
  const int n = s.NSEL;
  const int ch = kResumeChannel;
  io.write(ch, "('1TELMAR FILE ',A30,64X,A9,1X,A8,/,' CORRELATION MATRIX FOR ',A60,'   FILE = ',A30)", s.RNAME,
           s.CDATE, s.CTIME, s.TITLE, s.DNAME);
  write_data_line(c, ch);
  write_attempt_line(c, ch);
  const std::span<const std::string> syms(s.SSYM.data(), static_cast<std::size_t>(n));
  io.write(ch, "('0',18(5X,A2),/,1X,18(5X,A2))", syms);
  std::vector<float> row;
  for (int i = 1; i <= n; ++i) {
    row.clear();
    // Lower triangle with its diagonal: a covariance of 2 between variances 4 and 9 prints as 2 /
    // sqrt(36) = 0.333.
    for (int j = 1; j <= i; ++j) {
      const float vi = r.cg.cov(i, i), vj = r.cg.cov(j, j);
      // A core variance of zero (or a hair below it from rounding) leaves no correlation to
      // show: the field is asterisks.
      row.push_back(vi > 0.0f && vj > 0.0f ? r.cg.cov(i, j) / recordio::sqrt_checked(vi * vj)
                                           : std::numeric_limits<float>::quiet_NaN());
    }
    // Past 18 values the row continues behind 3X, as wide as the '0' and the symbol, which keeps
    // the columns aligned.
    io.write(ch, "('0',A2,18F7.3,/,3X,18F7.3)", s.SSYM[static_cast<std::size_t>(i - 1)], row);
  }
  io.write(ch, "('0',18(5X,A2),/,1X,18(5X,A2))", syms);
}

}  // namespace telmar
