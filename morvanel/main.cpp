/*
 * Hands the whole run to recordio's run_program and returns its status.
 */
#include "morvanel/morvanel.hpp"
#include "recordio/recordio.hpp"

int main() {
  return recordio::run_program(recordio::StopStyle::Report, [] { morvanel::run(); });
}
