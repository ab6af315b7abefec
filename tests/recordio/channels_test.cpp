// Channels over files, scratch files and the console: the bytes that reach the file and what
// comes back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

#include "recordio/control.hpp"
#include "recordio/recordio.hpp"

namespace fs = std::filesystem;
using recordio::Carriage;
using recordio::ReadStatus;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ChannelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("recordio_ch_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string path(const char* name) { return (dir / name).string(); }
  fs::path dir;
  recordio::Channels ch;
};

TEST_F(ChannelsTest, FileWithoutCarriageControlKeepsEveryCharacter) {
  ASSERT_TRUE(ch.create_new(2, path("data.txt")));
  ch.write(2, "('0ABC',I3)", 5);
  ch.write(2, "(' ',A,5X)", "x");
  ch.close(2);
  EXPECT_EQ(slurp(dir / "data.txt"), "0ABC  5\n x\n");
}

TEST_F(ChannelsTest, ReportWithCarriageControl) {
  ASSERT_TRUE(ch.create_new(3, path("report.txt"), Carriage::Printer));
  ch.write(3, "('1PAGE ',I1)", 1);
  ch.write(3, "(' LINE')");
  ch.write(3, "('0AFTER BLANK')");
  ch.write(3, "('+OVER')");
  ch.write(3, "('3THREE')");
  ch.write(3, "('&SAME')");
  ch.write(3, "('$ASK')");
  ch.write(3, "('1NEXT')");
  ch.close(3);
  EXPECT_EQ(slurp(dir / "report.txt"),
            "\fPAGE 1\nLINE\n\nAFTER BLANK\rOVER\n\n\n\nTHREESAME\nASK\n\fNEXT\n");
}

TEST_F(ChannelsTest, FirstRecordMovesLess) {
  const std::pair<const char*, const char*> rows[] = {
      {"(' A')", "A\n"}, {"('0A')", "\nA\n"}, {"('1A')", "\fA\n"}, {"('+A')", "A\n"},
      {"('2A')", "\n\nA\n"}, {"('&A')", "A\n"}, {"('$A')", "A\n"}, {"()", "\n"},
  };
  int n = 0;
  for (const auto& [fmt, want] : rows) {
    SCOPED_TRACE(fmt);
    std::string name = "first" + std::to_string(n++);
    ASSERT_TRUE(ch.create_new(4, path(name.c_str()), Carriage::Printer));
    ch.write(4, fmt);
    ch.close(4);
    EXPECT_EQ(slurp(dir / name), want);
  }
}

TEST_F(ChannelsTest, ConsoleQuestionLeavesCursorBehindIt) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::fputs("yes\n42\n", in);
  std::rewind(in);
  ch.set_console_streams(in, out);
  ch.write(recordio::kConsole, "(/,'$     FIT = ')");
  char answer = ' ';
  ASSERT_EQ(ch.read(recordio::kConsole, "(A1)", answer), ReadStatus::Ok);
  EXPECT_EQ(answer, 'y');
  ch.write(recordio::kConsole, "(' DONE')");
  std::int32_t v = 0;
  ASSERT_EQ(ch.read(recordio::kConsole, "(I3)", v), ReadStatus::Ok);
  EXPECT_EQ(v, 42);
  // End of console input is the failure stop naming the console, never an endless re-ask.
  try {
    ch.read(recordio::kConsole, "(I3)", v);
    ADD_FAILURE() << "no error";
  } catch (const recordio::Error& e) {
    EXPECT_EQ(e.file, "console");
  }
  EXPECT_THROW(ch.try_read(recordio::kConsole, "(I3)", v), recordio::Error);
  ch.close_all();
  std::rewind(out);
  char buf[200] = {};
  std::size_t n = std::fread(buf, 1, sizeof buf, out);
  EXPECT_EQ(std::string(buf, n), "\n     FIT = \nDONE\n");
  std::fclose(in);
  std::fclose(out);
}

