// Whole program runs inside a test process: the console is an answers file and a console file
// in a folder of the run's own, and the error output of the failure stop is kept out of the
// test's output. For the seeded random runs of the programs.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "recordio/recordio.hpp"

namespace suite_tests {

// While it lives, the error output goes nowhere (the failure stop writes its report there).
class QuietErrorOutput {
 public:
  QuietErrorOutput() {
    std::fflush(stderr);
    saved_ = ::dup(2);
    sink_ = std::fopen("/dev/null", "w");
    if (sink_ != nullptr) ::dup2(::fileno(sink_), 2);
  }
  ~QuietErrorOutput() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, 2);
      ::close(saved_);
    }
    if (sink_ != nullptr) std::fclose(sink_);
  }
  QuietErrorOutput(const QuietErrorOutput&) = delete;
  QuietErrorOutput& operator=(const QuietErrorOutput&) = delete;

 private:
  int saved_ = -1;
  std::FILE* sink_ = nullptr;
};

// Runs `body` as the program in `dir`, with dir/answers.txt as the keyboard and dir/console.txt
// as the screen, inside the failure-stop scope; returns the exit status. The working directory
// and the console are restored afterwards.
inline int run_in_folder(const std::filesystem::path& dir, recordio::StopStyle style, const std::function<void()>& body) {
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  std::FILE* in = std::fopen("answers.txt", "r");
  std::FILE* out = std::fopen("console.txt", "w");
  recordio::io().set_console_streams(in, out);
  const int status = recordio::run_program(style, body);
  recordio::io().set_console_streams(stdin, stdout);
  std::fclose(in);
  std::fclose(out);
  std::filesystem::current_path(home);
  return status;
}

}  // namespace suite_tests
