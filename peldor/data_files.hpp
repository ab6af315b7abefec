// The parameter file and the specimen data records as PELDOR reads them: every field of a
// component record, with the magnitude codes kept within the unit tables.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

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

// The specimens of a data file on a channel, for a run that goes over the same unchanged file
// several times (statistics, each block of columns of the pages, the plots). The first pass reads
// the file from its start through the data record format, as any reader does: its records,
// errors and the output written while it reads are those of reading the file. It keeps the
// specimens read, and once it has reached the end of the file every later pass goes over the
// kept specimens instead of reading and editing the records again: the file is the same, so they
// are the same specimens. A file of more than max_kept specimens is read again on every pass.
class SpecimenFile {
 public:
  static constexpr std::size_t kMaxKept = 200000;
  SpecimenFile(int channel, const ParameterFile& par, std::size_t max_kept = kMaxKept)
      : channel_(channel), par_(par), max_kept_(max_kept) {}
  // Calls visit for every specimen of the file, in file order.
  void each(const std::function<void(const Specimen&)>& visit);

 private:
  int channel_;
  const ParameterFile& par_;
  std::size_t max_kept_;
  std::vector<Specimen> kept_;
  bool complete_ = false;  // a pass has read the file to its end, keeping every specimen
  bool too_many_ = false;
};

}  // namespace peldor
