#include "datafiles/datafiles.hpp"

#include "recordio/recordio.hpp"

namespace datafiles {

std::string_view trimmed_layout(std::string_view layout) {
  while (!layout.empty() && layout.back() == ' ') layout.remove_suffix(1);
  return layout;
}

void read_data_record_format(int channel, std::string& layout) {
  auto& io = recordio::io();
  layout.assign(80, ' ');
  if (io.read(channel, "(/,A80)", layout) == recordio::ReadStatus::End) {
    // Not caught: an end of file like any other, named with its file, channel and record.
    recordio::Error e("end of the parameter file before the data record format");
    e.file = io.file_name(channel);
    e.channel = channel;
    e.record = io.record_number(channel) + 1;  // the record that was not there
    throw e;
  }
}

void read_parameter_file(int channel, ComponentFields fields, ParameterFile& p) {
  recordio::Routine here("PARAMS");
  auto& io = recordio::io();
  read_data_record_format(channel, p.LAYOUT);
  p.NVPAR = 0;
  for (int j = 0; j < kMaxComponents; ++j) {
    p.PSYM[j].assign(2, ' ');
    p.CNAME[j].assign(8, ' ');
    p.MAG[j] = 0;
    const recordio::ReadStatus st = fields == ComponentFields::SymbolOnly
                                        ? io.read(channel, "(A2)", p.PSYM[j])
                                        : io.read(channel, "(A2,1X,A8,I2)", p.PSYM[j], p.CNAME[j], p.MAG[j]);
    if (st == recordio::ReadStatus::End) break;
    p.NVPAR = j + 1;
  }
}

bool read_specimen(int channel, std::string_view layout, std::string& ident, std::span<float> values) {
  ident.assign(8, ' ');
  for (float& v : values) v = 0.0F;
  return recordio::io().read(channel, trimmed_layout(layout), ident, values) == recordio::ReadStatus::Ok;
}

bool read_specimen(int channel, const ParameterFile& p, Specimen& s) {
  s.raw.fill(0.0F);
  return read_specimen(channel, p.LAYOUT, s.ident,
                       std::span<float>(s.raw.data(), static_cast<std::size_t>(p.NVPAR)));
}

void write_specimen(int channel, std::string_view layout, std::string_view ident, std::span<const float> values) {
  recordio::io().write(channel, trimmed_layout(layout), ident, values);
}

void write_specimen(int channel, const ParameterFile& p, const Specimen& s) {
  write_specimen(channel, p.LAYOUT, s.ident, std::span<const float>(s.raw.data(), static_cast<std::size_t>(p.NVPAR)));
}

}  // namespace datafiles
