// WENTROP's run: the dialogue, the input of the specimens, the transforms and coefficient rows,
// and the similarity matrix file and sorted matrix file written from them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "wentrop/coefficients.hpp"
#include "wentrop/simcom.hpp"

namespace wentrop {

// Channels of the run.
inline constexpr int kInputChannel = 1;
inline constexpr int kParameterChannel = 2;
inline constexpr int kSortedChannel = 3;
inline constexpr int kScratchChannel = 8;  // the coefficient rows, one binary record per row
inline constexpr int kMatrixChannel = 9;   // the similarity matrix file for DARNEK

// `TYPE`: what the input file holds.
enum class InputType {
  SpecimenData = 1,          // a specimen data file read through the parameter file's format
  CharacteristicVectors = 2  // characteristic vector coordinates in the fixed layout
};

// The main routine's own variables, one instance per run.
struct WentropRun {
  InputType TYPE = InputType::SpecimenData;
  Coefficient IDIST = Coefficient::MeanCharacterDifference;
  int ILOG = 1;  // 1 raw data, 2 base-10 logarithms (input type 1 only)
  bool sorted = false;  // the sorted matrix file was asked for
  std::int32_t NSORT = 1;  // identifiers per block: the row's own and its neighbours
  std::int32_t NSEL = 0;
  std::array<std::string, kMaxVariates> SYM;   // symbols available, preset to vector numbers
  std::array<std::string, kMaxVariates> VSYM;  // selected symbols in selection order
  std::array<int, kMaxVariates> INDX{};        // position of each selected symbol among SYM
  std::array<std::string, kMaxSpecimens> ID;   // identifiers in input order
  std::string TITLE = std::string(60, ' ');
  std::string layout = std::string(80, ' ');  // the data record format (input type 1)
  std::string matrix_name = std::string(30, ' ');
  std::string parameter_name = std::string(30, ' ');
  std::string sorted_name = std::string(30, ' ');
  std::string input_name = std::string(30, ' ');
  // Input type 2 sets no data form; 30 blanks keep record 5 of the matrix file printable.
  std::string data_form = std::string(30, ' ');
  std::string date;  // mm/dd/yy and a blank
  std::string time;  // hh:mm:ss

  WentropRun();
};

// Every question of the run, with the files opened and the parameter file read.
void dialogue(WentropRun& r, SIMCOM& s);

// Reads every specimen of the input file into `X` (at most 500), then `NVAR` = `NSEL`.
void read_input(WentropRun& r, SIMCOM& s);

// The transforms, the coefficient rows through the scratch file and both output files.
void compute_and_write(WentropRun& r, SIMCOM& s);

// The whole program.
void run();

}  // namespace wentrop
