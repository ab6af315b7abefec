/*
 * Lays out the report on the channel it is given, as lists of values passed through record
 * formats. The distance tables and the pair listing print what measure_samples has left in the
 * tables, so they come after or during that call; the relationships and dilution factors are
 * computed here, pair by pair, just before they are written. The order in which values are added
 * to a list must match the order of the fields in its format.
 */
#include "grpdist/report.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "grpdist/distances.hpp"
#include "recordio/recordio.hpp"

namespace grpdist {
namespace {

using recordio::detail::OutList;

// Element number and value, five pairs to a line; a line is begun again past thirty elements.
constexpr std::string_view kElementValues = "(6(5(2X,I2,F9.4),/))";

// Takes ELD or DEV, whose element 1 stands at index 0. Each value goes out behind its element
// number; seven elements give one line of five pairs and one of two.
void write_element_values(const std::vector<float>& values, int NE, int channel) {
  OutList l;
  for (int e = 1; e <= NE; ++e) {
    recordio::detail::add(l, static_cast<std::int32_t>(e));
    recordio::detail::add(l, values[static_cast<std::size_t>(e - 1)]);
  }
  static const recordio::Format& fmt = recordio::format(kElementValues);
  recordio::io().write_list(channel, fmt, l);
}

// Group numbers counted from 1, both ends included. When last is below first the loops over the
// block add no group.
struct Block {
  int first, last;
};

// GRPDIST: block K covers groups 4(K-1)+1 .. min(4K, NG), for K = 1 .. NG/4 + 1, a block that
// would begin beyond NG left out. One-block builds: groups 1..NG, also when NG is 0 or less.
std::vector<Block> blocks_of(int NG, int per_block) {
  std::vector<Block> out;
  if (per_block == 0) {
    out.push_back({1, NG});
    return out;
  }
  // The quotient plus one is one block too many when NG is a multiple of the width, which the test
  // on first makes good. With width 4, NG = 10 gives 1-4, 5-8 and 9-10; NG = 8 also gives n = 3,
  // but the third block would begin at 9 and is left out. NG = 0 gives no block, hence no header
  // either.
  int n = NG / per_block + 1;
  for (int k = 1; k <= n; ++k) {
    int first = per_block * (k - 1) + 1;
    if (first > NG) continue;
    out.push_back({first, std::min(per_block * k, NG)});
  }
  return out;
}

enum class Table { CityBlock, Euclidean };

void write_table(GroupTables& t, const Counts& c, const Build& b, Table which, int channel) {
  auto& io = recordio::io();
  // Subtle: the one-block header has no empty records before it.
  const recordio::Format& header = recordio::format(b.groups_per_block == 0
                                                        ? "('SAMPLE',5X,'BEST GROUP',1X,10(A10,1X),/)"
                                                        : "(/,/,/,/,'SAMPLE',5X,'BEST GROUP',1X,10(A10,1X),/)");
  // Ten group columns are enough for both builds: kGrpdist puts at most 4 groups in a block, and
  // kGrpdist1 holds at most 10 groups.
  const recordio::Format& row = recordio::format(which == Table::CityBlock ? "(A10,A10,10(F8.2,1X,I2,1X,I2))"
                                                                           : "(A10,A10,1X,10(F8.4,1X))");
  // Each block repeats the header and all the samples. The best group is sought over all groups,
  // so its name may belong to a column of another block.
  for (const Block& k : blocks_of(c.NG, b.groups_per_block)) {
    OutList names;
    for (int g = k.first; g <= k.last; ++g) recordio::detail::add(names, std::string_view(t.gname(g)));
    io.write_list(channel, header, names);
    for (int s = 1; s <= c.NS; ++s) {
      // Each table names the nearest group by its own distance, so the two can name different
      // groups for the same sample.
      const auto& nearest = which == Table::CityBlock ? t.IBCB : t.IBEU;
      OutList l;
      recordio::detail::add(l, std::string_view(t.sname(s)));
      recordio::detail::add(l, std::string_view(t.gname(nearest[static_cast<std::size_t>(s - 1)])));
      for (int g = k.first; g <= k.last; ++g) {
        // Three values per group for the F8.2, I2, I2 of the city-block row, one for the F8.4 of
        // the Euclidean row.
        if (which == Table::CityBlock) {
          recordio::detail::add(l, t.dcb(s, g));
          recordio::detail::add(l, t.nle1(s, g));
          recordio::detail::add(l, t.ngt2(s, g));
        } else {
          recordio::detail::add(l, t.deu(s, g));
        }
      }
      io.write_list(channel, row, l);
    }
  }
}

}  // namespace

// Prints ELD as it stands and computes nothing, so it must be called right after measure_pair for
// the same s and g.
void write_pair_listing(GroupTables& t, int s, int g, int NE, int channel) {
  auto& io = recordio::io();
  // Compiled once: the listing is written for every sample and group.
  static const recordio::Format& stars = recordio::format("('*******************************************',/)");
  static const recordio::Format& names = recordio::format("(2X,'SAMPLE = ',A10,'GROUP = ',A10,' EL VALUES ARE')");
  io.write(channel, stars);
  io.write(channel, names, t.sname(s), t.gname(g));
  write_element_values(t.ELD, NE, channel);
}

void write_distance_tables(GroupTables& t, const Counts& c, const Build& b, int channel) {
  auto& io = recordio::io();
  io.write(channel,
           "(20X,' CITY BLOCK',/,'The intergers following each value',/,"
           "'are the number of elval < 1  and the number > 2',/,/,/)");
  write_table(t, c, b, Table::CityBlock, channel);
  io.write(channel, "(/,'**************************************************',/)");
  io.write(channel, "(20X,' EUCLIDIAN   ',/,/)");
  write_table(t, c, b, Table::Euclidean, channel);
}

void write_group_relationships(GroupTables& t, const Counts& c, int channel) {
  auto& io = recordio::io();
  io.write(channel, "(15X,13('='),/,/,'GROUP RELATIONSHIPS')");
  if (c.NG <= 1) return;
  for (int g1 = 1; g1 <= c.NG; ++g1) {
    for (int g2 = 1; g2 <= c.NG; ++g2) {
      if (g2 == g1) continue;
      // Computed first, so that a pair whose division fails leaves none of its records.
      Relation r = relate_groups(t, g1, g2, c.NE);
      io.write(channel, "(/,2X,'GROUPS ',A10,1X,A10,/)", t.gname(g1), t.gname(g2));
      // DEV is signed but the sum below is of absolute values: differences of -2.0 and 1.0 are
      // listed as such and give a sum of 3.0 and an average of 1.5.
      write_element_values(t.DEV, c.NE, channel);
      io.write(channel, "(2X,'SUM OF DISTANCES = ',F10.4)", r.sum);
      io.write(channel, "(2X,'AVERAGE DISTANCE = ',F10.4)", r.average);
    }
  }
}

void write_dilution_factors(GroupTables& t, const Counts& c, int channel) {
  auto& io = recordio::io();
  io.write(channel, "(/,/,2X,'GROUP TO GROUP DILUTION FACTORS',/,/)");
  for (int g1 = 1; g1 <= c.NG; ++g1) {
    io.write(channel, "(/,/,20('*'),/,2X,'GROUP FACTORS FOR GROUP ',A10)", t.gname(g1));
    for (int g2 = 1; g2 <= c.NG; ++g2) {
      if (g2 == g1) continue;
      // A zero divisor stops the run here, with the heading of g1 already written but no line for
      // g2.
      Dilution d = dilute_groups(t, g1, g2, c.NE);
      io.write(channel, "(2X,'FOR GROUP ',A10,'AVERAGE DILUTION FACTOR = ',F6.4,'  SD = ',F6.4)", t.gname(g2),
               d.average, d.sd);
    }
  }
}

}  // namespace grpdist
