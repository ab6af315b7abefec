// The console conventions of the core-group programs: questions behind "$" and six blanks, text
// records behind six blanks, yes/no questions that are shown again until answered, file names
// asked again until the file opens, and the variate selection.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "recordio/dialogue.hpp"
#include "recordio/recordio.hpp"
#include "telmar/coregroup.hpp"

namespace telmar::console {

using recordio::dialogue::empty;
using recordio::dialogue::is_yes;
using recordio::dialogue::line;
using recordio::dialogue::question;
using recordio::dialogue::read_text;

// A yes/no question ("Y", "y", "N", "n", kept as typed); any other answer shows `before` and the
// question again.
char ask_yes_no(std::string_view text, const std::function<void()>& before = {});

// Asks for a file name (30 characters) until `open` succeeds; `empty_first` shows an empty
// record before each asking.
std::string ask_file(std::string_view text, bool empty_first, const std::function<bool(const std::string&)>& open);
bool open_input(int channel, const std::string& name);
bool open_output(int channel, const std::string& name, recordio::Carriage cc);

// The variate selection against the parameter file's symbols. With `reject_repeats` a symbol
// already selected is refused ("HAS ALREADY BEEN ENTERED"); otherwise it is a new variate.
void select_variates(const ParameterFile& par, Selection& sel, bool reject_repeats);

}  // namespace telmar::console
