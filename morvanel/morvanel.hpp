// MORVANEL: a core group formed as TELMAR forms it, then the search of comparison data files
// for specimens that belong to it, the selected specimen data file and, on request, PELDOR's
// statistics of the selected specimens appended to the computation resume file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "numerics/numerics.hpp"
#include "telmar/coregroup.hpp"

namespace morvanel {

using telmar::kMaxVariates;

inline constexpr int kDataChannel = 1;       // data input file, then each comparison file
inline constexpr int kParameterChannel = 2;  // parameter file
inline constexpr int kSelectedChannel = 3;   // selected specimen data file
inline constexpr int kResumeChannel = 4;     // computation resume file

// The whole state of one MORVANEL run, owned by run() and passed to the phases.
struct MorvanelRun {
  MorvanelRun();
  const telmar::CoreGroupFlavour& flavour;
  // Dialogue answers: "Y", "y", "N" or "n" once asked.
  char ANSLOG = ' ', ANSHOT = ' ', ANSCOV = ' ', ANSCHG = ' ', ANSRES = ' ', ANSELM = ' ', ANSSEL = ' ',
       ANSMOR = ' ';
  std::int32_t MISS = 0;  // the MISS answer as typed
  std::array<float, kMaxVariates> USRVAL{};
  std::string PNAME = std::string(30, ' ');
  std::string SELNAM = std::string(30, ' ');
  std::string DNAME = std::string(30, ' ');  // data input file, then the comparison file searched
  std::int32_t NMATCH = 0;
  telmar::ParameterFile par;
  telmar::Selection sel;
  telmar::CoreSetup setup;
  telmar::Groups groups;  // none: MORVANEL has no comparison groups
  telmar::SpecimenTables tables;
  telmar::CoreGroup cg;
  numerics::EIGCOM eig{};
  numerics::MISCOM mis;
  telmar::CoreContext core();
};

enum class DialogueEnd { Proceed, SpecimenLimit };
// The questions of the run and the input of the core group.
DialogueEnd run_dialogue(MorvanelRun& r);

// The search of comparison data files, one after another while the user asks for more.
void run_search(MorvanelRun& r);

// PELDOR's statistics and pages of the selected specimens, appended to the computation resume
// file on channel 4: the parameter file, selected specimen data file and computation resume
// file names (30 characters each), the core-group title and the logarithm answer.
void peldor_listing(const std::string& parameter_name, const std::string& selected_name,
                    const std::string& resume_name, const std::string& title, char log_answer);

// The name a listing page header shows for a file name of the caller: its first 14 characters,
// or all of it up to its last non-blank when that is longer.
std::string listing_name(const std::string& name);

// The whole program.
void run();

}  // namespace morvanel
