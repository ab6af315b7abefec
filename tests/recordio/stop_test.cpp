// The failure stop: exit status, the error line, the routine chain and the closed files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "recordio/recordio.hpp"

namespace fs = std::filesystem;

namespace {

// The second level of the routine chain. In "  12X" the field F5.1 covers all five columns and the
// X stands in column 5, which is the column the error line has to name.
void inner_routine() {
  recordio::Routine here("ATTEMP");
  float v = 0;
  recordio::read_text("  12X", "(F5.1)", v);
}

TEST(FailureStop, ReportStyleExitsWithFourAfterErrorLineAndChain) {
  // The process id keeps test processes running at the same time off each other's file; a leftover
  // is removed so that create_new finds no file at this path.
  fs::path file = fs::temp_directory_path() / ("recordio_stop_" + std::to_string(::getpid()));
  fs::remove(file);
  testing::internal::CaptureStderr();
  // run_program hands the status back instead of ending the process, so the checks can follow. An
  // ASSERT inside the body leaves only the lambda; the status check then catches the early return.
  int status = recordio::run_program(recordio::StopStyle::Report, [&] {
    recordio::Routine main_routine("TELMAR");
    ASSERT_TRUE(recordio::io().create_new(3, file.string(), recordio::Carriage::Printer));
    // The leading blank is the carriage control character of a Printer channel: it is used up and
    // does not reach the file, which holds "PARTIAL" alone.
    recordio::io().write(3, "(' PARTIAL')");
    inner_routine();
  });
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 4);
  std::string first = err.substr(0, err.find('\n'));
  EXPECT_NE(first.find("malformed"), std::string::npos) << first;
  EXPECT_NE(first.find("column 5"), std::string::npos) << first;
  EXPECT_EQ(first.find("stop_test.cpp"), std::string::npos) << "no source positions on the first line";
  // The chain, innermost first, with source positions.
  std::size_t a = err.find("ATTEMP"), t = err.find("TELMAR");
  ASSERT_NE(a, std::string::npos) << err;
  // Both names must be found before their order is compared: npos is the largest size_t, so a
  // missing TELMAR would satisfy a < t.
  ASSERT_NE(t, std::string::npos) << err;
  EXPECT_LT(a, t);
  EXPECT_NE(err.find("stop_test.cpp:"), std::string::npos);
  // All files closed: the report ends with its final line end.
  EXPECT_FALSE(recordio::io().is_open(3));
  std::ifstream in(file, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "PARTIAL\n");
  fs::remove(file);
}

TEST(FailureStop, PlainStyleExitsWithOne) {
  testing::internal::CaptureStderr();
  int status = recordio::run_program(recordio::StopStyle::Plain, [] { recordio::fail("read past end of file"); });
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  // The whole output is compared, so the plain style may add neither a routine chain nor a source
  // position.
  EXPECT_EQ(err, "read past end of file\n");
  EXPECT_EQ(recordio::run_program(recordio::StopStyle::Plain, [] {}), 0);
}

// A file whose last buffer cannot be written when the run closes its files: the run is not a
// success, whichever style of stop the program has.
TEST(FailureStop, OutputLostWhenTheRunClosesItsFilesIsTheFailureStop) {
  const std::pair<recordio::StopStyle, int> styles[] = {{recordio::StopStyle::Report, 4}, {recordio::StopStyle::Plain, 1}};
  for (const auto& [style, want] : styles) {
    SCOPED_TRACE(want);
    testing::internal::CaptureStderr();
    int status = recordio::run_program(style, [] {
      // On Linux /dev/full opens normally but refuses written data with "no space left". The short
      // line waits in the buffer, so the error comes up only at the close, after the body has
      // returned.
      ASSERT_TRUE(recordio::io().open_or_create(3, "/dev/full", recordio::Carriage::Printer));
      recordio::io().write(3, "('1COMPUTATION RESUME')");
    });
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, want);
    EXPECT_NE(err.find("file /dev/full, channel 3"), std::string::npos) << err;
    // The channel must be free again even though its close failed; the second style opens channel
    // 3 anew.
    EXPECT_FALSE(recordio::io().is_open(3));
  }
}

