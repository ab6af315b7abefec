/*
 * Hands peldor::run to recordio::run_program, whose result becomes the exit status.
 */
#include "peldor/run.hpp"
#include "recordio/recordio.hpp"

int main() { return recordio::run_program(recordio::StopStyle::Report, [] { peldor::run(); }); }
