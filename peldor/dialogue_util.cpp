/*
 * Puts a record format to the console as a yes/no question, accepting either letter case.
 */
#include "peldor/dialogue_util.hpp"

#include "recordio/recordio.hpp"

namespace peldor {

char ask_yes_no(std::string_view question) {
  return recordio::dialogue::ask_yes_no([&] { recordio::io().write(recordio::kConsole, question); },
                                        recordio::dialogue::Answer::Folded);
}

}  // namespace peldor
