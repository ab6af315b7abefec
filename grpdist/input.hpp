// Reading the group data file and the sample data file.
#pragma once

#include <string>

#include "grpdist/tables.hpp"

namespace grpdist {

// The two record formats typed at the console (A70 answers, trailing blanks kept).
struct RecordFormats {
  std::string FMTC;  // sample records: name (10 characters) then the concentrations
  std::string FMTG;  // group records: centre then spread of one element
};

// For each group: its name (A10), then one read through FMTG per element of centre and spread,
// each read beginning a new record. Exactly NG groups are read; what follows is ignored.
void read_groups(GroupTables& t, const Counts& c, const RecordFormats& f, int channel);

// For each sample one read through FMTC of its name and its NE concentrations.
void read_samples(GroupTables& t, const Counts& c, const RecordFormats& f, int channel);

}  // namespace grpdist
