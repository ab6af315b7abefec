// The control-card language of the clustering program: the two-letter codes and the parameter
// cards that follow them. A parameter card is parsed into a typed command (its fields by
// column), checked against the ranges the card allows, and only then executed on the work area
// by the interpreter. Parsing does no I/O: the interpreter reads the card and hands its text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "darnek/choices.hpp"

namespace darnek {

// Channels the cards meet. The deck and the matrix file are read, the dendrogram file written;
// the punch channel is the default of the PU card and is never opened by the program.
inline constexpr int kCardChannel = 2;
inline constexpr int kPrintChannel = 3;
inline constexpr int kPunchChannel = 7;
inline constexpr int kMatrixChannel = 9;
inline constexpr std::int32_t kPageWidth = 132;
// A tree file record holds at most this many label characters after its fixed fields.
inline constexpr std::int32_t kTreeLabelMax = 56;

enum class Code { RM, RT, RL, TI, CL, PR, PU, ST, Comment };

// Looks the code up in the code table in table order, both characters compared exactly:
// lower-case letters do not match. "**" and two blanks are comments. Empty when unknown.
std::optional<Code> look_up(std::string_view code);

// RM: column 5 the square flag, columns 6-7 the channel, columns 8-79 the row format.
struct ReadMatrixCard {
  std::int32_t ISQ = 0;
  std::int32_t channel = 0;  // 0 already turned into the card channel
  std::string FMT;           // 72 characters
};
// RT: columns 1-4 N, 5-6 the label length, 7-8 the channel.
struct ReadTreeCard {
  std::int32_t N = 0;
  std::int32_t NLAB = 0;
  std::int32_t channel = 0;
};
// RL: columns 1-2 the label length, 3-4 the channel, 5-76 the label format.
struct ReadLabelsCard {
  std::int32_t NLAB = 0;
  std::int32_t channel = 0;
  std::string FMT;
};
// CL: column 1 the method (0 means complete link), column 2 the similarity flag.
struct ClusterCard {
  std::int32_t METHOD = 0;
  std::int32_t similarity = 0;
  // Only for a card in range.
  Method method() const { return *method_of(METHOD); }
  MatrixKind kind() const { return static_cast<MatrixKind>(similarity + 1); }
};
// PR: scale, spacing, output channel, unlabelled print, alignment, cutoffs and page width.
struct PrintCard {
  std::int32_t ISCALE = 0;
  std::int32_t ISPACE = 0;
  std::int32_t IOUT = 0;
  std::int32_t IUNLAB = 0;
  std::int32_t IALIGN = 0;
  std::int32_t ICUT = 0;
  float CUT1 = 0.0f;
  float CUT2 = 0.0f;
  std::int32_t IWIDTH = 0;
  // Only for a card in range.
  Scale scale() const { return *scale_of(ISCALE); }
  Spacing spacing() const { return *spacing_of(ISPACE); }
};
// PU: columns 1-2 the channel of the tree file.
struct PunchCard {
  std::int32_t channel = 0;
};

// A parsed parameter card: the fields after their defaults, and whether every checked field is
// in range (a card out of range is refused with the bad-parameter message).
template <class T> struct Parsed {
  T card;
  bool ok = true;
};

// Which channels a card may name after its defaults: the channels open for reading (the deck
// and the matrix file) and for writing (the dendrogram file). The interpreter passes what is
// open in the run.
struct OpenChannels {
  bool card = true;    // channel 2 open for reading
  bool matrix = true;  // channel 9 open for reading
  bool print = true;   // channel 3 open for writing
  bool readable(std::int32_t channel) const;
  bool writable(std::int32_t channel) const;
};

// Each parser reads the card text (80 columns, shorter cards read as blank-padded). A field
// that is not a number is a recordio::Error naming its column within the card; the
// interpreter adds the deck's channel and card number. `N` is the sample count held (the PR
// card's spacing default depends on it).
Parsed<ReadMatrixCard> parse_read_matrix(std::string_view text, const OpenChannels& open);
Parsed<ReadTreeCard> parse_read_tree(std::string_view text, const OpenChannels& open);
Parsed<ReadLabelsCard> parse_read_labels(std::string_view text, const OpenChannels& open);
Parsed<ClusterCard> parse_cluster(std::string_view text);
Parsed<PrintCard> parse_print(std::string_view text, std::int32_t N, const OpenChannels& open);
Parsed<PunchCard> parse_punch(std::string_view text, const OpenChannels& open);

}  // namespace darnek
