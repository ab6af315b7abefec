// The console dialogue helpers, driven through the console as a user answers them.
#include "recordio/dialogue.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "recordio/recordio.hpp"

namespace {

namespace dialogue = recordio::dialogue;

// Runs `body` with `answers` on the console's input and returns what the console showed.
std::string converse(const std::string& answers, const std::function<void()>& body,
                     recordio::ConsoleDialect dialect = recordio::ConsoleDialect::Full) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  // The answers are written first and the stream rewound, since a C stream needs repositioning
  // between writing and reading, and the console must start at the first answer.
  std::fputs(answers.c_str(), in);
  std::rewind(in);
  auto& io = recordio::io();
  // The io object is shared by every test here, so whatever is set on it must be put back on both
  // ways out of this function.
  io.set_console_streams(in, out);
  io.set_console_dialect(dialect);
  try {
    body();
  } catch (...) {
    // Channels are closed while the temporary streams are still attached. The console then returns
    // to stdin and stdout before the files are closed, so it never holds a closed stream.
    io.close_all();
    io.set_console_streams(stdin, stdout);
    io.set_console_dialect(recordio::ConsoleDialect::Full);
    std::fclose(in);
    std::fclose(out);
    // The same exception goes on to the test, which can then check its fields; the text shown so
    // far is dropped.
    throw;
  }
  io.close_all();
  io.set_console_streams(stdin, stdout);
  io.set_console_dialect(recordio::ConsoleDialect::Full);
  std::rewind(out);
  std::string shown;
  // The character is held in an int so that EOF stays distinct from every byte value.
  for (int c; (c = std::fgetc(out)) != EOF;) shown.push_back(static_cast<char>(c));
  std::fclose(in);
  std::fclose(out);
  return shown;
}

TEST(Dialogue, YesNoAsksAgainUntilAnsweredAndKeepsOrFoldsTheAnswer) {
  struct Row {
    const char* answers;
    dialogue::Answer mode;
    char want;
    int askings;
  };
  const Row rows[] = {
      {"y\n", dialogue::Answer::AsTyped, 'y', 1},
      {"y\n", dialogue::Answer::Folded, 'Y', 1},
      {"x\n\nn\n", dialogue::Answer::Folded, 'N', 3},  // other letters and empty lines ask again
      {"N\n", dialogue::Answer::AsTyped, 'N', 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.answers);
    // A blank is neither answer, so a call that never assigns the result fails the comparison.
    char got = ' ';
    int askings = 0;
    const std::string shown = converse(r.answers, [&] {
      // The callback runs once per prompt, the first included: "y" gives 1, and "x", an empty line
      // and "n" give 3.
      got = dialogue::ask_yes_no("LOGS? ", r.mode, [&] { ++askings; });
    });
    EXPECT_EQ(got, r.want);
    EXPECT_EQ(askings, r.askings);
    std::string want_shown;
    // A newline stands between prompts, not before the first. The one added in the comparison
    // below ends the last prompt, as in the other expected texts.
    for (int i = 0; i < r.askings; ++i) {
      if (i > 0) want_shown.push_back('\n');
      want_shown.append("      LOGS? ");
    }
    EXPECT_EQ(shown, want_shown + "\n");
  }
}