TEST_F(ChannelsTest, LimitedConsolePrintsOtherControlCharacters) {
  std::FILE* out = std::tmpfile();
  ch.set_console_streams(stdin, out);
  ch.set_console_dialect(recordio::ConsoleDialect::Limited);
  ch.write(recordio::kConsole, "(' A')");
  ch.write(recordio::kConsole, "('$B')");
  ch.write(recordio::kConsole, "('2C')");
  ch.write(recordio::kConsole, "('0D')");
  ch.close_all();
  std::rewind(out);
  char buf[200] = {};
  std::size_t n = std::fread(buf, 1, sizeof buf, out);
  EXPECT_EQ(std::string(buf, n), "A\n$B\n2C\n\nD\n");
  std::fclose(out);
}

TEST_F(ChannelsTest, CreateIsExclusiveAndOpenExistingNeedsTheFile) {
  { std::ofstream(dir / "old.txt") << "keep\n"; }
  EXPECT_FALSE(ch.create_new(2, path("old.txt")));
  EXPECT_FALSE(ch.is_open(2));
  EXPECT_EQ(slurp(dir / "old.txt"), "keep\n");
  EXPECT_FALSE(ch.open_existing(2, path("missing.txt")));
  EXPECT_TRUE(ch.open_existing(2, path("old.txt") + "   "));  // trailing blanks dropped
  std::string s(4, ' ');
  ASSERT_EQ(ch.read(2, "(A4)", s), ReadStatus::Ok);
  EXPECT_EQ(s, "keep");
  EXPECT_EQ(ch.read(2, "(A4)", s), ReadStatus::End);
  // A file being read cannot be opened for writing on another channel.
  EXPECT_FALSE(ch.open_or_create(3, path("old.txt")));
  EXPECT_TRUE(ch.open_or_create(3, path("new.txt")));
  EXPECT_TRUE(fs::exists(dir / "new.txt"));
  ch.close(9);  // closing a channel that is not open does nothing
}

TEST_F(ChannelsTest, EmptiedOpenCutsOnlyAFileNotInUse) {
  { std::ofstream(dir / "dummy.out") << "stale 1 2 3\n"; }
  { std::ofstream(dir / "master.dat") << "keep\n"; }
  ASSERT_TRUE(ch.open_emptied(2, path("dummy.out")));
  std::vector<double> v(1);
  EXPECT_EQ(ch.read_free_reals(2, v), ReadStatus::End);  // nothing of the earlier run comes back
  ch.close(2);
  EXPECT_EQ(slurp(dir / "dummy.out"), "");
  ASSERT_TRUE(ch.open_emptied(2, path("fresh.out")));  // a missing file is created empty
  ch.close(2);
  EXPECT_TRUE(fs::exists(dir / "fresh.out"));
  // The same name as a file read on another channel: refused, and that file keeps its contents.
  ASSERT_TRUE(ch.open_or_create(1, path("master.dat")));
  EXPECT_FALSE(ch.open_emptied(2, path("master.dat")));
  EXPECT_FALSE(ch.is_open(2));
  ch.close(1);
  EXPECT_EQ(slurp(dir / "master.dat"), "keep\n");
}

