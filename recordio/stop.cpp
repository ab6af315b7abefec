// Errors, the chain of active routines, the failure stop and checked arithmetic.
#include <cmath>
#include <cstdio>
#include <vector>

#include "recordio/recordio.hpp"

namespace recordio {
namespace {

// Keeps a stack of the routines now running, turns a failure into an Error that carries that stack
// as text, and ends a run with one message line and an exit status. Routine objects push and pop
// the stack, the Error constructor copies it, and run_program catches what its body throws. The
// destructor pops whatever entry is last, so Routine objects must end in the reverse order of
// their construction. The checked arithmetic tests its operands first and reports through fail.
struct Active {
  const char* name;
  std::source_location where;
};
std::vector<Active>& chain() {
  static std::vector<Active> c;
  return c;
}

std::string chain_text() {
  std::string out;
  const auto& c = chain();
  // Innermost routine first.
  for (auto it = c.rbegin(); it != c.rend(); ++it) {
    out += "  in ";
    out += it->name;
    out += " (";
    out += it->where.file_name();
    out += ':';
    out += std::to_string(it->where.line());
    out += ")\n";
  }
  return out;
}

std::string number_text(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

}  // namespace

// The chain must become text here: unwinding runs the Routine destructors, so a handler would find
// those entries gone.
Error::Error(std::string msg) : message(std::move(msg)), routines(chain_text()) {}

const char* Error::what() const noexcept { return full.empty() ? message.c_str() : full.c_str(); }

// Control bytes shown in a visible form (a NUL as \0, an escape as \x1b), so that a record
// format or a name read from a file can never cut or garble the failure-stop line.
std::string visible(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the test below 0x20;
    // unsigned, they are copied unchanged.
    auto u = static_cast<unsigned char>(c);
    if (u == 0) {
      out += "\\0";
    } else if (u < 0x20 || u == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Zero fields are left out: message "bad", file "a.dat", channel 5, record 3, column 0 gives "bad:
// file a.dat, channel 5, record 3".
std::string Error::describe() const {
  std::string s = message;
  if (!file.empty()) {
    if (file == "console") {
      // The console counts the lines of standard input, so the line is found in an answers file.
      s += ": console";
      if (record > 0) s += ", line " + std::to_string(record);
    } else {
      // A scratch file has no name of its own: it is named by what it is.
      bool unnamed = file == "internal text" || file == "scratch file";
      s += unnamed ? ": " + file : ": file " + file;
      if (channel != 0 && file != "internal text") s += ", channel " + std::to_string(channel);
      if (record > 0) s += ", record " + std::to_string(record);
    }
    if (column > 0) s += ", column " + std::to_string(column);
  } else if (column > 0) {
    s += " (column " + std::to_string(column) + ")";
  }
  return visible(s);
}

void fail(std::string message) {
  Error e(std::move(message));
  e.full = e.describe();
  throw e;
}

// Only the pointer is stored, so the name must outlive the Routine.
Routine::Routine(const char* name, std::source_location where) { chain().push_back(Active{name, where}); }
Routine::~Routine() { chain().pop_back(); }

int run_program(StopStyle style, const std::function<void()>& body) {
  int status = 0;
  auto stop = [&](const std::string& line, const std::string& routines) {
    // Output already printed goes out before the failure line.
    std::fflush(stdout);
    if (style == StopStyle::Report) {
      std::fprintf(stderr, "%s\n%s", line.c_str(), routines.c_str());
      status = 4;
    } else {
      std::fprintf(stderr, "%s\n", line.c_str());
      status = 1;
    }
    std::fflush(stderr);
  };
  try {
    body();
  } catch (const Error& e) {
    stop(e.describe(), e.routines);
  } catch (const std::exception& e) {
    // The body is already unwound here, so this lists only routines entered outside it.
    stop(std::string("internal failure: ") + e.what(), chain_text());
  } catch (...) {
    stop("internal failure", chain_text());
  }
  // Files are closed after a failure too, but a closing error is reported only if the body
  // succeeded, so the first failure keeps its line and status.
  try {
    io().close_all();
  } catch (const Error& e) {
    if (status == 0) stop(e.describe(), e.routines);
  }
  return status;
}

float sqrt_checked(float x) {
  if (x < 0) fail("square root of a negative number " + number_text(x));
  return std::sqrt(x);
}
double sqrt_checked(double x) {
  if (x < 0) fail("square root of a negative number " + number_text(x));
  return std::sqrt(x);
}
float log10_checked(float x) {
  // Written as a negation so that a NaN fails too.
  if (!(x > 0)) fail("logarithm of a number not greater than zero " + number_text(x));
  return std::log10(x);
}
double log10_checked(double x) {
  if (!(x > 0)) fail("logarithm of a number not greater than zero " + number_text(x));
  return std::log10(x);
}
float log_checked(float x) {
  if (!(x > 0)) fail("logarithm of a number not greater than zero " + number_text(x));
  return std::log(x);
}
double log_checked(double x) {
  if (!(x > 0)) fail("logarithm of a number not greater than zero " + number_text(x));
  return std::log(x);
}
namespace {
template <class T> void check_pow(T base, T exponent) {
  if (base == 0 && exponent <= 0) fail("zero to a power not greater than zero " + number_text(exponent));
  // A whole exponent passes: -8 to the power 3.0 is computed, -8 to the power 0.5 fails.
  if (base < 0 && std::trunc(exponent) != exponent)
    fail("negative number " + number_text(base) + " to a non-integral real power " + number_text(exponent));
}
}  // namespace
float pow_checked(float base, float exponent) {
  check_pow(base, exponent);
  return std::pow(base, exponent);
}
double pow_checked(double base, double exponent) {
  check_pow(base, exponent);
  return std::pow(base, exponent);
}

}  // namespace recordio
