// The run's date and time, taken once, and the command-line arguments.
#include <ctime>
#include <deque>

#include "recordio/recordio.hpp"

namespace recordio {

Stamp take_stamp() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char date[16], time[16];
  // The format ends in a blank, so the date is nine characters long.
  std::strftime(date, sizeof date, "%m/%d/%y ", &t);
  std::strftime(time, sizeof time, "%H:%M:%S", &t);
  return Stamp{date, time};
}

// The first call fixes the stamp; later calls return that same value, even past midnight.
const Stamp& run_stamp() {
  static const Stamp stamp = take_stamp();
  return stamp;
}

namespace {
std::deque<std::string>& arguments() {
  static std::deque<std::string> a;
  return a;
}
}  // namespace

// Replaces what was queued and leaves out argv[0], the program's own name.
void set_arguments(int argc, char** argv) {
  arguments().clear();
  for (int i = 1; i < argc; ++i) arguments().emplace_back(argv[i]);
}

// Hands out each argument once, in order; value is untouched when none is left.
bool next_argument(std::string& value) {
  if (arguments().empty()) return false;
  value = arguments().front();
  arguments().pop_front();
  return true;
}

}  // namespace recordio
