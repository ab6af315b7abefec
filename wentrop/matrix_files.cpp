#include "wentrop/matrix_files.hpp"

#include <algorithm>
#include <cmath>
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

namespace {

// The selection sort of one row, pass by pass, with the row cut into blocks of 32 places whose
// extreme (smallest for distances, largest for similarities) is kept, so that a pass looks at
// the block extremes and at two or three blocks instead of every place left.
//
// Subtle: one pass of the plain sort (L = K whenever d(K) <= d(L), or >=) ends on the last place
// that holds the extreme of the places left; the blocks find that same place: the last block
// whose extreme equals the overall one, and in it the last place holding that value.
class RowSorter {
 public:
  RowSorter(std::span<float> d, std::span<std::int16_t> order, bool distance)
      : d_(d), order_(order), distance_(distance), n_(static_cast<int>(d.size())) {
    for (int b = 0; b * kBlock < n_; ++b) extreme_[b] = block_extreme(b, b * kBlock);
  }

  // Pass J: the place L it selects, exchanged with place J.
  void pass(int j) {
    const int first = j / kBlock;
    extreme_[first] = block_extreme(first, j);  // place J-1 is settled
    // The plain scan never leaves a NaN it starts on (no comparison with it holds): place J
    // keeps it.
    if (std::isnan(d_[static_cast<std::size_t>(j)])) return;
    const int blocks = (n_ + kBlock - 1) / kBlock;
    int best = first;
    for (int b = first + 1; b < blocks; ++b)
      if (at_least_as_good(extreme_[b], extreme_[best])) best = b;
    const float m = extreme_[best];
    int l = std::min(n_, (best + 1) * kBlock) - 1;
    while (d_[static_cast<std::size_t>(l)] != m) --l;
    std::swap(d_[static_cast<std::size_t>(j)], d_[static_cast<std::size_t>(l)]);
    std::swap(order_[static_cast<std::size_t>(j)], order_[static_cast<std::size_t>(l)]);
    const int lb = l / kBlock;
    if (lb != first) extreme_[lb] = block_extreme(lb, lb * kBlock);  // it received d(J)
  }

 private:
  static constexpr int kBlock = 32;

  bool at_least_as_good(float a, float b) const { return distance_ ? a <= b : a >= b; }

  // The extreme of block b over its places from `from` on, NaN only when every one is NaN.
  // Subtle: the plain scan never moves onto a NaN (no comparison with it holds), so a NaN
  // (a cosine whose 32-bit sums overflowed) takes no place here, and a block of NaN loses to
  // every other block in pass().
  float block_extreme(int b, int from) const {
    const int end = std::min(n_, (b + 1) * kBlock);
    float m = d_[static_cast<std::size_t>(from)];
    for (int k = from + 1; k < end; ++k) {
      const float v = d_[static_cast<std::size_t>(k)];
      m = std::isnan(m) || at_least_as_good(v, m) ? v : m;
    }
    return m;
  }

  std::span<float> d_;
  std::span<std::int16_t> order_;
  bool distance_;
  int n_;
  std::array<float, (kMaxSpecimens + kBlock - 1) / kBlock> extreme_{};
};

}  // namespace

void sort_row(std::span<float> d, std::span<std::int16_t> order, bool distance, int places) {
  const int n = static_cast<int>(d.size());
  if (n > kMaxSpecimens) recordio::fail("a row of more specimens than the tables hold");
  // Pass J settles place J from what the earlier passes left, so stopping after the places
  // that are printed leaves them exactly as the full sort would.
  const int passes = std::min(places, n - 1);
  if (passes <= 0) return;
  RowSorter sorter(d, order, distance);
  for (int j = 0; j < passes; ++j) sorter.pass(j);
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
