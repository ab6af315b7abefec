// One run of the group-distance program in the given build: questions, input, computation,
// report, stop.
#pragma once

#include "grpdist/build.hpp"

namespace grpdist {

void run(const Build& b);

// The program's whole life for main(): arguments, the failure stop, the exit status.
int main_of(const Build& b, int argc, char** argv);

}  // namespace grpdist
