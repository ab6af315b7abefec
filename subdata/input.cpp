// The counts against their tables, and the two passes over the master data file: the value parts
// of every line through the data record format into LINE and on to the dummy file, then the
// labels through the label format; then the values back from the dummy file and the wanted labels.
#include <span>

#include "recordio/recordio.hpp"
#include "subdata/subdata.hpp"

namespace subdata {
namespace {

// A read that came to the end of its file is the failure stop, naming the file, its channel and
// the record that was missing.
void expect_record(recordio::ReadStatus status, int channel, const char* what) {
  if (status != recordio::ReadStatus::Ok) recordio::fail_past_end(channel, what);
}

std::size_t size_of(std::int32_t count) { return count > 0 ? static_cast<std::size_t>(count) : 0; }

// A record format typed at the console, without the blanks that fill its 70 columns (so that a
// message about it shows only what was typed).
std::string_view typed_format(const std::string& text) {
  std::size_t end = text.find_last_not_of(' ');
  return std::string_view(text).substr(0, end == std::string::npos ? 0 : end + 1);
}

}  // namespace

void check_counts(const Tables& t) {
  struct Rule {
    const char* name;
    std::int32_t value;
    int table;
    const char* holds;
  };
  const Rule rules[] = {
      {"NMAST", t.NMAST, kMaxSamples, "master samples"},
      {"NELEM", t.NELEM, kMaxElements, "elements"},
      {"NLINES", t.NLINES, kMaxLines, "lines"},
      {"NOUT", t.NOUT, kMaxWanted, "wanted labels"},
  };
  for (const Rule& r : rules) {
    if (r.value > r.table) {
      recordio::fail(std::string(r.name) + " = " + std::to_string(r.value) + " is more than the table holds (" +
                     std::to_string(r.table) + " " + r.holds + ")");
    }
  }
}

void size_tables(Tables& t) {
  t.LINE.assign(size_of(t.NLINES), std::string(kLineLength, ' '));
  t.LABEL.assign(size_of(t.NMAST), std::string(kLabelLength, ' '));
  t.VALTAB.assign(size_of(t.NMAST) * size_of(t.NELEM), 0.0);
  t.SUBLAB.assign(size_of(t.NOUT), std::string(kLabelLength, ' '));
}

void read_inputs(Tables& t) {
  recordio::Channels& io = recordio::io();
  // One read statement for all lines: a format of one text field is taken again for every entry.
  if (!t.LINE.empty()) {
    expect_record(io.read(kMasterChannel, typed_format(t.FMTD), std::span<std::string>(t.LINE)), kMasterChannel,
                  "master data file (fewer lines than the counts say)");
    // Each value part as one record of its first 100 characters.
    io.write(kDummyChannel, "(A100)", std::span<const std::string>(t.LINE));
  }
  io.rewind(kMasterChannel);
  io.rewind(kDummyChannel);

  // Every label read begins at the next line, so the label format passes over all the lines of
  // one sample, e.g. (A7,/) for samples of two lines.
  for (std::string& label : t.LABEL) {
    expect_record(io.read(kMasterChannel, typed_format(t.FMTL), label), kMasterChannel,
                  "master data file (fewer samples than the counts say)");
  }
  io.rewind(kMasterChannel);

  // Every sample's values begin at the next line of the dummy file and may run over several
  // lines; what is left on a sample's last line is skipped.
  const std::size_t nelem = size_of(t.NELEM);
  if (nelem > 0) {
    for (std::size_t i = 0; i < t.LABEL.size(); ++i) {
      expect_record(io.read_free_reals(kDummyChannel, std::span<double>(t.VALTAB).subspan(i * nelem, nelem)),
                    kDummyChannel, "dummy file (fewer values than the counts say)");
    }
  }

  // One label a line: its first 7 characters, then 3 blanks.
  if (!t.SUBLAB.empty()) {
    expect_record(io.read(kLabelsChannel, "(A7)", std::span<std::string>(t.SUBLAB)), kLabelsChannel,
                  "labels file (fewer labels than the count says)");
  }
}

}  // namespace subdata
