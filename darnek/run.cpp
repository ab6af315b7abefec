// The run of the clustering program.
#include "darnek/run.hpp"

#include <algorithm>

#include "darnek/cards.hpp"
#include "darnek/dialogue.hpp"
#include "darnek/interpreter.hpp"
#include "recordio/recordio.hpp"

namespace darnek {

namespace {
auto& io() { return recordio::io(); }

template <class... T> void read_header_record(std::string_view fmt, T&&... targets) {
  if (io().read(kMatrixChannel, fmt, std::forward<T>(targets)...) == recordio::ReadStatus::End)
    fail_end_of_file(kMatrixChannel, "end of file in the header of the similarity matrix file");
}
}  // namespace

void read_matrix_header(InterpreterState& s) {
  char skipped = ' ';
  read_header_record("(A1)", skipped);
  read_header_record("(2I2)", s.distance_type, s.NELEM);
  // The symbol table holds 36: a count outside 0 to 36 reads what fits, and record 3 is read
  // as one record whatever the count.
  s.NELEM = std::clamp(s.NELEM, 0, kMaxElements);
  for (std::string& sym : s.ELSYM) sym.assign(2, ' ');
  read_header_record("(36A2)", std::span<std::string>(s.ELSYM.data(), static_cast<std::size_t>(s.NELEM)));
  s.header_read = true;
}

void CLS(WORK& work) {
  recordio::Routine here("CLS");
  InterpreterState s;
  const recordio::Stamp& stamp = recordio::run_stamp();
  s.date = stamp.date;
  s.time = stamp.time;

  // The deck is a private work file: unnamed, in the system's temporary folder, gone when closed.
  io().open_scratch(kCardChannel);
  const Answers a = run_dialogue();
  s.dendrogram_name = a.dendrogram_name;

  io().write(kPrintChannel, "(A1,'DENDROGRAM FILE ',A30,64X,A9,1X,A8)", '1', s.dendrogram_name, s.date, s.time);
  io().write(kPrintChannel, "(' DARNEK -- HIERARCHICAL AGGREGATIVE CLUSTERING PROGRAM')");
  read_matrix_header(s);
  run_cards(s, work);

  // Closed before it is listed: a dendrogram file that the file system could not take is the
  // failure stop here, and it is not reported as created.
  io().close_files();
  io().write(recordio::kConsole, "(' ',/,' ',/,'        DARNEK RUN COMPLETED')");
  io().write(recordio::kConsole, "(' ',/,'        DENDROGRAM FILE CREATED = ',A24)",
             std::string_view(a.dendrogram_name).substr(0, 24));
  for (int i = 0; i < 5; ++i) io().write(recordio::kConsole, "(' ')");
}

}  // namespace darnek
