// The questions of the group-distance program: the three file names (and the opening of the
// files), the three counts and the two record formats.
#pragma once

#include "grpdist/build.hpp"
#include "grpdist/input.hpp"
#include "grpdist/tables.hpp"

namespace grpdist {

// Asks for the three files in the build's order and opens each as an existing or a new file,
// after its own question or after all three. A failed open is the failure stop naming the file
// and its channel.
void ask_files(const Build& b);

// The three counts, each an integer anywhere on its answer line.
Counts ask_counts();

// The record formats of the sample records and of the group records (A70 each).
RecordFormats ask_record_formats();

}  // namespace grpdist