// A record format read from a file may hold any byte: the error line shows control bytes in a
// visible form, so the reason, the column and everything after a NUL stay on the line.
TEST(FailureStop, ControlBytesInTheErrorLineAreShownVisibly) {
  fs::path file = fs::temp_directory_path() / ("recordio_nul_" + std::to_string(::getpid()));
  fs::remove(file);
  {
    std::ofstream out(file, std::ios::binary);
    // The length 12 is given because a plain C string would end at the NUL, after "(A8,". The NUL
    // is the fifth byte, hence "column 5" below.
    out << "TITLE\n" << std::string("(A8,\0F8.2,\x1b)", 12) << "\n";
  }
  testing::internal::CaptureStderr();
  int status = recordio::run_program(recordio::StopStyle::Report, [&] {
    ASSERT_TRUE(recordio::io().open_existing(2, file.string()));
    std::string layout(80, ' ');
    // The "/" passes over the TITLE record, so A80 takes the format from the second one.
    recordio::io().read(2, "(/,A80)", layout);
    recordio::format(layout);
  });
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 4);
  std::string first = err.substr(0, err.find('\n'));
  EXPECT_EQ(first.find('\0'), std::string::npos);
  EXPECT_NE(first.find("(A8,\\0F8.2,\\x1b)"), std::string::npos) << first;
  EXPECT_NE(first.find("column 5"), std::string::npos) << first;
  // NUL has the short form \0, other control bytes and 0x7f become \x and two hex digits, and the
  // bytes of a UTF-8 letter (c3 a9) pass unchanged.
  EXPECT_EQ(recordio::visible(std::string("a\0b\tc\x7f\xc3\xa9", 8)), "a\\0b\\x09c\\x7f\xc3\xa9");
  fs::remove(file);
}

TEST(FailureStop, DomainErrors) {
  EXPECT_THROW(recordio::sqrt_checked(-1.0f), recordio::Error);
  // As a float this value would round to -0 and be accepted, so a double has to be checked at its
  // own width.
  EXPECT_THROW(recordio::sqrt_checked(-1e-300), recordio::Error);
  EXPECT_EQ(recordio::sqrt_checked(4.0), 2.0);
  // Negative zero is not below zero. EXPECT_EQ treats -0 and 0 as equal, so the sign of the result
  // is left open.
  EXPECT_EQ(recordio::sqrt_checked(-0.0f), 0.0f);
  EXPECT_THROW(recordio::log10_checked(0.0f), recordio::Error);
  EXPECT_THROW(recordio::log10_checked(-2.0), recordio::Error);
  EXPECT_THROW(recordio::log_checked(0.0), recordio::Error);
  EXPECT_EQ(recordio::log10_checked(100.0f), 2.0f);
  // Zero to the power zero is an error here, whereas std::pow returns 1.
  EXPECT_THROW(recordio::pow_checked(0.0f, 0.0f), recordio::Error);
  EXPECT_THROW(recordio::pow_checked(0.0, -1.0), recordio::Error);
  EXPECT_THROW(recordio::pow_checked(-2.0, 0.5), recordio::Error);
  // A negative base is accepted with a whole exponent; 0.5 above has no real result.
  EXPECT_EQ(recordio::pow_checked(-2.0, 3.0), -8.0);
  EXPECT_EQ(recordio::pow_checked(0.0f, 2.0f), 0.0f);
}

TEST(Clock, StampIsTakenOnceInItsWidths) {
  const recordio::Stamp& s = recordio::run_stamp();
  EXPECT_EQ(s.date.size(), 9u);
  EXPECT_EQ(s.date[2], '/');
  EXPECT_EQ(s.date[5], '/');
  EXPECT_EQ(s.date[8], ' ');
  EXPECT_EQ(s.time.size(), 8u);
  EXPECT_EQ(s.time[2], ':');
  // The same address shows that later calls return the one stored stamp.
  EXPECT_EQ(&s, &recordio::run_stamp());
}

TEST(Clock, NewReadingIsTakenAtEachCallInTheSameWidths) {
  const recordio::Stamp& start = recordio::run_stamp();
  // The time text counts whole seconds, so a wait of more than one second is sure to change it.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  const recordio::Stamp later = recordio::take_stamp();
  EXPECT_EQ(later.date.size(), 9u);
  EXPECT_EQ(later.date[8], ' ');
  ASSERT_EQ(later.time.size(), 8u);
  EXPECT_EQ(later.time[5], ':');
  // A second later the clock reads another time; the run's stamp stays as it was taken.
  EXPECT_NE(later.time, start.time);
  EXPECT_EQ(&start, &recordio::run_stamp());
}

// The program name in argv[0] is skipped, and false reports that the arguments are used up.
TEST(Arguments, PoppedInOrder) {
  char a0[] = "prog", a1[] = "one", a2[] = "two";
  char* argv[] = {a0, a1, a2};
  recordio::set_arguments(3, argv);
  std::string v;
  ASSERT_TRUE(recordio::next_argument(v));
  EXPECT_EQ(v, "one");
  ASSERT_TRUE(recordio::next_argument(v));
  EXPECT_EQ(v, "two");
  EXPECT_FALSE(recordio::next_argument(v));
}

}  // namespace