TEST_F(ChannelsTest, OpenOrCreateReadsAFileItMayNotWrite) {
  { std::ofstream(dir / "archive.dat") << "kept 1\n"; }
  fs::permissions(dir / "archive.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Permission bits do not bind the superuser: open as another user for the moment of the open.
  const bool root = ::geteuid() == 0;
  if (root && ::seteuid(65534) != 0) GTEST_SKIP() << "cannot take another user's identity";
  const bool opened = ch.open_or_create(4, path("archive.dat"));
  const bool emptied = ch.open_emptied(5, path("archive.dat"));
  if (root) {
    ASSERT_EQ(::seteuid(0), 0);
  }
  ASSERT_TRUE(opened);
  EXPECT_FALSE(emptied);  // a file that must be emptied is never opened read-only
  std::string s(6, ' ');
  ASSERT_EQ(ch.read(4, "(A6)", s), ReadStatus::Ok);
  EXPECT_EQ(s, "kept 1");
  // A write fails, at the latest when its record reaches the file: refused, not lost in silence.
  EXPECT_THROW(
      {
        ch.write(4, "('X')");
        ch.close(4);
      },
      recordio::Error);
  EXPECT_EQ(slurp(dir / "archive.dat"), "kept 1\n");
}

TEST_F(ChannelsTest, PastTheEndNamesFileChannelAndTheMissingRecord) {
  { std::ofstream(dir / "groups.dat") << "ONE\n"; }
  ASSERT_TRUE(recordio::io().open_existing(4, path("groups.dat")));
  std::string s(3, ' ');
  ASSERT_EQ(recordio::io().read(4, "(A3)", s), ReadStatus::Ok);
  ASSERT_EQ(recordio::io().read(4, "(A3)", s), ReadStatus::End);
  try {
    recordio::fail_past_end(4, "group data file");
    ADD_FAILURE() << "no error";
  } catch (const recordio::Error& e) {
    EXPECT_EQ(e.message, "read past the end of the group data file");
    EXPECT_EQ(e.file, path("groups.dat"));
    EXPECT_EQ(e.channel, 4);
    EXPECT_EQ(e.record, 2);
  }
  recordio::io().close(4);
}

TEST_F(ChannelsTest, WriteRewindReadBack) {
  ASSERT_TRUE(ch.create_new(7, path("fit.dat")));
  ch.write(7, "(A8,2F8.2)", "SPEC1   ", 1.5f, 2.25f);
  ch.write(7, "(A8,2F8.2)", "SPEC2   ", 3.0f, 4.0f);
  EXPECT_EQ(ch.record_number(7), 2);
  ch.rewind(7);
  std::string id(8, ' ');
  float a = 0, b = 0;
  ASSERT_EQ(ch.read(7, "(A8,2F8.2)", id, a, b), ReadStatus::Ok);
  EXPECT_EQ(id, "SPEC1   ");
  EXPECT_EQ(b, 2.25f);
  ASSERT_EQ(ch.read(7, "(A8,2F8.2)", id, a, b), ReadStatus::Ok);
  EXPECT_EQ(id, "SPEC2   ");
  EXPECT_EQ(ch.read(7, "(A8,2F8.2)", id, a, b), ReadStatus::End);
}

TEST_F(ChannelsTest, ScratchBinaryRecords) {
  ch.open_scratch(8);
  std::vector<std::byte> r1(12, std::byte{7}), r2(0), got;
  ch.write_binary(8, r1);
  ch.write_binary(8, r2);
  ch.rewind(8);
  ASSERT_EQ(ch.read_binary(8, got), ReadStatus::Ok);
  EXPECT_EQ(got, r1);
  ASSERT_EQ(ch.read_binary(8, got), ReadStatus::Ok);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(ch.read_binary(8, got), ReadStatus::End);
  ch.close(8);
}

TEST_F(ChannelsTest, ErrorNamesFileChannelRecordColumn) {
  { std::ofstream(dir / "bad.dat") << "   1.5\n   2.X\n"; }
  ASSERT_TRUE(ch.open_existing(5, path("bad.dat")));
  float v = 0;
  ASSERT_EQ(ch.read(5, "(F6.2)", v), ReadStatus::Ok);
  try {
    ch.read(5, "(F6.2)", v);
    ADD_FAILURE() << "no error";
  } catch (const recordio::Error& e) {
    EXPECT_EQ(e.channel, 5);
    EXPECT_EQ(e.record, 2);
    EXPECT_EQ(e.column, 6);
    EXPECT_NE(e.describe().find("bad.dat"), std::string::npos);
  }
}

TEST_F(ChannelsTest, FreeIntegerAnywhereOnTheLine) {
  { std::ofstream(dir / "answers") << "  count 12 more\n\n   \n-7\nnone\n"; }
  ASSERT_TRUE(ch.open_existing(1, path("answers")));
  std::int32_t v = 0;
  ASSERT_EQ(ch.read_free_integer(1, v), ReadStatus::Ok);
  EXPECT_EQ(v, 12);
  ASSERT_EQ(ch.read_free_integer(1, v), ReadStatus::Ok);
  EXPECT_EQ(v, -7);  // empty lines passed over
  EXPECT_THROW(ch.read_free_integer(1, v), recordio::Error);
  EXPECT_EQ(ch.read_free_integer(1, v), ReadStatus::End);
}

TEST_F(ChannelsTest, FreeRealsRunOverLinesAndSkipTheRest) {
  { std::ofstream(dir / "dummy") << " 1.5, 2 3E2\n -4 99 98\n7\n 1.x\n"; }
  ASSERT_TRUE(ch.open_existing(2, path("dummy")));
  std::vector<double> v(4);
  ASSERT_EQ(ch.read_free_reals(2, v), ReadStatus::Ok);
  EXPECT_EQ(v, (std::vector<double>{1.5, 2.0, 300.0, -4.0}));
  std::vector<double> w(1);
  ASSERT_EQ(ch.read_free_reals(2, w), ReadStatus::Ok);  // the rest of the last line was skipped
  EXPECT_EQ(w[0], 7.0);
  EXPECT_THROW(ch.read_free_reals(2, w), recordio::Error);
  EXPECT_EQ(ch.read_free_reals(2, w), ReadStatus::End);
}

// A file is read in blocks: records that cross a block boundary, a record longer than a block,
// empty records and a last record without its line end come back whole, and each ends where
// its line ends (the next character of a longer target is the blank padding).
TEST_F(ChannelsTest, RecordsAcrossReadBlocksComeBackWhole) {
  const std::vector<std::size_t> lengths = {80, 0, 65400, 200, 65536, 1, 0, 150000, 65535, 3, 7};
  auto line = [](std::size_t i, std::size_t len) {
    std::string s(len, ' ');
    for (std::size_t k = 0; k < len; ++k) s[k] = static_cast<char>('a' + (i * 7 + k) % 26);
    return s;
  };
  {
    std::ofstream out(dir / "long.dat", std::ios::binary);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      out << line(i, lengths[i]);
      if (i + 1 < lengths.size()) out << '\n';  // the last record has no line end
    }
  }
  ASSERT_TRUE(ch.open_existing(4, path("long.dat")));
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i + 1) + " of length " + std::to_string(lengths[i]));
    std::string got(lengths[i] + 1, '?');
    ASSERT_EQ(ch.read(4, "(A)", got), ReadStatus::Ok);
    EXPECT_EQ(got, line(i, lengths[i]) + " ");
    EXPECT_EQ(ch.record_number(4), static_cast<long>(i) + 1);
  }
  std::string rest(1, ' ');
  EXPECT_EQ(ch.read(4, "(A)", rest), ReadStatus::End);
  // Two records to a statement: the first (handed out where it lies in its block) is read
  // before the second, which may start a new block, is loaded.
  ch.rewind(4);
  for (std::size_t i = 0; i + 1 < lengths.size(); i += 2) {
    SCOPED_TRACE("records " + std::to_string(i + 1) + " and " + std::to_string(i + 2));
    std::string first(lengths[i], '?'), second(lengths[i + 1], '?');
    ASSERT_EQ(ch.read(4, "(A/A)", first, second), ReadStatus::Ok);
    EXPECT_EQ(first, line(i, lengths[i]));
    EXPECT_EQ(second, line(i + 1, lengths[i + 1]));
  }
}

