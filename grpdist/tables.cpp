/*
 * Sizes every table once from the Build's limits and stops the run when a typed count exceeds
 * them.
 */
#include "grpdist/tables.hpp"

#include "recordio/recordio.hpp"

namespace grpdist {

// Several sizes are taken from a table built earlier, such as GSPRD from GMEAN. Members are
// initialised in the order of their declaration, so GMEAN, DCB, IBCB and DEV must stay declared
// ahead of those that use them.
GroupTables::GroupTables(const Build& b)
    : max_groups(b.max_groups),
      max_samples(b.max_samples),
      max_elements(b.max_elements),
      GNAME(static_cast<std::size_t>(b.max_groups), std::string(kNameLength, ' ')),
      GMEAN(static_cast<std::size_t>(b.max_groups * b.max_elements)),
      GSPRD(GMEAN.size()),
      SNAME(static_cast<std::size_t>(b.max_samples), std::string(kNameLength, ' ')),
      CONC(static_cast<std::size_t>(b.max_samples * b.max_elements)),
      DCB(static_cast<std::size_t>(b.max_samples * b.max_groups)),
      DEU(DCB.size()),
      NLE1(DCB.size()),
      NGT2(DCB.size()),
      IBCB(static_cast<std::size_t>(b.max_samples)),
      IBEU(IBCB.size()),
      DEV(static_cast<std::size_t>(b.max_elements)),
      FAC(DEV.size()),
      ELD(DEV.size()) {}

void check_counts(const Counts& c, const GroupTables& t) {
  auto check = [](const char* what, std::int32_t n, int size) {
    // A count equal to the size passes: 50 groups fit kGrpdist, 51 stop it.
    if (n > size)
      recordio::fail("number of " + std::string(what) + " " + std::to_string(n) + " is above the table size " +
                     std::to_string(size));
  };
  check("groups", c.NG, t.max_groups);
  check("samples", c.NS, t.max_samples);
  check("elements", c.NE, t.max_elements);
}

}  // namespace grpdist
