// A core group of hand-made specimens with its own shared areas, for the arithmetic tests.
#pragma once

#include <initializer_list>

#include "telmar/coregroup.hpp"

namespace telmar {

struct CoreFixture {
  CoreSetup setup;
  SpecimenTables tables{450};
  Groups groups;
  CoreGroup cg{450};
  numerics::EIGCOM eig{};
  numerics::MISCOM mis{3};
  CoreContext c{telmar_flavour(), setup, tables, groups, cg, eig, mis};

  CoreFixture(int nsel, bool hotelling) {
    setup.NSEL = nsel;
    setup.hotelling = hotelling;
  }
  // Adds a specimen; a value of 0 is missing (and makes a complete core member status 12).
  int add(std::initializer_list<float> values, int status = kComplete) {
    const int k = ++tables.NTOT;
    tables.ISTAT[k - 1] = status;
    int i = 1;
    for (float v : values) {
      tables.x(k, i) = v;
      tables.mflag(k, i) = v == 0.0f ? kMissingMark : kBlankMark;
      if (v == 0.0f && status == kComplete) tables.ISTAT[k - 1] = kHasMissing;
      ++i;
    }
    return k;
  }
};

}  // namespace telmar
