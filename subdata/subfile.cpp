// Matching the wanted labels against the master labels and writing the sub data file.
#include <span>

#include "recordio/recordio.hpp"
#include "subdata/subdata.hpp"

namespace subdata {

std::string_view sample_format(int nelem) {
  // An empty record, the label's first 9 characters and six values, then records of 9 blanks and
  // six values. Subtle: a "/" reached just after the last value still writes a record, so the
  // format with a fifth record of values serves only 25 to 30 elements; the four-record format
  // ends with an empty record at 6, 12 and 18 elements.
  static constexpr std::string_view kFour = "(/,A9,6F10.4,/,9X,6F10.4,/,9X,6F10.4,/,9X,6F10.4)";
  static constexpr std::string_view kFive = "(/,A9,6F10.4,/,9X,6F10.4,/,9X,6F10.4,/,9X,6F10.4,/,9X,6F10.4)";
  return nelem > 24 ? kFive : kFour;
}

int find_label(const Tables& t, std::string_view wanted) {
  // The first of two master samples with the same label is the one taken.
  for (std::size_t j = 0; j < t.LABEL.size(); ++j) {
    if (t.LABEL[j] == wanted) return static_cast<int>(j);
  }
  return -1;
}

void write_sub_file(const Tables& t) {
  recordio::Channels& io = recordio::io();
  const recordio::Format& fmt = recordio::format(sample_format(t.NELEM));
  const std::size_t nelem = t.NELEM > 0 ? static_cast<std::size_t>(t.NELEM) : 0;
  for (const std::string& wanted : t.SUBLAB) {
    int j = find_label(t, wanted);
    if (j < 0) {
      io.write(recordio::kConsole, "('SUB LABEL ',A7,' HAS NO MATCH IN MASTER FILE!!')", wanted);
      continue;
    }
    io.write(kSubChannel, fmt, t.LABEL[static_cast<std::size_t>(j)],
             std::span<const double>(t.VALTAB).subspan(static_cast<std::size_t>(j) * nelem, nelem));
  }
  io.write(kSubChannel, "(5X,A70/5X,A70)", t.TITLE, t.FMTD);
}

}  // namespace subdata
