#include "peldor/dialogue_util.hpp"

#include <string>

#include "recordio/recordio.hpp"

namespace peldor {

char read_char() {
  std::string a(1, ' ');
  recordio::io().read(recordio::kConsole, "(A1)", a);
  return a[0];
}

char ask_yes_no(std::string_view question) {
  for (;;) {
    recordio::io().write(recordio::kConsole, question);
    const char c = read_char();
    if (c == 'Y' || c == 'y') return 'Y';
    if (c == 'N' || c == 'n') return 'N';
  }
}

}  // namespace peldor