TEST(Dialogue, TextsAndQuestionsBehindSixBlanksOrAsManyAsAsked) {
  struct Row {
    std::size_t blanks;
    const char* shown;
  } rows[] = {
      {6, "      MENU\n      N = \n"},
      {0, "MENU\nN = \n"},
      {5, "     MENU\n     N = \n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.blanks);
    const std::string shown = converse("", [&] {
      dialogue::line("MENU", r.blanks);
      dialogue::question("N = ", r.blanks);
    });
    EXPECT_EQ(shown, r.shown);
  }
  // Without a count, both helpers indent by six blanks.
  EXPECT_EQ(converse("", [] {
              dialogue::line("A");
              dialogue::question("B? ");
            }),
            "      A\n      B? \n");
}

TEST(Dialogue, ChoiceAsksAgainOutsideItsRangeAndTakesItsDefault) {
  struct Row {
    const char* answers;
    bool with_default;
    bool malformed_again;
    std::int32_t want;
    const char* shown;
  };
  const Row rows[] = {
      {"3\n", false, false, 3, "MENU\n N = "},
      {"9\n0\n2\n", false, false, 2, "MENU\n N = \n N = \n N = "},  // only the prompt again
      {"\n", true, false, 4, "MENU\n N = "},                        // empty reads 0: the default
      {"x\n1\n", false, true, 1, "MENU\n N = \n N = "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.answers);
    std::int32_t got = 0;
    const std::string shown = converse(r.answers, [&] {
      dialogue::Choice c(1, 5);
      if (r.with_default) c.empty_takes(4);
      if (r.malformed_again) c.malformed_asks_again();
      auto& io = recordio::io();
      // The first callback shows the menu and prompt, the second only the prompt, so the answers
      // 9, 0 and 2 show MENU once and N = three times. The first character of each record, a blank
      // or $, is carriage control and does not appear in the expected text.
      got = dialogue::ask_choice(
          c, [&] { io.write(recordio::kConsole, "(' MENU',/,'$ N = ')"); },
          [&] { io.write(recordio::kConsole, "('$ N = ')"); });
    });
    EXPECT_EQ(got, r.want);
    EXPECT_EQ(shown, std::string(r.shown) + "\n");
  }
}

TEST(Dialogue, MalformedChoiceIsTheFailureStopUnlessAskedAgain) {
  try {
    converse("x\n", [] {
      // This choice does not call malformed_asks_again, so "x" throws out of converse. The
      // callback for asking again can therefore be empty.
      dialogue::ask_choice(dialogue::Choice(1, 2), [] { dialogue::question("N = "); }, [] {});
    });
    ADD_FAILURE() << "no error";
  } catch (const recordio::Error& e) {
    EXPECT_EQ(e.file, "console");
  }
}

TEST(Dialogue, AcceptRefusesAChoiceWithinTheRange) {
  std::int32_t got = 0;
  const std::string shown = converse("3\n1\n", [&] {
    const auto show = [] { dialogue::question("FIT = "); };
    // The predicate is a further condition on a value already in range: 3 lies within 1 to 4 but
    // is turned down, its message lands between the two prompts, and 1 is then taken.
    got = dialogue::ask_choice(dialogue::Choice(1, 4), show, show, [](std::int32_t v) {
      if (v == 3) dialogue::line("REFUSED");
      return v != 3;
    });
  });
  EXPECT_EQ(got, 1);
  EXPECT_EQ(shown, "      FIT = \n      REFUSED\n      FIT = \n");
}

TEST(Dialogue, FileNameAskedUntilItOpens) {
  std::string name;
  int opens = 0;
  converse("missing.dat\nthere.dat\n", [&] {
    name = dialogue::ask_file_name([] { dialogue::question("FILE = "); }, 30, [&](const std::string& n) {
      ++opens;
      // Matching only the start of the name works whether or not blanks follow it.
      return n.rfind("there.dat", 0) == 0;
    });
  });
  EXPECT_EQ(opens, 2);
  // The result is filled with blanks to the width asked for: 9 characters and 21 blanks make 30.
  EXPECT_EQ(name, "there.dat" + std::string(21, ' '));
}

TEST(Dialogue, EndOfInputWhileAskingIsTheFailureStop) {
  try {
    // "maybe" is not accepted as an answer, and the next read finds no more input, which throws
    // instead of asking forever.
    converse("maybe\n", [] { dialogue::ask_yes_no("LOGS? ", dialogue::Answer::AsTyped); });
    ADD_FAILURE() << "no error";
  } catch (const recordio::Error& e) {
    EXPECT_EQ(e.file, "console");
  }
}

TEST(Dialogue, PlainFileNameTakesTheAnswerThenAnArgumentThenAsksByUnit) {
  // The arguments are writable arrays because argv holds pointers to non-const char.
  char a0[] = "prog", a1[] = "fromargs.dat";
  char* argv[] = {a0, a1};
  recordio::set_arguments(2, argv);
  std::string typed, from_argument, asked;
  const std::string shown = converse(
      "\n   \nasked.dat\n",
      [&] {
        // A name that is given wins and leaves the argument unused, so the next call, with an
        // empty name, still receives fromargs.dat.
        typed = dialogue::plain_file_name("typed.dat", 2, 25);
        from_argument = dialogue::plain_file_name("", 1, 25);
        // No argument is left: the name is asked for by its channel, again while it is blank.
        const std::string none = dialogue::plain_file_name(std::string(70, ' '), 9, 70);
        asked = none;
      },
      recordio::ConsoleDialect::Limited);
  EXPECT_EQ(typed, "typed.dat" + std::string(16, ' '));
  EXPECT_EQ(from_argument, "fromargs.dat" + std::string(13, ' '));
  EXPECT_EQ(asked, "asked.dat" + std::string(61, ' '));
  // The empty line and the line of three blanks are both turned down, so the prompt appears three
  // times, while the message above it appears once.
  EXPECT_EQ(shown, "File name missing or blank - please enter file name\nUNIT 9? \nUNIT 9? \nUNIT 9? \n");
  // A count of 1 leaves only the program name, so later tests do not pick up fromargs.dat.
  recordio::set_arguments(1, argv);
}

TEST(Dialogue, PlainOpenTakesTheFileAsItIsOrEmptiedAndStopsNamingFileAndChannel) {
  namespace fs = std::filesystem;
  // The process id keeps runs at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("plain_open_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string kept = (dir / "kept.dat").string(), stale = (dir / "stale.out").string();
  std::FILE* f = std::fopen(kept.c_str(), "w");
  std::fputs("kept\n", f);
  std::fclose(f);
  f = std::fopen(stale.c_str(), "w");
  std::fputs("old 1 2 3\n", f);
  std::fclose(f);
  // The error is copied out of the inner catch, so the body can go on to the stop line and the
  // checks can follow once converse has returned.
  recordio::Error refused;
  const std::string shown = converse(
      "",
      [&] {
        dialogue::open_plain_file(kept, 1, 70);
        dialogue::open_plain_file(stale, 2, 70, dialogue::PlainOpen::Emptied);
        dialogue::open_plain_file((dir / "new.dat").string(), 9, 70);  // a missing file is created
        try {
          dialogue::open_plain_file(kept, 3, 70);  // open on channel 1 already
        } catch (const recordio::Error& e) {
          refused = e;
        }
        dialogue::plain_stop_line();
      },
      recordio::ConsoleDialect::Limited);
  // Sizes are read after converse has closed the channels: "kept\n" still has its 5 bytes, while
  // the file opened as Emptied has lost its old text.
  EXPECT_EQ(fs::file_size(kept), 5u);
  EXPECT_EQ(fs::file_size(stale), 0u);
  EXPECT_TRUE(fs::exists(dir / "new.dat"));
  EXPECT_EQ(refused.message, "cannot open the file");
  EXPECT_EQ(refused.file, kept);
  // The error carries the channel of the refused request, not channel 1, which holds the file.
  EXPECT_EQ(refused.channel, 3);
  EXPECT_EQ(shown, "Stop - Program terminated.\n");
  fs::remove_all(dir);
}

}  // namespace
