// The deck the dialogue writes: exactly the cards and parameter cards of the answers, each an
// 80-column record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "darnek/dialogue.hpp"

namespace darnek {
namespace {

std::string card(std::string text) {
  text.resize(80, ' ');
  return text;
}

TEST(DialogueDeck, CardsOfTheAnswers) {
  struct Row {
    const char* what;
    Answers answers;
    std::vector<std::string> cards;  // unpadded
  };
  Answers defaults;  // every menu left empty: average link, distance, value, single, attached
  Answers similar;
  similar.ICLTYP = 5;
  similar.IMTYP = 2;
  similar.labelled = true;
  similar.ISCTYP = 1;
  similar.ISPTYP = 2;
  similar.ILBATT = 1;
  Answers distance0 = defaults;  // matrix type 0 (the empty answer) is a distance matrix
  distance0.IMTYP = 0;
  distance0.ICLTYP = 7;
  const std::string rm = "      9(3X,8E9.3E1,5X)";
  const Row rows[] = {
      {"defaults", defaults, {"TI", "RM", rm, "CL", "3", "PR", "31   0", "ST"}},
      {"similarity, labelled, aligned", similar, {"TI", "RM", rm, "CL", "51", "RL", " 8 9(80A1)", "PR", "12   1", "ST"}},
      {"matrix type 0", distance0, {"TI", "RM", rm, "CL", "7", "PR", "31   0", "ST"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<std::string> want;
    for (const auto& c : r.cards) want.push_back(card(c));
    EXPECT_EQ(deck(r.answers), want);
  }
  // The row format sits in columns 8-22 behind the channel 9 in column 7.
  EXPECT_EQ(title_and_matrix_cards()[2].substr(6, 16), "9(3X,8E9.3E1,5X)");
}

}  // namespace
}  // namespace darnek
