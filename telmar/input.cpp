// The parameter file and the specimen data records.
#include "recordio/recordio.hpp"
#include "telmar/coregroup.hpp"

namespace telmar {

bool read_specimen(int channel, const ParameterFile& p, bool logs, std::string& IDIN,
                   std::array<float, kMaxVariates>& RAW) {
  RAW.fill(0.0f);
  const std::span<float> values(RAW.data(), static_cast<std::size_t>(p.NVPAR));
  if (!datafiles::read_specimen(channel, p.LAYOUT, IDIN, values)) return false;
  if (logs) {
    for (float& v : values) {
      if (v == 0.0f) continue;  // missing stays missing
      v = recordio::log10_checked(v);  // a negative value, selected or not, is the failure stop
      // A logarithm of exactly 0 is stored as 1.0E-4 so that it does not read as missing.
      if (v == 0.0f) v = 1.0e-4f;
    }
  }
  return true;
}

void store_specimen(SpecimenTables& tables, const Selection& sel, int group, std::int32_t miss,
                    const std::array<float, kMaxVariates>& USRVAL, const std::string& IDIN,
                    const std::array<float, kMaxVariates>& RAW) {
  const int k = ++tables.NTOT;
  tables.IDENT[k - 1] = IDIN;
  std::int32_t& st = tables.ISTAT[k - 1];
  st = group;
  for (int i = 1; i <= sel.NSEL; ++i) {
    float v = RAW[sel.IPOS[i - 1] - 1];
    tables.mflag(k, i) = kBlankMark;
    if (v == 0.0f) {
      tables.mflag(k, i) = kMissingMark;
      if (miss == 5) v = USRVAL[i - 1];
      if (st == kComplete) st = kHasMissing;
    }
    tables.x(k, i) = v;
  }
  if (st == kHasMissing && miss == 1) st = kExcluded;
}

}  // namespace telmar