// What was read ahead is not lost to the file's position: a write after some records are read
// ends the file after the last record read, and a rewind starts again at the first record.
TEST_F(ChannelsTest, ReadAheadKeepsTheFilePosition) {
  { std::ofstream(dir / "three.dat") << "ONE\nTWO\nTHREE\n"; }
  ASSERT_TRUE(ch.open_or_create(6, path("three.dat")));
  std::string w(5, ' ');
  ASSERT_EQ(ch.read(6, "(A5)", w), ReadStatus::Ok);
  ASSERT_EQ(ch.read(6, "(A5)", w), ReadStatus::Ok);
  EXPECT_EQ(w, "TWO  ");
  ch.rewind(6);
  ASSERT_EQ(ch.read(6, "(A5)", w), ReadStatus::Ok);
  EXPECT_EQ(w, "ONE  ");
  ch.write(6, "(A)", "NEW");
  ch.close(6);
  EXPECT_EQ(slurp(dir / "three.dat"), "ONE\nNEW\n");
}

// A file without line ends (or a record beyond the limit) stops with a message naming the
// file and the record, however the record falls across the blocks read.
TEST_F(ChannelsTest, RecordBeyondTheLimitIsAnError) {
  const std::size_t limit = recordio::detail::OutCursor::kMaxRecord;
  {
    std::ofstream out(dir / "huge.dat", std::ios::binary);
    out << "FIRST\n" << std::string(limit, 'x') << '\n' << std::string(limit + 1, 'y') << '\n';
  }
  ASSERT_TRUE(ch.open_existing(3, path("huge.dat")));
  std::string w(5, ' ');
  ASSERT_EQ(ch.read(3, "(A5)", w), ReadStatus::Ok);
  ASSERT_EQ(ch.read(3, "(A5)", w), ReadStatus::Ok);  // a record of exactly the limit is read
  EXPECT_EQ(w, "xxxxx");
  try {
    ch.read(3, "(A5)", w);
    ADD_FAILURE() << "no error";
  } catch (const recordio::Error& e) {
    EXPECT_EQ(e.record, 3);
    EXPECT_NE(e.describe().find("huge.dat"), std::string::npos);
    EXPECT_NE(e.message.find("longer than"), std::string::npos);
    EXPECT_EQ(e.channel, 3);
  }
}

