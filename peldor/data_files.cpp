#include "peldor/data_files.hpp"

#include "recordio/recordio.hpp"
#include "telmar/datafile.hpp"

namespace peldor {

using telmar::read_data_record_format;

void read_parameter_file(int channel, ParameterFile& par) {
  recordio::Routine here("PARIN");
  auto& io = recordio::io();
  read_data_record_format(channel, par.layout);
  par.npar = 0;
  for (int j = 0; j < kMaxColumns; ++j) {
    std::string sym(2, ' ');
    std::string name(8, ' ');
    std::int32_t code = 0;
    if (io.read(channel, "(A2,1X,A8,I2)", sym, name, code) == recordio::ReadStatus::End) break;
    par.sym[j] = sym;
    par.cname[j] = name;
    // The tables hold codes -4..5 only; a code outside is taken as the nearest end.
    par.mag[j] = clamp_code(code);
    par.npar = j + 1;
  }
}

bool read_specimen(int channel, const ParameterFile& par, Specimen& s) {
  s.raw.fill(0.0F);
  return telmar::read_specimen_record(channel, par.layout, s.ident,
                                      std::span<float>(s.raw.data(), static_cast<std::size_t>(par.npar)));
}

void write_specimen(int channel, const ParameterFile& par, const Specimen& s) {
  telmar::write_specimen_record(channel, par.layout, s.ident,
                                std::span<const float>(s.raw.data(), static_cast<std::size_t>(par.npar)));
}

}  // namespace peldor
