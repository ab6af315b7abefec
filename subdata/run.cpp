// The run in its fixed order: questions, files, the two passes over the master data file,
// matching and the sub data file.
#include "recordio/dialogue.hpp"
#include "recordio/recordio.hpp"
#include "subdata/dialogue.hpp"
#include "subdata/subdata.hpp"

namespace subdata {

void run() {
  recordio::Routine here("RIDURUA");
  recordio::Channels& io = recordio::io();
  io.set_console_dialect(recordio::ConsoleDialect::Limited);

  using recordio::dialogue::open_plain_file;
  using recordio::dialogue::PlainOpen;
  FileNames names = ask_file_names();
  // Opened in channel order, which is also the order in which empty names take the arguments.
  // Any failed open is the failure stop naming the file and its channel; a file already open on
  // another channel is refused, so a dummy file named like the master data file never destroys it.
  open_plain_file(names.master, kMasterChannel, kNameLength);
  // The dummy file is emptied, so that nothing an earlier run left in it is read back as values.
  open_plain_file(names.dummy, kDummyChannel, kNameLength, PlainOpen::Emptied);
  open_plain_file(names.labels, kLabelsChannel, kNameLength);
  open_plain_file(names.sub, kSubChannel, kNameLength);

  Tables t;
  ask_title_counts_formats(t);
  size_tables(t);
  read_inputs(t);
  write_sub_file(t);
  // Closed before the run says it has ended: a sub data file that the file system could not
  // take is the failure stop, never a normal end.
  recordio::io().close_files();
  recordio::dialogue::plain_stop_line();
}

}  // namespace subdata