// /dev/full fails every write and every flush with "no space left": what a run has written
// sits in the channel's buffer until it is pushed out, and wherever that happens the loss must
// be an error naming the file and channel, never a silent success.
TEST_F(ChannelsTest, OutputThatCannotBeWrittenIsAnErrorWhereverItIsPushedOut) {
  struct Row {
    const char* how;
    Carriage cc;
    std::function<void(recordio::Channels&)> push;
    bool closed;  // the channel is closed afterwards all the same
  };
  const Row rows[] = {
      {"close", Carriage::None, [](recordio::Channels& c) { c.close(3); }, true},
      {"close with carriage control", Carriage::Printer, [](recordio::Channels& c) { c.close(3); }, true},
      {"rewind before reading back", Carriage::None, [](recordio::Channels& c) { c.rewind(3); }, false},
      {"first read after writing", Carriage::None,
       [](recordio::Channels& c) {
         std::string s(4, ' ');
         c.read(3, "(A4)", s);
       },
       false},
      {"close of every file", Carriage::Printer, [](recordio::Channels& c) { c.close_files(); }, true},
      {"close at the end of the run", Carriage::None, [](recordio::Channels& c) { c.close_all(); }, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.how);
    recordio::Channels c;
    ASSERT_TRUE(c.open_or_create(3, "/dev/full", r.cc));
    c.write(3, "(' SPEC1   ',F8.2)", 1.5f);  // fits the buffer: nothing reaches the device yet
    try {
      r.push(c);
      ADD_FAILURE() << "output lost without an error";
    } catch (const recordio::Error& e) {
      EXPECT_EQ(e.file, "/dev/full");
      EXPECT_EQ(e.channel, 3);
      EXPECT_NE(e.describe().find("file /dev/full, channel 3"), std::string::npos) << e.describe();
      EXPECT_NE(e.describe().find("No space left"), std::string::npos) << e.describe();
    }
    EXPECT_EQ(c.is_open(3), !r.closed);
    if (!r.closed) {
      EXPECT_THROW(c.close(3), recordio::Error);  // still unwritten, still reported
    }
    EXPECT_FALSE(c.is_open(3));
  }
}

