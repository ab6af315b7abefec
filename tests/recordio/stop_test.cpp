// The failure stop: exit status, the error line, the routine chain and the closed files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "recordio/recordio.hpp"

namespace fs = std::filesystem;

namespace {

void inner_routine() {
  recordio::Routine here("ATTEMP");
  float v = 0;
  recordio::read_text("  12X", "(F5.1)", v);
}

TEST(FailureStop, ReportStyleExitsWithFourAfterErrorLineAndChain) {
  fs::path file = fs::temp_directory_path() / ("recordio_stop_" + std::to_string(::getpid()));
  fs::remove(file);
  testing::internal::CaptureStderr();
  int status = recordio::run_program(recordio::StopStyle::Report, [&] {
    recordio::Routine main_routine("TELMAR");
    ASSERT_TRUE(recordio::io().create_new(3, file.string(), recordio::Carriage::Printer));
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
  EXPECT_EQ(err, "read past end of file\n");
  EXPECT_EQ(recordio::run_program(recordio::StopStyle::Plain, [] {}), 0);
}

TEST(FailureStop, DomainErrors) {
  EXPECT_THROW(recordio::sqrt_checked(-1.0f), recordio::Error);
  EXPECT_THROW(recordio::sqrt_checked(-1e-300), recordio::Error);
  EXPECT_EQ(recordio::sqrt_checked(4.0), 2.0);
  EXPECT_EQ(recordio::sqrt_checked(-0.0f), 0.0f);
  EXPECT_THROW(recordio::log10_checked(0.0f), recordio::Error);
  EXPECT_THROW(recordio::log10_checked(-2.0), recordio::Error);
  EXPECT_THROW(recordio::log_checked(0.0), recordio::Error);
  EXPECT_EQ(recordio::log10_checked(100.0f), 2.0f);
  EXPECT_THROW(recordio::pow_checked(0.0f, 0.0f), recordio::Error);
  EXPECT_THROW(recordio::pow_checked(0.0, -1.0), recordio::Error);
  EXPECT_THROW(recordio::pow_checked(-2.0, 0.5), recordio::Error);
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
  EXPECT_EQ(&s, &recordio::run_stamp());
}

TEST(Clock, NewReadingIsTakenAtEachCallInTheSameWidths) {
  const recordio::Stamp& start = recordio::run_stamp();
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
