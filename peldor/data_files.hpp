// The parameter file (component records of a material and the data record format) and the
// specimen data records read through that format. Shared by every reader that needs the three
// fields of a component record.
#pragma once

#include <array>
#include <span>
#include <string>

#include "peldor/tables.hpp"

namespace peldor {

// The parameter file as read: the data record format and the component records in file order.
struct ParameterFile {
  std::string layout = std::string(80, ' ');  // `LAYOUT`, record 2
  int npar = 0;                                // `NPAR`, component records read (0..36)
  std::array<std::string, kMaxColumns> sym;    // `SYM`, two characters
  std::array<std::string, kMaxColumns> cname;  // `CNAME`, eight characters
  std::array<int, kMaxColumns> mag{};          // `MAG`, magnitude code, clamped to -4..5
};

// Reads record 2 as the data record format and up to 36 component records from `channel`.
// A file that ends before record 2, or a magnitude code that is not an integer, is the failure
// stop.
void read_parameter_file(int channel, ParameterFile& par);

// One specimen data record: the identifier and `NPAR` concentrations in ppm (0.0 = missing).
struct Specimen {
  std::string ident = std::string(8, ' ');
  std::array<float, kMaxColumns> raw{};
};

// Reads the next specimen through the data record format; false at the end of the file (also
// in the middle of a specimen spread over several lines: that specimen is dropped).
bool read_specimen(int channel, const ParameterFile& par, Specimen& s);

// Writes one specimen through the data record format.
void write_specimen(int channel, const ParameterFile& par, const Specimen& s);

}  // namespace peldor
