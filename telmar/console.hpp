// The console conventions of the core-group programs: questions behind "$" and six blanks, text
// records behind six blanks, yes/no questions that are shown again until answered, file names
// asked again until the file opens, and the variate selection.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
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

// The MISS menu with the program's six choice records (record formats): "MISS = " is asked
// alone again while the answer is outside 1 to 5 (an empty answer reads 0).
std::int32_t ask_miss(std::span<const std::string_view> choices);
// The MISS 5 values, one per selected variate through E10.4, each replaced at once by its
// base-10 logarithm under logarithms (a value not above zero is the failure stop). `note` is
// the record format of the record behind the heading.
void ask_user_values(const Selection& sel, bool logs, std::string_view note, std::array<float, kMaxVariates>& USRVAL);

// What the opening questions of the core-group programs differ in.
struct OpeningTexts {
  std::string_view title_record;  // record format of the program's title line
  int parameter_channel;
  int resume_channel;
  bool reject_repeats;            // a variate symbol can be selected only once
  std::span<const std::string_view> miss_choices;
  std::string_view user_values_note;
};
// The answers of the opening questions.
struct Opening {
  char& ANSLOG;
  char& ANSHOT;
  std::string& PNAME;
  ParameterFile& par;
  CoreSetup& setup;  // takes CDATE, CTIME and RNAME
  Selection& sel;
  std::int32_t& MISS;
  std::array<float, kMaxVariates>& USRVAL;
};
// The clock reading for the page headers, the title block, the logarithm and Hotelling
// questions, the parameter file (read at once), the computation resume file, the variate
// selection, the MISS menu and the MISS 5 values.
void ask_opening(const OpeningTexts& texts, const Opening& answers);

// The variate selection against the parameter file's symbols. With `reject_repeats` a symbol
// already selected is refused ("HAS ALREADY BEEN ENTERED"); otherwise it is a new variate.
void select_variates(const ParameterFile& par, Selection& sel, bool reject_repeats);

}  // namespace telmar::console
