// DARNEK: hierarchical clustering of the samples of a similarity matrix file.
#include "darnek/run.hpp"
#include "recordio/recordio.hpp"

namespace {
darnek::WORK work;  // static, all zero at program start
}

int main() {
  return recordio::run_program(recordio::StopStyle::Report, [] { darnek::CLS(work); });
}
