// RIDURUA's console dialogue.
#pragma once

#include <string>

#include "subdata/subdata.hpp"

namespace subdata {

// The four file names as typed (25 characters each). An empty answer stays blank here: it is
// taken from the command line, or asked for, when its file is opened.
struct FileNames {
  std::string master, labels, sub, dummy;
};

FileNames ask_file_names();

// The title, the four counts (checked against their tables) and the two record formats.
void ask_title_counts_formats(Tables& t);

}  // namespace subdata
