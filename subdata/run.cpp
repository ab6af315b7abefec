// The run in its fixed order: questions, files, the two passes over the master data file,
// matching and the sub data file.
#include "recordio/dialogue.hpp"
#include "recordio/recordio.hpp"
#include "subdata/dialogue.hpp"
#include "subdata/subdata.hpp"

namespace subdata {
namespace {

// Any failed open is the failure stop naming the file and its channel. Files are opened whether
// or not they exist; one already open on another channel of the run is refused, so a dummy file
// named like the master data file never destroys it.
void open_file(int channel, const std::string& typed, bool emptied) {
  recordio::Channels& io = recordio::io();
  // An empty answer is taken from the next command-line argument, or asked for.
  std::string name = recordio::dialogue::plain_file_name(typed, channel, kNameLength);
  bool ok = emptied ? io.open_emptied(channel, name) : io.open_or_create(channel, name);
  if (ok) return;
  recordio::Error e("cannot open the file (a folder, not permitted, or already open on another channel)");
  e.file = name.substr(0, name.find_last_not_of(' ') + 1);
  e.channel = channel;
  e.full = e.describe();
  throw e;
}

}  // namespace

void run() {
  recordio::Routine here("RIDURUA");
  recordio::Channels& io = recordio::io();
  io.set_console_dialect(recordio::ConsoleDialect::Limited);

  FileNames names = ask_file_names();
  // Opened in channel order, which is also the order in which empty names take the arguments.
  open_file(kMasterChannel, names.master, false);
  // The dummy file is emptied, so that nothing an earlier run left in it is read back as values.
  open_file(kDummyChannel, names.dummy, true);
  open_file(kLabelsChannel, names.labels, false);
  open_file(kSubChannel, names.sub, false);

  Tables t;
  ask_title_counts_formats(t);
  size_tables(t);
  read_inputs(t);
  write_sub_file(t);
  io.write(recordio::kConsole, "(A)", "Stop - Program terminated.");
}

}  // namespace subdata
