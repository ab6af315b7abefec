// The parameter file and the specimen data records as PELDOR reads them: every field of a
// component record, with the magnitude codes kept within the unit tables.
#pragma once

#include "datafiles/datafiles.hpp"
#include "peldor/tables.hpp"

namespace peldor {

using datafiles::ParameterFile;
using datafiles::read_specimen;
using datafiles::Specimen;
using datafiles::write_specimen;

// Reads record 2 as the data record format and up to 36 component records (symbol, name and
// magnitude code) from `channel`; a code outside -4..5 is taken as the nearest end of the
// tables. A file that ends before record 2, or a magnitude code that is not an integer, is the
// failure stop.
void read_parameter_file(int channel, ParameterFile& par);

}  // namespace peldor
