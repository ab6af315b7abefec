// ELIMIN as the programs call it: the estimates of a solvable system, and the failure page on
// the owning program's resume channel with every estimate 10.0.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "numerics/numerics.hpp"
#include "recordio/recordio.hpp"

namespace {

using numerics::MISCOM;

// The failure page as a record: carriage control "1" (new page), ten blanks, the message.
const std::string kPage =
    "1          MISSING DATA COULD NOT BE REPLACED WITH LEAST VIZIREV CALCULATED VALUES";

// A resume file on the program's channel, opened without carriage control so that the file
// shows each record as written; read back after closing.
class ResumeFile : public testing::Test {
 protected:
  void open(int channel) {
    channel_ = channel;
    path_ = std::filesystem::temp_directory_path() /
            ("elimin-" + std::to_string(::getpid()) + "-" + std::to_string(channel) + ".txt");
    std::filesystem::remove(path_);
    ASSERT_TRUE(recordio::io().create_new(channel, path_.string(), recordio::Carriage::None));
  }
  std::string contents() {
    recordio::io().close(channel_);
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void remove() {
    recordio::io().close(channel_);
    std::filesystem::remove(path_);
  }
  void TearDown() override { remove(); }
  int channel_ = 0;
  std::filesystem::path path_;
};

MISCOM singular(int channel) {
  MISCOM mis(channel);
  const float rows[3][3] = {{1, 2, 3}, {1, 2, 3}, {0, 1, 5}};  // two equal rows
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) mis.mat(i, j) = rows[i - 1][j - 1];
    mis.MISRHS[i - 1] = static_cast<float>(i);
  }
  for (float& e : mis.MISEST) e = -777.0f;
  return mis;
}

// A singular system writes the page once on the program's own channel (TELMAR 3, MORVANEL 4)
// and sets every estimate of the system to 10.0; the estimates beyond N stay.
TEST_F(ResumeFile, SingularSystemWritesThePageOnceAndEstimatesTen) {
  for (int channel : {3, 4}) {
    SCOPED_TRACE(channel);
    open(channel);
    MISCOM mis = singular(channel);
    numerics::ELIMIN(mis, 3);
    EXPECT_EQ(contents(), kPage + "\n");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(mis.MISEST[i], 10.0f) << "unknown " << i + 1;
    EXPECT_EQ(mis.MISEST[3], -777.0f);
    remove();
  }
}

// More unknowns than the area holds: the same page, every estimate of the area 10.0, and the
// matrix and right-hand side untouched.
TEST_F(ResumeFile, MoreThanTenUnknownsTakeTheFailurePath) {
  open(3);
  MISCOM mis = singular(3);
  mis.mat(10, 10) = 4.0f;
  const MISCOM before = mis;
  numerics::ELIMIN(mis, 12);
  EXPECT_EQ(contents(), kPage + "\n");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(mis.MISEST[i], 10.0f) << "unknown " << i + 1;
  EXPECT_EQ(std::memcmp(mis.MISMAT, before.MISMAT, sizeof mis.MISMAT), 0);
  EXPECT_EQ(std::memcmp(mis.MISRHS, before.MISRHS, sizeof mis.MISRHS), 0);
}

// A solvable system writes nothing and returns the estimates (worked by hand, exact:
// [[4,1],[1,2]] x = -(-6, -5) gives x = (1, 2), every step exact in 32 bits).
TEST_F(ResumeFile, SolvableSystemWritesNothing) {
  open(4);
  MISCOM mis(4);
  mis.mat(1, 1) = 4;
  mis.mat(1, 2) = 1;
  mis.mat(2, 1) = 1;
  mis.mat(2, 2) = 2;
  mis.MISRHS[0] = -6;
  mis.MISRHS[1] = -5;
  numerics::ELIMIN(mis, 2);
  EXPECT_EQ(contents(), "");
  EXPECT_EQ(mis.MISEST[0], 1.0f);
  EXPECT_EQ(mis.MISEST[1], 2.0f);
}

// The page goes through the channel like any report record: without an open resume file it
// is the failure stop (recordio::Error), not a silent loss.
TEST(ElimPage, ClosedChannelIsTheFailureStop) {
  recordio::io().close(3);
  MISCOM mis = singular(3);
  EXPECT_THROW(numerics::ELIMIN(mis, 3), recordio::Error);
}

}  // namespace
