// The input file, one specimen per read, into the data table.
#include <span>

#include "recordio/recordio.hpp"
#include "datafiles/datafiles.hpp"
#include "wentrop/run.hpp"

namespace wentrop {

namespace {

auto& io() { return recordio::io(); }

// Input type 2: identifier in eight columns, then 15, 15 and 6 coordinates over three records.
constexpr std::string_view kVectorLayout = "(A8,15F8.3,/,8X,15F8.3,/,8X,6F8.3)";

// One specimen into `ident` and values[0..count-1]; false at the end of the file (a specimen
// whose records end early is dropped).
bool read_one(const WentropRun& r, int count, std::string& ident, std::span<float> values) {
  const auto vals = values.first(static_cast<std::size_t>(count > 0 ? count : 0));
  if (r.TYPE == InputType::CharacteristicVectors) {
    ident.assign(8, ' ');
    for (float& v : vals) v = 0.0F;
    return io().read(kInputChannel, kVectorLayout, ident, vals) == recordio::ReadStatus::Ok;
  }
  try {
    // The data record format is compiled here, at the first specimen, not when the parameter
    // file is read: a format that breaks the notation stops the run naming the input file.
    return datafiles::read_specimen(kInputChannel, r.layout, ident, vals);
  } catch (recordio::Error& e) {
    if (!e.file.empty()) throw;
    e.message = e.describe() + ", data record format of the input file";
    e.file = io().file_name(kInputChannel);
    e.channel = kInputChannel;
    e.record = io().record_number(kInputChannel) + 1;
    e.column = 0;
    e.full = e.describe();
    throw;
  }
}

}  // namespace

WentropRun::WentropRun() {
  // Vector numbers right-adjusted: " 1" .. " 9", "10" .. "36".
  for (int j = 0; j < kMaxVariates; ++j) SYM[static_cast<std::size_t>(j)] = recordio::write_text(2, "(I2)", j + 1);
  for (std::string& s : VSYM) s.assign(2, ' ');
  for (std::string& id : ID) id.assign(8, ' ');
}

void read_input(WentropRun& r, SIMCOM& s) {
  recordio::Routine here("INPUT");
  std::array<float, kMaxVariates> VAL{};
  std::string ident(8, ' ');
  s.N = 0;
  while (read_one(r, s.NVAR, ident, VAL)) {
    if (s.N == kMaxSpecimens) {
      // The tables hold 500 specimens; the rest of the file is left unread.
      io().write(recordio::kConsole, "('       INPUT FILE HOLDS MORE THAN 500 SPECIMENS - ONLY THE FIRST 500 ARE USED')");
      break;
    }
    s.N += 1;
    r.ID[static_cast<std::size_t>(s.N - 1)] = ident;
    for (int i = 1; i <= r.NSEL; ++i) s.x(s.N, i) = VAL[static_cast<std::size_t>(r.INDX[static_cast<std::size_t>(i - 1)] - 1)];
  }
  s.NVAR = static_cast<std::int16_t>(r.NSEL);
}

}  // namespace wentrop
