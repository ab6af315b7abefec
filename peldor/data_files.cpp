#include "peldor/data_files.hpp"

#include "recordio/recordio.hpp"

namespace peldor {

void read_parameter_file(int channel, ParameterFile& par) {
  recordio::Routine here("PARIN");
  datafiles::read_parameter_file(channel, datafiles::ComponentFields::All, par);
  // The tables hold codes -4..5 only; a code outside is taken as the nearest end.
  for (int j = 0; j < par.NVPAR; ++j) par.MAG[j] = clamp_code(par.MAG[j]);
}

void SpecimenFile::each(const std::function<void(const Specimen&)>& visit) {
  if (complete_) {
    for (const Specimen& s : kept_) visit(s);
    return;
  }
  recordio::io().rewind(channel_);
  kept_.clear();
  Specimen s;
  while (read_specimen(channel_, par_, s)) {
    if (!too_many_) {
      if (kept_.size() < max_kept_) kept_.push_back(s);
      else too_many_ = true, kept_ = {};
    }
    visit(s);
  }
  complete_ = !too_many_;
}

}  // namespace peldor
