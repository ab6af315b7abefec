#include "wentrop/matrix_files.hpp"

#include <algorithm>
#include <utility>

#include "recordio/recordio.hpp"

namespace wentrop {

namespace {
auto& io() { return recordio::io(); }
}  // namespace

void write_matrix_header(int channel, const WentropRun& r, std::int16_t n) {
  recordio::Routine here("MATHDR");
  io().write(channel, "('SIMILARITY MATRIX FILE ',A30,1X,A9,1X,A8)", r.matrix_name, r.date, r.time);
  io().write(channel, "(2I2)", static_cast<std::int32_t>(number(r.IDIST)), r.NSEL);
  io().write(channel, "(36A2)", std::span<const std::string>(r.VSYM.data(), static_cast<std::size_t>(r.NSEL)));
  io().write(channel, "(A60,' FILE ',A30)", r.TITLE, r.input_name);
  io().write(channel, "(A30)", r.data_form);
  io().write(channel, "(I4)", n);
}

void write_matrix_row(int channel, int i, std::span<const float> d) {
  static const recordio::Format& row = recordio::format("(I3,1P,8E9.3E1)");
  for (int j = 1; j <= i; j += 8) {
    const int last = std::min(j + 7, i);
    io().write(channel, row, static_cast<std::int32_t>(i), d.subspan(static_cast<std::size_t>(j - 1),
                                                                   static_cast<std::size_t>(last - j + 1)));
  }
}

void write_identifiers(int channel, std::span<const std::string> ids) {
  // A statement without items would still write one empty record: none is written for none.
  if (!ids.empty()) io().write(channel, "(10(A8))", ids);
}

void write_sorted_heading(int channel, const WentropRun& r, std::int16_t n) {
  recordio::Routine here("SRTHDR");
  io().write(channel, "('1SIMILARITY MATRIX FILE ',A30,56X,A9,1X,A8)", r.sorted_name, r.date, r.time);
  io().write(channel, "(/,' ',A60,' FILE = ',A30)", r.TITLE, r.input_name);
  io().write(channel, "(' DISTANCE MATRIX WITH ROWS SOR TED IN DECREASING ORDER OF SIMILARITY')");
  io().write(channel, "(/,' DATA FOR ',I3,' ITEMS WERE READ IN')", n);
  io().write(channel, "(' VARIABLES = ',36(A2,1X))",
             std::span<const std::string>(r.VSYM.data(), static_cast<std::size_t>(r.NSEL)));
  if (r.TYPE == InputType::SpecimenData) {
    if (r.ILOG == 2)
      io().write(channel, "(' CALCULATIONS MADE ON BASE 10 LOG TRANSFORMED DATA')");
    else
      io().write(channel, "(' CALCULATIONS MADE ON RAW SCORES OR CONCENTRATIONS')");
  }
  io().write(channel, "(A)", info(r.IDIST).sorted_line);
}

void sort_row(std::span<float> d, std::span<std::int16_t> order, bool distance, int places) {
  const int n = static_cast<int>(d.size());
  // Pass J settles place J from what the earlier passes left, so stopping after the places
  // that are printed leaves them exactly as the full sort would.
  const int passes = std::min(places, n - 1);
  for (int j = 0; j < passes; ++j) {
    int l = j;
    // Subtle: <= and >= let the last of equal values met in the scan take the place.
    if (distance) {
      for (int k = j + 1; k < n; ++k)
        if (d[k] <= d[l]) l = k;
    } else {
      for (int k = j + 1; k < n; ++k)
        if (d[k] >= d[l]) l = k;
    }
    std::swap(d[j], d[l]);
    std::swap(order[j], order[l]);
  }
}

void write_sorted_block(int channel, const std::array<std::string, kMaxSpecimens>& ids,
                        std::span<const std::int16_t> order, std::span<const float> d, int nsort) {
  static const recordio::Format& first = recordio::format("(/,' ',1P,A8,7(1X,A8,1X,E6.1E1,1X))");
  static const recordio::Format& more = recordio::format("(' ',1P,8X,7(1X,A8,1X,E6.1E1,1X))");
  auto entry = [&](recordio::detail::OutList& l, int k) {  // place k, 1-based
    recordio::detail::add(l, ids[static_cast<std::size_t>(order[static_cast<std::size_t>(k - 1)])]);
    recordio::detail::add(l, d[static_cast<std::size_t>(k - 1)]);
  };
  recordio::detail::OutList l;
  recordio::detail::add(l, ids[static_cast<std::size_t>(order[0])]);
  for (int k = 2; k <= std::min(8, nsort); ++k) entry(l, k);
  io().write_list(channel, first, l);
  for (int k1 = 9; k1 <= nsort; k1 += 7) {
    recordio::detail::OutList m;
    for (int k = k1; k <= std::min(k1 + 6, nsort); ++k) entry(m, k);
    io().write_list(channel, more, m);
  }
}

}  // namespace wentrop
