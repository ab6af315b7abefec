/*
 * Takes one run from the first question to the stop line, with the Build choosing channels and
 * layout. The order is binding: the files are opened before they are read, and the samples are
 * measured before the distance tables are written.
 */
#include "grpdist/run.hpp"

#include "grpdist/dialogue.hpp"
#include "grpdist/distances.hpp"
#include "grpdist/input.hpp"
#include "grpdist/report.hpp"
#include "grpdist/tables.hpp"
#include "recordio/dialogue.hpp"
#include "recordio/recordio.hpp"

namespace grpdist {

void run(const Build& b) {
  auto& io = recordio::io();
  io.set_console_dialect(recordio::ConsoleDialect::Limited);
  GroupTables t(b);

  ask_files(b);
  Counts c = ask_counts();
  check_counts(c, t);  // before any file is read
  RecordFormats f = ask_record_formats();

  read_groups(t, c, f, b.group_channel);
  read_samples(t, c, f, b.sample_channel);

  const int report = b.report_channel;
  if (b.pair_listing) {
    // The listing is written while measuring, since ELD keeps only the latest pair.
    measure_samples(t, c, [&](int s, int g) { write_pair_listing(t, s, g, c.NE, report); });
  } else {
    measure_samples(t, c);
  }
  write_distance_tables(t, c, b, report);
  write_group_relationships(t, c, report);
  write_dilution_factors(t, c, report);

  io.close(b.group_channel);
  io.close(b.sample_channel);
  io.close(report);
  recordio::dialogue::plain_stop_line();
}

int main_of(const Build& b, int argc, char** argv) {
  // Set before the run, because an empty file-name answer can be filled from the command line.
  recordio::set_arguments(argc, argv);
  return recordio::run_program(recordio::StopStyle::Plain, [&] { run(b); });
}

}  // namespace grpdist
