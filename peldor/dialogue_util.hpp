// Small console helpers shared by the dialogues.
#pragma once

#include <string_view>

namespace peldor {

// Writes the question and reads one character through (A1) until it is "Y", "y", "N" or "n";
// returns 'Y' or 'N'.
char ask_yes_no(std::string_view question);

// Reads one character through (A1).
char read_char();

}  // namespace peldor
