// The comparison-group pages: every comparison specimen against the last attempt's core group.
#include <algorithm>
#include <span>

#include "recordio/recordio.hpp"
#include "telmar/telmar.hpp"

namespace telmar {

void write_comparison_pages(TelmarRun& r) {
  recordio::Routine here("COMPPG");
  auto& io = recordio::io();
  CoreContext c = r.core();
  const auto& s = r.setup;
  const int ch = kResumeChannel;
  for (int g = 1; g <= r.groups.NGRP; ++g) {
    const auto gi = static_cast<std::size_t>(g);
    const int last = r.groups.last(g, r.tables.NTOT);
    int kb = r.groups.IFIRST[gi];
    for (;;) {
      const int ke = std::min(kb + 13, last);
      io.write(ch,
               "('1TELMAR FILE ',A30,64X,A9,1X,A8,/,' COMPARISON GROUP NO. ',I1,'. -- ',A60,' FILE = ',A30,/,"
               "' STANDARDIZED COORDINATES RELATIVE TO THE CENTROID OF ',A60)",
               s.RNAME, s.CDATE, s.CTIME, static_cast<std::int32_t>(g), r.TITLE[gi], r.DNAME[gi], s.TITLE);
      write_data_line(c, ch);
      // The missing-data line tests the MISS answer as typed: with MISS 5 the comparison
      // specimens took the user's values at input even when the core group had none missing.
      const std::int16_t sg = r.groups.SGMISS[gi];
      if (sg == 1 && r.MISS != 5) io.write(ch, "(' AVERAGE VALUES FOR THIS SUBGROUP ENTERED FOR MISSING DATA')");
      if (sg == 2 && r.MISS != 5)
        io.write(ch, "(' VALUES CALCULATED TO MAKE SPECIMENS BEST FIT CORE GROUP ENTERED FOR MISSING DATA.')");
      if (r.MISS == 5) io.write(ch, "('0USER SUPPLIED VALUES ENTERED FOR MISSING DATA.')");
      const auto count = static_cast<std::size_t>(std::max(ke - kb + 1, 0));
      io.write(ch, r.flavour.ident_heading, std::span<const std::string>(r.tables.IDENT.data() + (kb - 1), count));
      io.write(ch, "(' ')");
      write_coordinate_rows(c, kb, ke);
      for (int k = kb; k <= ke; ++k) r.cg.PROB[k - 1] = percent_probability(r.cg, s.NSEL, r.cg.D2[k - 1]);
      write_probability_rows(c, kb, ke);
      if (ke >= last) break;
      kb += 14;
    }
  }
}

}  // namespace telmar
