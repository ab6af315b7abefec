/*
 * Runs the program in the kGrpdist build and returns its exit status.
 */
#include "grpdist/run.hpp"

int main(int argc, char** argv) { return grpdist::main_of(grpdist::kGrpdist, argc, argv); }
