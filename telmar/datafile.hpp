// The layout that the parameter file and the specimen data files share in every program that
// reads them: record 2 of the parameter file is the data record format, and each specimen data
// record is the identifier and one concentration per component record, read or written in one
// operation through that format (which may spread a specimen over several lines).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace telmar {

// Skips record 1 and reads record 2 as the data record format (80 characters). A file that
// ends before record 2 is the failure stop, named with its file, channel and record.
void read_data_record_format(int channel, std::string& layout);

// Reads the next specimen data record: the eight-character identifier and values.size()
// concentrations (0.0 = missing). False at the end of the file, also in the middle of a
// specimen spread over several lines: that specimen is dropped.
bool read_specimen_record(int channel, std::string_view layout, std::string& ident,
                          std::span<float> values);

// Writes one specimen data record through the data record format, so that the file reads back
// in every program with the same parameter file.
void write_specimen_record(int channel, std::string_view layout, std::string_view ident,
                           std::span<const float> values);

}  // namespace telmar
