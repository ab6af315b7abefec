// The parameter file and the specimen data records.
#include "recordio/dialogue.hpp"
#include "recordio/recordio.hpp"
#include "telmar/coregroup.hpp"

namespace telmar {

bool read_specimen(int channel, const ParameterFile& p, bool logs, std::string& IDIN,
                   std::array<float, kMaxVariates>& RAW) {
  // Components beyond NVPAR are not read, so they stay 0.0 and would count as missing if selected.
  RAW.fill(0.0f);
  const std::span<float> values(RAW.data(), static_cast<std::size_t>(p.NVPAR));
  // Taken before the read because a specimen may cover several lines; a message about a bad value
  // then names its first line.
  const long record = recordio::io().record_number(channel) + 1;  // where the specimen begins
  if (!datafiles::read_specimen(channel, p.LAYOUT, IDIN, values)) return false;
  if (logs) {
    for (std::size_t j = 0; j < values.size(); ++j) {
      float& v = values[j];
      if (v == 0.0f) continue;  // missing stays missing
      // A negative value, selected or not, is the failure stop naming its specimen and component.
      v = datafiles::log10_concentration(v, channel, record, IDIN, p.PSYM[j]);
      // A logarithm of exactly 0 is stored as 1.0E-4 so that it does not read as missing.
      if (v == 0.0f) v = 1.0e-4f;
    }
  }
  return true;
}

// The limit is tested only after a record has been read, so exactly 450 specimens in TELMAR pass
// and the 451st stops the input. NTOT runs on across the groups, which makes the limit one for all
// files together. Specimens stored before the stop stay in the tables.
bool read_group(int channel, int resume_channel, const ParameterFile& par, bool logs, const Selection& sel, int group,
                std::int32_t miss, const std::array<float, kMaxVariates>& USRVAL, SpecimenTables& tables) {
  recordio::Routine here("INPUT");
  std::string idin;
  std::array<float, kMaxVariates> raw{};
  while (read_specimen(channel, par, logs, idin, raw)) {
    if (tables.NTOT >= tables.limit) {
      write_termination(resume_channel, "NUMBER OF SPECIMENS EXCEEDS LIMIT OF THE PROGRAM.   COMPUTATION TERMINATED.");
      return false;
    }
    store_specimen(tables, sel, group, miss, USRVAL, idin, raw);
  }
  return true;
}

// ELIM, PCTEL, the titles and the file names are not touched here; the caller sets them.
void take_answers(CoreSetup& s, char ANSLOG, char ANSHOT, char ANSCOV, char ANSELM, const Selection& sel) {
  using recordio::dialogue::is_yes;
  s.logs = is_yes(ANSLOG);
  s.hotelling = is_yes(ANSHOT);
  s.print_cov = is_yes(ANSCOV);
  s.eliminate = is_yes(ANSELM);
  s.NSEL = sel.NSEL;
  s.SSYM = sel.SSYM;
}

// The caller must have checked that NTOT is below the limit.
void store_specimen(SpecimenTables& tables, const Selection& sel, int group, std::int32_t miss,
                    const std::array<float, kMaxVariates>& USRVAL, const std::string& IDIN,
                    const std::array<float, kMaxVariates>& RAW) {
  const int k = ++tables.NTOT;
  tables.IDENT[k - 1] = IDIN;
  std::int32_t& st = tables.ISTAT[k - 1];
  st = group;
  for (int i = 1; i <= sel.NSEL; ++i) {
    // IPOS holds positions in the record counted from 1, while RAW starts at 0.
    float v = RAW[sel.IPOS[i - 1] - 1];
    tables.mflag(k, i) = kBlankMark;
    if (v == 0.0f) {
      tables.mflag(k, i) = kMissingMark;
      // The "M" mark stays although a user value goes in, so the value is still known as missing.
      if (miss == 5) v = USRVAL[i - 1];
      // Only a core specimen changes status. One of group 3 keeps status 3 and shows its gaps
      // through the marks alone.
      if (st == kComplete) st = kHasMissing;
    }
    tables.x(k, i) = v;
  }
  // With MISS 1 a core specimen with a gap goes from 0 to 12 and ends at 11: out of the core, but
  // still in the tables.
  if (st == kHasMissing && miss == 1) st = kExcluded;
}

}  // namespace telmar
