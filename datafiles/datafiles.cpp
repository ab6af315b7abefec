#include "datafiles/datafiles.hpp"

#include "recordio/recordio.hpp"

namespace datafiles {

std::string_view trimmed_layout(std::string_view layout) {
  while (!layout.empty() && layout.back() == ' ') layout.remove_suffix(1);
  return layout;
}

namespace {

[[noreturn]] void fail_in_file(std::string message, int channel, long record) {
  auto& io = recordio::io();
  recordio::Error e(std::move(message));
  e.file = io.file_name(channel);
  e.channel = channel;
  e.record = record;
  e.full = e.describe();
  throw e;
}

}  // namespace

void read_data_record_format(int channel, std::string& layout) {
  auto& io = recordio::io();
  layout.assign(80, ' ');
  // What stands beyond the 80 columns is read only to tell a format that was cut from one
  // that breaks the notation by itself.
  std::string beyond(160, ' ');
  if (io.read(channel, "(/,A80,A160)", layout, beyond) == recordio::ReadStatus::End) {
    // Not caught: an end of file like any other, named with its file, channel and record.
    fail_in_file("end of the parameter file before the data record format", channel, io.record_number(channel) + 1);
  }
  if (beyond.find_first_not_of(' ') == std::string::npos) return;
  // A format that closes within its 80 columns may have any text behind it; one that does not
  // would otherwise fail later with "missing )" at a column that is not the fault.
  try {
    recordio::format(trimmed_layout(layout));
  } catch (const recordio::Error&) {
    fail_in_file("data record format longer than the 80 columns of its record", channel, io.record_number(channel));
  }
}

float log10_concentration(float x, int channel, long record, std::string_view ident, std::string_view symbol) {
  try {
    return recordio::log10_checked(x);
  } catch (recordio::Error& e) {
    std::string id(ident);
    while (!id.empty() && id.back() == ' ') id.pop_back();
    e.message += " (specimen " + id + ", component " + std::string(symbol) + ")";
    auto& io = recordio::io();
    e.file = io.file_name(channel);
    e.channel = channel;
    e.record = record;
    e.full = e.describe();
    throw;
  }
}

float log10_concentration(float x, const Specimen& s, std::string_view symbol) {
  return log10_concentration(x, s.channel, s.record, s.ident, symbol);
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
  s.channel = channel;
  s.record = recordio::io().record_number(channel) + 1;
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
