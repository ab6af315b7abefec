// Parameter cards: fields by column, ranges, defaults, the channels a card may name, and a
// seeded random test that only ever yields a card or an error.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "darnek/cards.hpp"
#include "recordio/recordio.hpp"

namespace darnek {
namespace {

const OpenChannels kRun{};  // deck, matrix file and dendrogram file open, as in a run

TEST(Codes, LookedUpExactlyInTableOrder) {
  struct Row {
    const char* text;
    std::optional<Code> code;
  };
  const Row rows[] = {
      {"RM", Code::RM}, {"RT", Code::RT},      {"RL", Code::RL},      {"TI", Code::TI},
      {"CL", Code::CL}, {"PR", Code::PR},      {"PU", Code::PU},      {"ST", Code::ST},
      {"**", Code::Comment}, {"  ", Code::Comment}, {"rm", std::nullopt}, {"Rm", std::nullopt},
      {"R ", std::nullopt},  {" R", std::nullopt},  {"*", std::nullopt},  {"XX", std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(look_up(r.text), r.code);
  }
}

TEST(ClusterCard, MethodAndFlag) {
  struct Row {
    const char* card;
    std::int32_t method, flag;
    bool ok;
  };
  const Row rows[] = {
      {"3", 3, 0, true}, {"51", 5, 1, true}, {"7 ", 7, 0, true}, {"", 2, 0, true},  // blank: complete link
      {"0", 2, 0, true}, {"01", 2, 1, true}, {"8", 8, 0, false}, {"32", 3, 2, false},
      {"9", 9, 0, false}, {"-1", 0, 1, true},  // a lone sign in column 1 is malformed: see below
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.card);
    if (std::string(r.card) == "-1") {
      EXPECT_THROW(parse_cluster(r.card), recordio::Error);
      continue;
    }
    const auto p = parse_cluster(r.card);
    EXPECT_EQ(p.card.METHOD, r.method);
    EXPECT_EQ(p.card.similarity, r.flag);
    EXPECT_EQ(p.ok, r.ok);
  }
}

TEST(PrintCard, DefaultsAndChecks) {
  struct Row {
    const char* card;
    std::int32_t n;
    std::int32_t scale, space, out, unlab, align, cut;
    float cut1, cut2;
    std::int32_t width;
    bool ok;
  };
  const Row rows[] = {
      // blank: rank, double spacing below 50 samples and single from 50, the print channel, 132
      {"", 49, 2, 2, 3, 0, 0, 0, 0.0f, 0.0f, 132, true},
      {"", 50, 2, 1, 3, 0, 0, 0, 0.0f, 0.0f, 132, true},
      // the dialogue's card: scale by value, single spacing, labels aligned
      {"31   1", 12, 3, 1, 3, 0, 1, 0, 0.0f, 0.0f, 132, true},
      {"12 3", 12, 1, 2, 3, 0, 0, 0, 0.0f, 0.0f, 132, true},
      // cutoffs read as F8.0 (a point in the field wins), the width and the unchecked flag
      {"22 3711     1.5   12.25 80", 9, 2, 2, 3, 7, 1, 1, 1.5f, 12.25f, 80, true},
      {"21    1     -2.     300999", 9, 2, 1, 3, 0, 0, 1, -2.0f, 300.0f, 999, true},
      {"4", 9, 4, 2, 3, 0, 0, 0, 0.0f, 0.0f, 132, false},
      {"03", 9, 2, 3, 3, 0, 0, 0, 0.0f, 0.0f, 132, false},
      {"00 3 2", 9, 2, 2, 3, 0, 2, 0, 0.0f, 0.0f, 132, false},
      {"00 3  2", 9, 2, 2, 3, 0, 0, 2, 0.0f, 0.0f, 132, false},
      {"00-1", 9, 2, 2, -1, 0, 0, 0, 0.0f, 0.0f, 132, false},
      // a channel that is not open for writing: the punch channel, the matrix file
      {"00 7", 9, 2, 2, 7, 0, 0, 0, 0.0f, 0.0f, 132, false},
      {"00 9", 9, 2, 2, 9, 0, 0, 0, 0.0f, 0.0f, 132, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.card);
    const auto p = parse_print(r.card, r.n, kRun);
    EXPECT_EQ(p.card.ISCALE, r.scale);
    EXPECT_EQ(p.card.ISPACE, r.space);
    EXPECT_EQ(p.card.IOUT, r.out);
    EXPECT_EQ(p.card.IUNLAB, r.unlab);
    EXPECT_EQ(p.card.IALIGN, r.align);
    EXPECT_EQ(p.card.ICUT, r.cut);
    EXPECT_EQ(p.card.CUT1, r.cut1);
    EXPECT_EQ(p.card.CUT2, r.cut2);
    EXPECT_EQ(p.card.IWIDTH, r.width);
    EXPECT_EQ(p.ok, r.ok);
  }
  // The print channel refused when it is not open.
  EXPECT_FALSE(parse_print("", 9, OpenChannels{true, true, false}).ok);
}

TEST(ReadCards, ChannelsAndFormats) {
  const std::string row_format = std::string("(3X,8E9.3E1,5X)") + std::string(57, ' ');
  {
    const auto p = parse_read_matrix("      9(3X,8E9.3E1,5X)", kRun);
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(p.card.ISQ, 0);
    EXPECT_EQ(p.card.channel, 9);
    EXPECT_EQ(p.card.FMT, row_format);
  }
  {
    // Columns 1-4 and 80 are not read; channel 0 is the deck itself.
    const auto p = parse_read_matrix("ABCD1 0(8F5.0)" + std::string(65, ' ') + "Z", kRun);
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(p.card.ISQ, 1);
    EXPECT_EQ(p.card.channel, 2);
    EXPECT_EQ(p.card.FMT, "(8F5.0)" + std::string(65, ' '));
  }
  struct Row {
    const char* what;
    bool ok;
  };
  const Row refused[] = {
      {"RM on channel 7", parse_read_matrix("      7(8F5.0)", kRun).ok},
      {"RM on channel 3", parse_read_matrix("      3(8F5.0)", kRun).ok},
      {"RM on 9 not open", parse_read_matrix("      9(8F5.0)", OpenChannels{true, false, true}).ok},
      {"RT N 1", parse_read_tree("   1 0 9", kRun).ok},
      {"RT NLAB -1", parse_read_tree("   5-1 9", kRun).ok},
      {"RT NLAB 57", parse_read_tree("   557 9", kRun).ok},
      {"RT channel 3", parse_read_tree("   5 8 3", kRun).ok},
      {"RL NLAB -1", parse_read_labels("-1 9(80A1)", kRun).ok},
      {"RL channel 4", parse_read_labels(" 8 4(80A1)", kRun).ok},
      {"PU channel 0 = 7", parse_punch("", kRun).ok},
      {"PU channel 9", parse_punch(" 9", kRun).ok},
  };
  for (const Row& r : refused) {
    SCOPED_TRACE(r.what);
    EXPECT_FALSE(r.ok);
  }
  const auto tree = parse_read_tree("   556 0", kRun);
  EXPECT_TRUE(tree.ok);
  EXPECT_EQ(tree.card.N, 5);
  EXPECT_EQ(tree.card.NLAB, 56);
  EXPECT_EQ(tree.card.channel, 2);
  const auto labels = parse_read_labels(" 8 9(80A1)", kRun);
  EXPECT_TRUE(labels.ok);
  EXPECT_EQ(labels.card.NLAB, 8);
  EXPECT_EQ(labels.card.channel, 9);
  EXPECT_EQ(labels.card.FMT.substr(0, 7), "(80A1) ");
  EXPECT_EQ(labels.card.FMT.size(), 72u);
  const auto punch = parse_punch(" 3", kRun);
  EXPECT_TRUE(punch.ok);
  EXPECT_EQ(punch.card.channel, 3);
}

TEST(ReadCards, MalformedFieldNamesItsColumn) {
  try {
    parse_read_tree("  1x 8 9", kRun);
    FAIL() << "no error";
  } catch (const recordio::Error& e) {
    EXPECT_EQ(e.column, 4);  // the letter in the field of columns 1-4
  }
  try {
    parse_print("31   1  1.2.3", 9, kRun);
    FAIL() << "no error";
  } catch (const recordio::Error& e) {
    EXPECT_EQ(e.column, 12);  // the second point of the first cutoff
  }
}

// Random cards through every parser: a card or a recordio::Error, never a crash or a hang, and
// a card accepted only with its fields in range.
TEST(CardFuzz, OnlyCardsOrErrors) {
  std::mt19937 rng(20261231);
  const std::string alphabet = "0123456789     +-.,EeDd()AXI*/'x";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 90);
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string card;
    const int len = length(rng);
    for (int k = 0; k < len; ++k) card += alphabet[pick(rng)];
    try {
      switch (i % 6) {
        case 0: {
          const auto p = parse_cluster(card);
          if (p.ok) {
            EXPECT_TRUE(p.card.METHOD >= 1 && p.card.METHOD <= 7) << card;
            ++accepted;
          }
          break;
        }
        case 1: {
          const auto p = parse_print(card, i % 100, kRun);
          if (p.ok) {
            EXPECT_TRUE(p.card.ISCALE >= 1 && p.card.ISCALE <= 3 && p.card.ISPACE >= 1 && p.card.ISPACE <= 2 &&
                        p.card.IOUT == 3)
                << card;
            ++accepted;
          }
          break;
        }
        case 2: {
          const auto p = parse_read_tree(card, kRun);
          if (p.ok) {
            EXPECT_TRUE(p.card.N >= 2 && p.card.NLAB >= 0 && p.card.NLAB <= 56) << card;
            ++accepted;
          }
          break;
        }
        case 3: {
          const auto p = parse_read_labels(card, kRun);
          if (p.ok) {
            EXPECT_GE(p.card.NLAB, 0) << card;
          }
          break;
        }
        case 4: {
          const auto p = parse_read_matrix(card, kRun);
          if (p.ok) {
            EXPECT_TRUE(p.card.channel == 2 || p.card.channel == 9) << card;
          }
          break;
        }
        default: {
          const auto p = parse_punch(card, kRun);
          if (p.ok) {
            EXPECT_EQ(p.card.channel, 3) << card;
          }
          break;
        }
      }
    } catch (const recordio::Error&) {
    }
  }
  EXPECT_GT(accepted, 0);  // the alphabet reaches the accepting paths too
}

}  // namespace
}  // namespace darnek