// A device or a pipe is read a character at a time, not in blocks: the limit holds there too.
// A device without line ends (/dev/zero given as a data file), or a console line beyond the
// limit, stops with a message naming the file, channel and record instead of exhausting memory.
TEST_F(ChannelsTest, RecordBeyondTheLimitIsAnErrorAlsoReadCharacterByCharacter) {
  std::string s(8, ' ');
  ASSERT_TRUE(ch.open_existing(1, "/dev/zero"));
  try {
    ch.read(1, "(A8)", s);
    ADD_FAILURE() << "no error";
  } catch (const recordio::Error& e) {
    EXPECT_EQ(e.describe(), "record longer than 1000000 characters: file /dev/zero, channel 1, record 1");
  }
  std::FILE* in = std::tmpfile();
  std::fputs("SHORT\n", in);
  for (int i = 0; i < 1000001; ++i) std::fputc('9', in);
  std::rewind(in);
  ch.set_console_streams(in, stdout);
  ASSERT_EQ(ch.read(recordio::kConsole, "(A8)", s), ReadStatus::Ok);
  try {
    ch.read(recordio::kConsole, "(A8)", s);
    ADD_FAILURE() << "no error";
  } catch (const recordio::Error& e) {
    EXPECT_EQ(e.describe(), "record longer than 1000000 characters: console, line 2");
  }
  ch.set_console_streams(stdin, stdout);
  std::fclose(in);
}

// Answers typed or kept in a file: a carriage return before the line end (a file written on
// another system) is dropped once, and an error names the line of standard input, counting
// answers only, not the questions written in between.
TEST_F(ChannelsTest, ConsoleLinesDropOneCarriageReturnAndAreNumberedAsRead) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::fputs("report.txt\r\n\r\nY\r\r\nX2\n", in);
  std::rewind(in);
  ch.set_console_streams(in, out);
  std::string name(30, '?');
  char yes = '?';
  std::string two(2, '?');
  ch.write(recordio::kConsole, "(' FIRST QUESTION',/,'$NAME = ')");
  ASSERT_EQ(ch.read(recordio::kConsole, "(A30)", name), ReadStatus::Ok);
  EXPECT_EQ(name, "report.txt" + std::string(20, ' '));
  ASSERT_EQ(ch.read(recordio::kConsole, "(A1)", yes), ReadStatus::Ok);
  EXPECT_EQ(yes, ' ');
  ASSERT_EQ(ch.read(recordio::kConsole, "(A2)", two), ReadStatus::Ok);
  EXPECT_EQ(two, "Y\r");  // only one carriage return is dropped
  ch.write(recordio::kConsole, "(' A'/' B'/'$C = ')");
  std::int32_t v = 0;
  try {
    ch.read(recordio::kConsole, "(I2)", v);
    ADD_FAILURE() << "no error";
  } catch (const recordio::Error& e) {
    EXPECT_EQ(e.describe(), "malformed integer: console, line 4, column 1");
  }
  try {
    ch.read(recordio::kConsole, "(I2)", v);
    ADD_FAILURE() << "no error";
  } catch (const recordio::Error& e) {
    EXPECT_EQ(e.describe(), "end of console input while a question waits for its answer: console, line 5");
  }
  ch.close_all();
  std::fclose(in);
  std::fclose(out);
}

}  // namespace
