/*
 * Runs TELMAR under recordio's program runner, whose result is the exit status.
 */
#include "recordio/recordio.hpp"
#include "telmar/telmar.hpp"

int main() {
  return recordio::run_program(recordio::StopStyle::Report, [] { telmar::run(); });
}
