// Parameter cards of the control-card language: fields by column, ranges, defaults.
#include "darnek/cards.hpp"

#include <array>

#include "recordio/recordio.hpp"

namespace darnek {

namespace {

struct Entry {
  std::string_view text;
  Code code;
};
// The code table, in the order the cards are looked up.
constexpr std::array<Entry, 10> kCodes{{
    {"RM", Code::RM},
    {"RT", Code::RT},
    {"RL", Code::RL},
    {"TI", Code::TI},
    {"CL", Code::CL},
    {"PR", Code::PR},
    {"PU", Code::PU},
    {"ST", Code::ST},
    {"**", Code::Comment},
    {"  ", Code::Comment},
}};

// A parameter card is one record; the fields come from its first 80 columns.
void read_card(std::string_view text, std::string_view fmt, auto&&... targets) {
  recordio::read_text(text.substr(0, 80), fmt, targets...);
}

}  // namespace

std::optional<Code> look_up(std::string_view code) {
  for (const Entry& e : kCodes)
    if (e.text == code) return e.code;
  return std::nullopt;
}

bool OpenChannels::readable(std::int32_t channel) const {
  return (channel == kCardChannel && card) || (channel == kMatrixChannel && matrix);
}

bool OpenChannels::writable(std::int32_t channel) const { return channel == kPrintChannel && print; }

Parsed<ReadMatrixCard> parse_read_matrix(std::string_view text, const OpenChannels& open) {
  Parsed<ReadMatrixCard> p;
  p.card.FMT.assign(72, ' ');
  read_card(text, "(4X,I1,I2,A72)", p.card.ISQ, p.card.channel, p.card.FMT);
  if (p.card.channel == 0) p.card.channel = kCardChannel;
  p.ok = open.readable(p.card.channel);
  return p;
}

Parsed<ReadTreeCard> parse_read_tree(std::string_view text, const OpenChannels& open) {
  Parsed<ReadTreeCard> p;
  read_card(text, "(I4,2I2)", p.card.N, p.card.NLAB, p.card.channel);
  if (p.card.channel == 0) p.card.channel = kCardChannel;
  // A label longer than a tree file record holds would carry into the next record's numbers.
  p.ok = p.card.N >= 2 && p.card.NLAB >= 0 && p.card.NLAB <= kTreeLabelMax && open.readable(p.card.channel);
  return p;
}

Parsed<ReadLabelsCard> parse_read_labels(std::string_view text, const OpenChannels& open) {
  Parsed<ReadLabelsCard> p;
  p.card.FMT.assign(72, ' ');
  read_card(text, "(2I2,A72)", p.card.NLAB, p.card.channel, p.card.FMT);
  if (p.card.channel == 0) p.card.channel = kCardChannel;
  p.ok = p.card.NLAB >= 0 && open.readable(p.card.channel);
  return p;
}

Parsed<ClusterCard> parse_cluster(std::string_view text) {
  Parsed<ClusterCard> p;
  read_card(text, "(2I1)", p.card.METHOD, p.card.similarity);
  p.ok = p.card.METHOD >= 0 && p.card.METHOD <= 7 && (p.card.similarity == 0 || p.card.similarity == 1);
  if (p.card.METHOD == 0) p.card.METHOD = 2;
  return p;
}

Parsed<PrintCard> parse_print(std::string_view text, std::int32_t N, const OpenChannels& open) {
  Parsed<PrintCard> p;
  PrintCard& c = p.card;
  read_card(text, "(2I1,I2,3I1,2F8.0,I3)", c.ISCALE, c.ISPACE, c.IOUT, c.IUNLAB, c.IALIGN, c.ICUT, c.CUT1, c.CUT2,
            c.IWIDTH);
  // The unlabelled flag, the cutoffs and the width are taken as they come.
  p.ok = c.ISCALE >= 0 && c.ISCALE <= 3 && c.ISPACE >= 0 && c.ISPACE <= 2 && c.IOUT >= 0 &&
         (c.IALIGN == 0 || c.IALIGN == 1) && (c.ICUT == 0 || c.ICUT == 1);
  if (c.ISCALE == 0) c.ISCALE = 2;
  if (c.ISPACE == 0) c.ISPACE = N < 50 ? 2 : 1;
  if (c.IOUT == 0) c.IOUT = kPrintChannel;
  if (c.IWIDTH == 0) c.IWIDTH = kPageWidth;
  p.ok = p.ok && open.writable(c.IOUT);
  return p;
}

Parsed<PunchCard> parse_punch(std::string_view text, const OpenChannels& open) {
  Parsed<PunchCard> p;
  read_card(text, "(I2)", p.card.channel);
  if (p.card.channel == 0) p.card.channel = kPunchChannel;
  p.ok = open.writable(p.card.channel);
  return p;
}

}  // namespace darnek
