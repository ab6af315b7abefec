// PELDOR's questions are whole record formats written to the console.
#pragma once

#include <string_view>

#include "recordio/dialogue.hpp"

namespace peldor {

// Writes the question (a record format) and reads one character through (A1) until it is "Y",
// "y", "N" or "n"; returns 'Y' or 'N'.
char ask_yes_no(std::string_view question);

using recordio::dialogue::read_char;

}  // namespace peldor
