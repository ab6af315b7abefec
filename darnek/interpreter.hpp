// The control-card interpreter: executes the deck on the card channel one card at a time,
// writing its log on the print channel, until a stop card, the end of the deck or the first
// refusal ends the job ("0JOB TERMINATED." last). A refusal is reported on the dendrogram file
// only; malformed numbers, a record format that breaks the notation and data that end early
// are the failure stop (recordio::Error).
#pragma once

#include <string>

#include "darnek/state.hpp"

namespace darnek {

void run_cards(InterpreterState& state, WORK& work);

// The end of a file inside a read the run needs: the failure stop, naming the file, the channel
// and the record that was not there.
[[noreturn]] void fail_end_of_file(int channel, std::string what);

}  // namespace darnek
