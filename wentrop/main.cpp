/*
 * Runs the whole program inside recordio's wrapper, with Report stop style.
 */
#include "recordio/recordio.hpp"
#include "wentrop/run.hpp"

int main() { return recordio::run_program(recordio::StopStyle::Report, [] { wentrop::run(); }); }
