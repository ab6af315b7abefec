// The header of the similarity matrix file as the run reads it: records 1 to 3, the element
// count used unchecked by the file's writer clamped to what the symbol table holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "darnek/cards.hpp"
#include "darnek/run.hpp"
#include "recordio/recordio.hpp"

namespace darnek {
namespace {

namespace fs = std::filesystem;

TEST(MatrixHeader, ElementCountClampedAndRecordFourNextInLine) {
  struct Row {
    const char* record2;
    std::int32_t nelem;
  };
  const Row rows[] = {{" 4-3", 0}, {" 4 0", 0}, {" 7 2", 2}, {" 536", 36}, {" 440", 36}, {" 499", 36}};
  std::string symbols;
  for (int k = 0; k < 36; ++k) symbols += std::string(1, static_cast<char>('A' + k % 26)) + std::to_string(k % 10);
  const fs::path file = fs::temp_directory_path() / ("darnek_header_" + std::to_string(::getpid()));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.record2);
    {
      std::ofstream f(file);
      f << "SIMILARITY MATRIX FILE x\n" << r.record2 << "\n" << symbols << "\nTHE TITLE RECORD\n";
    }
    auto& io = recordio::io();
    ASSERT_TRUE(io.open_existing(kMatrixChannel, file.string()));
    InterpreterState s;
    read_matrix_header(s);
    EXPECT_TRUE(s.header_read);
    EXPECT_EQ(s.NELEM, r.nelem);
    for (int k = 0; k < r.nelem; ++k) EXPECT_EQ(s.ELSYM[static_cast<std::size_t>(k)], symbols.substr(2 * k, 2)) << k;
    // Record 3 was read as one record whatever the count: the title record comes next.
    std::string next(16, ' ');
    ASSERT_EQ(io.read(kMatrixChannel, "(A16)", next), recordio::ReadStatus::Ok);
    EXPECT_EQ(next, "THE TITLE RECORD");
    io.close(kMatrixChannel);
  }
  fs::remove(file);
}

TEST(MatrixHeader, EndOfFileIsTheFailureStop) {
  const fs::path file = fs::temp_directory_path() / ("darnek_header_end_" + std::to_string(::getpid()));
  {
    std::ofstream f(file);
    f << "SIMILARITY MATRIX FILE x\n 4 2\n";
  }
  auto& io = recordio::io();
  ASSERT_TRUE(io.open_existing(kMatrixChannel, file.string()));
  InterpreterState s;
  try {
    read_matrix_header(s);
    FAIL() << "no failure stop";
  } catch (const recordio::Error& e) {
    EXPECT_EQ(e.channel, kMatrixChannel);
    EXPECT_EQ(e.record, 3);
  }
  io.close(kMatrixChannel);
  fs::remove(file);
}

}  // namespace
}  // namespace darnek
