/*
 * Stores the arguments before the run, which needs them for empty file names.
 */
#include "recordio/recordio.hpp"
#include "subdata/subdata.hpp"

int main(int argc, char** argv) {
  recordio::set_arguments(argc, argv);
  return recordio::run_program(recordio::StopStyle::Plain, [] { subdata::run(); });
}
