#include "peldor/data_files.hpp"

#include "recordio/recordio.hpp"

namespace peldor {

void read_parameter_file(int channel, ParameterFile& par) {
  recordio::Routine here("PARIN");
  datafiles::read_parameter_file(channel, datafiles::ComponentFields::All, par);
  // The tables hold codes -4..5 only; a code outside is taken as the nearest end.
  for (int j = 0; j < par.NVPAR; ++j) par.MAG[j] = clamp_code(par.MAG[j]);
}

}  // namespace peldor
