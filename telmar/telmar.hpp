// TELMAR: core-group formation from a specimen data file, with comparison groups, histograms,
// characteristic vector files and the computation resume file.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "numerics/numerics.hpp"
#include "telmar/console.hpp"
#include "telmar/coregroup.hpp"

namespace telmar {

using console::is_yes;

inline constexpr int kParameterChannel = 2;
inline constexpr int kResumeChannel = 3;
inline constexpr int kVectorChannel = 4;
inline constexpr int kDataChannel = 1;
inline constexpr int kMaxGroups = 9;

// The whole state of one TELMAR run, owned by run() and passed to the phases.
struct TelmarRun {
  TelmarRun();
  const CoreGroupFlavour& flavour;
  // Dialogue answers: "Y", "y", "N" or "n" once asked.
  char ANSLOG = ' ', ANSHOT = ' ', ANSCOV = ' ', ANSCOR = ' ', ANSHIS = ' ', ANSELM = ' ', ANSCHG = ' ',
       ANSSTD = ' ', ANSORD = ' ';
  std::int32_t MISS = 0;  // the MISS answer as typed
  std::array<float, kMaxVariates> USRVAL{};
  std::string PNAME = std::string(30, ' '), STDNAM = std::string(30, ' '), ORDNAM = std::string(30, ' ');
  std::array<std::string, kMaxGroups + 1> TITLE, DNAME;
  ParameterFile par;
  Selection sel;
  CoreSetup setup;
  Groups groups;
  SpecimenTables tables;
  CoreGroup cg;
  numerics::EIGCOM eig{};
  numerics::MISCOM mis;
  CoreContext core();
};


enum class DialogueEnd { Proceed, SpecimenLimit };
// The questions of the run and the input of every group.
DialogueEnd run_dialogue(TelmarRun& r);
// The end messages on the console.
void write_end_messages(const TelmarRun& r);

void write_comparison_pages(TelmarRun& r);
void write_histograms(TelmarRun& r);
// Row of the histogram (1..53) that a coordinate falls in; 0 for a coordinate that is not a number.
int histogram_row(float v);
void write_vector_file(TelmarRun& r);
void write_correlation_page(TelmarRun& r);

// The whole program.
void run();

}  // namespace telmar
