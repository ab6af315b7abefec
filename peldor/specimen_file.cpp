#include "peldor/specimen_file.hpp"

#include "recordio/recordio.hpp"

namespace peldor {

void read_parameter_file(int channel, ParameterFile& par) {
  recordio::Routine here("PARIN");
  auto& io = recordio::io();
  par.layout.assign(80, ' ');
  if (io.read(channel, "(/,A80)", par.layout) == recordio::ReadStatus::End) {
    // Not caught: an end of file like any other, named with its file, channel and record.
    recordio::Error e("end of the parameter file before the data record format");
    e.file = io.file_name(channel);
    e.channel = channel;
    e.record = io.record_number(channel) + 1;
    throw e;
  }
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
  s.ident.assign(8, ' ');
  s.raw.fill(0.0F);
  auto values = std::span<float>(s.raw.data(), static_cast<std::size_t>(par.npar));
  return recordio::io().read(channel, par.layout, s.ident, values) == recordio::ReadStatus::Ok;
}

void write_specimen(int channel, const ParameterFile& par, const Specimen& s) {
  auto values = std::span<const float>(s.raw.data(), static_cast<std::size_t>(par.npar));
  recordio::io().write(channel, par.layout, s.ident, values);
}

}  // namespace peldor
