#include "telmar/datafile.hpp"

#include "recordio/recordio.hpp"

namespace telmar {

namespace {
// The format as the user wrote it, without the blanks that pad record 2 to 80 columns, so that
// a message about it quotes just the text.
std::string_view trimmed(std::string_view layout) {
  while (!layout.empty() && layout.back() == ' ') layout.remove_suffix(1);
  return layout;
}
}  // namespace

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

bool read_specimen_record(int channel, std::string_view layout, std::string& ident,
                          std::span<float> values) {
  ident.assign(8, ' ');
  for (float& v : values) v = 0.0F;
  return recordio::io().read(channel, trimmed(layout), ident, values) == recordio::ReadStatus::Ok;
}

void write_specimen_record(int channel, std::string_view layout, std::string_view ident,
                           std::span<const float> values) {
  recordio::io().write(channel, trimmed(layout), ident, values);
}

}  // namespace telmar
