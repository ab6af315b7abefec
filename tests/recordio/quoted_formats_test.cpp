// Every record format the programs use compiles, and runs without items up to its first data
// edit.
#include <gtest/gtest.h>

#include "quoted_formats.hpp"
#include "recordio/recordio.hpp"

namespace {

// Formats the programs build or hold that are told in words rather than quoted.
const char* const kOtherFormats[] = {
    "(/,' ',1P,A8,7(1X,A8,1X,E6.1E1,1X))",
    "(' ',1P,8X,7(1X,A8,1X,E6.1E1,1X))",
    "(I3,1P,8E9.3E1)",
    "(3X,8E9.3E1,5X)",
};

TEST(QuotedFormats, AllCompile) {
  for (const char* f : kQuotedFormats) {
    SCOPED_TRACE(f);
    EXPECT_NO_THROW(recordio::format(f));
    std::vector<std::string> recs(12, std::string(200, ' '));
    EXPECT_NO_THROW(recordio::write_texts(recs, f));
  }
  for (const char* f : kOtherFormats) {
    SCOPED_TRACE(f);
    EXPECT_NO_THROW(recordio::format(f));
  }
}

TEST(QuotedFormats, DoubledQuotesInsideText) {
  EXPECT_EQ(recordio::write_text(60, "('0PROBABILITIES DERIVED FROM HOTELLING''S T DISTRIBUTION')").substr(0, 40),
            "0PROBABILITIES DERIVED FROM HOTELLING'S ");
}

TEST(QuotedFormats, SortedMatrixEntries) {
  std::string id = "S1      ";
  std::string got = recordio::write_text(80, "(' ',1P,8X,7(1X,A8,1X,E6.1E1,1X))", id, -0.5f, id, 0.25f);
  // A negative similarity leaves no column for its sign in E6.1E1.
  EXPECT_EQ(got.substr(0, 43), std::string(10, ' ') + "S1       ******  S1       2.5E-1 ");
}

}  // namespace
