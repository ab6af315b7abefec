/*
 * Computes each full coefficient row once, parks it in a binary scratch file, then replays that
 * file for the lower-triangle matrix and, if asked for, again for the sorted blocks. The run goes
 * through dialogue, input and computation in that order, since each step uses what the one before
 * left in WentropRun and SIMCOM. The row buffer D serves the computing, matrix and sorting passes
 * alike, so it holds one row at a time.
 */
#include "wentrop/run.hpp"

#include <cstring>
#include <vector>

#include "recordio/recordio.hpp"
#include "wentrop/matrix_files.hpp"

namespace wentrop {

namespace {

auto& io() { return recordio::io(); }
constexpr int kCon = recordio::kConsole;

std::span<const std::byte> bytes(std::span<const float> d) { return std::as_bytes(d); }

// Reads record I of the scratch file back into d[0..N-1].
void read_row(std::vector<std::byte>& buffer, std::span<float> d) {
  // The record must be exactly N floats, 2000 bytes for 500 specimens, because the copy below
  // fills d completely.
  if (io().read_binary(kScratchChannel, buffer) != recordio::ReadStatus::Ok || buffer.size() != d.size_bytes())
    recordio::fail("scratch file of the coefficient rows ends early");
  std::memcpy(d.data(), buffer.data(), d.size_bytes());
}

void end_messages(const WentropRun& r) {
  io().write(kCon, "(' ')");
  io().write(kCon, "(' ')");
  io().write(kCon, "(' ',18X,'END OF PROGRAM WENTROP ')");
  io().write(kCon, "(' ')");
  io().write(kCon, "(' ','          DARNEK DISTANCE MATRIX FILE = ',A30)", r.matrix_name);
  if (r.sorted) {
    io().write(kCon, "(' ')");
    io().write(kCon, "(' ','          SORTED DISTANCE MATRIX FILE = ',A30)", r.sorted_name);
  }
  for (int k = 0; k < 5; ++k) io().write(kCon, "(' ')");
}

}  // namespace

void compute_and_write(WentropRun& r, SIMCOM& s) {
  recordio::Routine here("MATRIX");
  const std::int16_t n = s.N;
  if (r.sorted) write_sorted_heading(kSortedChannel, r, n);
  // Logging comes first, so the Pearson case standardizes the logarithms; LOGCON also leaves XMISS
  // at 99.0, the missing code STDCON then meets.
  if (r.ILOG == 2) LOGCON(s);
  if (r.IDIST == Coefficient::PearsonCorrelation) STDCON(s);
  write_matrix_header(kMatrixChannel, r, n);

  const std::span<float> d(s.D.data(), static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    coefficient_row(s, r.IDIST, i, d);
    io().write_binary(kScratchChannel, bytes(d));
  }

  std::vector<std::byte> buffer;
  io().rewind(kScratchChannel);
  for (int i = 1; i <= n; ++i) {
    read_row(buffer, d);
    write_matrix_row(kMatrixChannel, i, d.first(static_cast<std::size_t>(i)));
  }
  write_identifiers(kMatrixChannel, std::span<const std::string>(r.ID.data(), static_cast<std::size_t>(n)));

  if (!r.sorted) return;
  // Sorting needs the full rows again, from record 1.
  io().rewind(kScratchChannel);
  std::array<std::int16_t, kMaxSpecimens> order;
  const bool distance = info(r.IDIST).distance;
  for (int i = 1; i <= n; ++i) {
    read_row(buffer, d);
    // The sort of the previous row left the indices permuted, so they restart at 0..N-1.
    for (int k = 0; k < n; ++k) order[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(k);
    // Asking for 20 neighbours gives NSORT 21; with 10 specimens it drops to 10, which keeps the
    // block inside the row.
    r.NSORT = std::min<std::int32_t>(r.NSORT, n);
    sort_row(d, std::span<std::int16_t>(order.data(), static_cast<std::size_t>(n)), distance, r.NSORT);
    write_sorted_block(kSortedChannel, r.ID, std::span<const std::int16_t>(order.data(), static_cast<std::size_t>(n)),
                       d, r.NSORT);
  }
}

void run() {
  recordio::Routine here("WENTRP");
  static SIMCOM s;  // 72 kB of table: static, as the shared area is
  s = SIMCOM{};     // every cell 0.0 at the start
  WentropRun r;
  const recordio::Stamp& stamp = recordio::run_stamp();
  r.date = stamp.date;
  r.time = stamp.time;
  io().close(kScratchChannel);
  io().open_scratch(kScratchChannel);
  dialogue(r, s);
  read_input(r, s);
  compute_and_write(r, s);
  // Closed before they are listed: output that the file system could not take is the failure
  // stop here, and the files are not reported as created.
  io().close_files();
  end_messages(r);
  io().close(kScratchChannel);  // deletes the scratch file
}

}  // namespace wentrop
