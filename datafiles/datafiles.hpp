// The two files that every core-group, statistics and similarity program reads: the parameter
// file, which names the components of a material and holds the data record format, and the
// specimen data files, one specimen per data record read or written through that format. One
// reader and one writer, so that a file written by one program reads back in every other.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace datafiles {

// Component records read at the most; records behind the 36th are never read.
inline constexpr int kMaxComponents = 36;

// Which fields of a component record a program reads. The core-group and similarity programs
// read the symbol only (A2), so that columns 3 onward never stop them; the statistics read the
// name and the magnitude code as well (A2,1X,A8,I2), and a code that is not an integer is the
// failure stop.
enum class ComponentFields { SymbolOnly, All };

struct ParameterFile {
  std::string LAYOUT = std::string(80, ' ');        // record 2: the data record format
  int NVPAR = 0;                                     // component records read (0..36)
  std::array<std::string, kMaxComponents> PSYM;      // variate symbols, two characters
  std::array<std::string, kMaxComponents> CNAME;     // component names, eight characters (All)
  std::array<std::int32_t, kMaxComponents> MAG{};    // magnitude codes as read (All)
};

// Skips record 1, reads record 2 as the data record format and up to 36 component records.
// The format text is only stored here: it is compiled when the first specimen is read, so a
// format that breaks the notation fails there, naming the data file. A file that ends before
// record 2 is the failure stop, named with its file, channel and record.
void read_parameter_file(int channel, ComponentFields fields, ParameterFile& p);

// Skips record 1 and reads record 2 (80 columns) as the data record format. A record 2 whose
// format is cut by the 80 columns (it does not close within them and goes on beyond them) is
// the failure stop saying so, named with its file, channel and record.
void read_data_record_format(int channel, std::string& layout);

// The data record format without the blanks that pad record 2 to 80 columns.
std::string_view trimmed_layout(std::string_view layout);

// One specimen data record as read: the identifier and one concentration per component record
// (0.0 = missing), and where it was read, so that a message about one of its values can name it.
struct Specimen {
  std::string ident = std::string(8, ' ');
  std::array<float, kMaxComponents> raw{};
  int channel = 0;  // the channel of the file it was read from (0: not read from a file)
  long record = 0;  // the record of that file where the specimen begins
};

// Reads the next specimen data record through the data record format: the eight-character
// identifier and values.size() concentrations (every value first set to 0.0). False at the end
// of the file, also in the middle of a specimen spread over several lines: that specimen is
// dropped.
bool read_specimen(int channel, std::string_view layout, std::string& ident, std::span<float> values);
// The same with the parameter file's format and its NVPAR values.
bool read_specimen(int channel, const ParameterFile& p, Specimen& s);

// The base-10 logarithm of a concentration read from a specimen data file. A value not greater
// than zero is the failure stop naming where it came from (file, channel, the record where the
// specimen begins, specimen identifier and component symbol), so that it can be found and
// mended in the data file.
float log10_concentration(float x, int channel, long record, std::string_view ident, std::string_view symbol);
float log10_concentration(float x, const Specimen& s, std::string_view symbol);

// Writes one specimen data record through the data record format, so that the file reads back
// in every program with the same parameter file.
void write_specimen(int channel, std::string_view layout, std::string_view ident, std::span<const float> values);
void write_specimen(int channel, const ParameterFile& p, const Specimen& s);

}  // namespace datafiles
