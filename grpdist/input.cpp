#include "grpdist/input.hpp"

#include <span>
#include <string_view>

#include "recordio/recordio.hpp"

namespace grpdist {
namespace {

// A typed record format that breaks the notation is named by the question that took it.
const recordio::Format& typed_format(const std::string& answer, const char* what) {
  std::string_view text(answer);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  try {
    return recordio::format(text);
  } catch (recordio::Error& e) {
    e.message = "the format of the " + std::string(what) + ": " + e.message;
    e.full = e.describe();
    throw;
  }
}

}  // namespace

void read_groups(GroupTables& t, const Counts& c, const RecordFormats& f, int channel) {
  auto& io = recordio::io();
  if (c.NG < 1) return;
  // The group record format is compiled when it is first needed: with no elements it is never used.
  const recordio::Format* fmtg = nullptr;
  for (int g = 1; g <= c.NG; ++g) {
    if (io.read(channel, "(A10)", t.gname(g)) == recordio::ReadStatus::End) recordio::fail_past_end(channel, "group data file");
    for (int e = 1; e <= c.NE; ++e) {
      if (!fmtg) fmtg = &typed_format(f.FMTG, "input group data");
      if (io.read(channel, *fmtg, t.gmean(g, e), t.gsprd(g, e)) == recordio::ReadStatus::End)
        recordio::fail_past_end(channel, "group data file");
    }
  }
}

void read_samples(GroupTables& t, const Counts& c, const RecordFormats& f, int channel) {
  auto& io = recordio::io();
  if (c.NS < 1) return;
  const recordio::Format& fmtc = typed_format(f.FMTC, "input concentrations");
  std::size_t ne = c.NE > 0 ? static_cast<std::size_t>(c.NE) : 0;
  for (int s = 1; s <= c.NS; ++s) {
    std::span<float> values(&t.conc(s, 1), ne);
    if (io.read(channel, fmtc, t.sname(s), values) == recordio::ReadStatus::End)
      recordio::fail_past_end(channel, "sample data file");
  }
}

}  // namespace grpdist
