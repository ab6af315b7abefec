// Core-group formation shared by the programs that form a core group (TELMAR, MORVANEL): the
// specimen tables, the attempt quantities, the attempt arithmetic, the missing-value treatments
// and the core-group pages of the computation resume file. What differs between the programs is
// handed in as a CoreGroupFlavour.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/datafiles.hpp"
#include "numerics/numerics.hpp"

namespace telmar {

inline constexpr int kMaxVariates = 36;

// The characters that mark a specimen by its status (status + 1 indexes the string): X complete
// core member, 1..9 comparison group, * replaced values, O excluded, M missing values. The
// report takes its "*", "M" and blank flags from the same string.
inline constexpr std::string_view kMarks = "X123456789*OM ";
inline constexpr char kStarMark = kMarks[10];
inline constexpr char kMissingMark = kMarks[12];
inline constexpr char kBlankMark = kMarks[13];

// Specimen status codes.
inline constexpr int kComplete = 0;
inline constexpr int kReplaced = 10;
inline constexpr int kExcluded = 11;
inline constexpr int kHasMissing = 12;

// What a core group does when no member used has missing values.
enum class NoMissingRule {
  MissBecomesZero,  // MISS = 0 for the rest of the run
  FourBecomesThree, // MISS 4 becomes 3, MISS otherwise kept
};

// Everything in which one program's core group differs from another's.
struct CoreGroupFlavour {
  int specimen_limit;                  // size of the specimen tables
  int resume_channel;                  // channel of the computation resume file
  // Page header layouts with their kind word (items RNAME, CDATE, CTIME, TITLE, DNAME).
  std::string_view covariance_header;
  std::string_view characteristic_header;
  std::string_view core_header;
  std::string_view miss1_line;         // attempt line for MISS 1 (item NATT)
  bool has_miss0_line;                 // attempt line for MISS 0
  std::string_view ident_heading;      // identifier record of the core pages
  NoMissingRule no_missing;
  // true: the core averages fill every value still at 0 whenever no estimation pass is made
  // (also after the fourth pass and with MISS 0); false: only while passes are not complete and
  // MISS is not 0.
  bool averages_whenever_no_pass;
};

const CoreGroupFlavour& telmar_flavour();
// MORVANEL: 400 specimens, channel 4, its own headers and MISS 1 line, no MISS 0 line, eight
// characters of each identifier, MISS 4 becoming 3 (never 0), averages whenever no pass is made.
const CoreGroupFlavour& morvanel_flavour();

// The specimen tables of all groups together, in input order (K = 1..NTOT, stored from index 0).
struct SpecimenTables {
  explicit SpecimenTables(int limit);
  int limit;
  int NTOT = 0;
  std::vector<std::string> IDENT;
  std::vector<std::int32_t> ISTAT;
  std::vector<float> X;      // X(K,I): row K, selected variate I
  std::vector<char> MFLAG;   // "M" where the value read was 0.0, else blank
  float& x(int k, int i) { return X[static_cast<std::size_t>(k - 1) * kMaxVariates + (i - 1)]; }
  float x(int k, int i) const { return X[static_cast<std::size_t>(k - 1) * kMaxVariates + (i - 1)]; }
  char& mflag(int k, int i) { return MFLAG[static_cast<std::size_t>(k - 1) * kMaxVariates + (i - 1)]; }
  char mflag(int k, int i) const { return MFLAG[static_cast<std::size_t>(k - 1) * kMaxVariates + (i - 1)]; }
};

// What the dialogue fixed for the core group.
struct CoreSetup {
  bool logs = false;        // ANSLOG yes
  bool hotelling = false;   // ANSHOT yes
  bool print_cov = false;   // ANSCOV yes
  bool eliminate = false;   // ANSELM yes
  float ELIM = 0.05f;
  float PCTEL = 5.0f;
  int NSEL = 0;
  std::array<std::string, kMaxVariates> SSYM;
  std::string RNAME = std::string(30, ' ');
  std::string TITLE = std::string(60, ' ');  // core-group title
  std::string DNAME = std::string(30, ' ');  // core-group data input file
  std::string CDATE, CTIME;
};

// Comparison groups formed alongside the core group (none in MORVANEL).
struct Groups {
  int NGRP = 0;
  std::array<int, 11> IFIRST{};          // IFIRST(G), G = 1..NGRP+1 (index G)
  std::array<std::int16_t, 10> SGMISS{}; // SGMISS(G), index G
  int last(int g, int ntot) const { return g < NGRP ? IFIRST[g + 1] - 1 : ntot; }
};

// The attempt quantities, holding the values of the last attempt (or estimation pass).
struct CoreGroup {
  explicit CoreGroup(int limit);
  std::int32_t MISS = 0;       // as it stands (an attempt may change it)
  std::int32_t NATT = 0, ITER = 0, NELIM = 0;
  int NCORE = 0;
  float RNS = 0.0f;
  int NMISS = 0;
  std::int32_t NDF = 0, NDF2 = 0;
  float DCRIT = 0.0f;
  std::array<float, kMaxVariates * kMaxVariates> SXY{}, SX{}, SY{}, NIJ{};
  std::array<float, kMaxVariates * kMaxVariates> COV{};  // column-major, leading dimension 36
  std::array<float, kMaxVariates> MEAN{}, SD{};
  std::vector<float> SC;   // SC(K,E)
  std::vector<float> D2, PROB;
  std::vector<std::string> STXT;
  float& cov(int i, int j) { return COV[static_cast<std::size_t>(j - 1) * kMaxVariates + (i - 1)]; }
  float cov(int i, int j) const { return COV[static_cast<std::size_t>(j - 1) * kMaxVariates + (i - 1)]; }
  float& sc(int k, int e) { return SC[static_cast<std::size_t>(k - 1) * kMaxVariates + (e - 1)]; }
  float sc(int k, int e) const { return SC[static_cast<std::size_t>(k - 1) * kMaxVariates + (e - 1)]; }
};

// One program's core group: the shared areas and tables it works on, owned by the program's run.
struct CoreContext {
  const CoreGroupFlavour& flavour;
  const CoreSetup& setup;
  SpecimenTables& tables;
  const Groups& groups;
  CoreGroup& cg;
  numerics::EIGCOM& eig;
  numerics::MISCOM& mis;
};

// ---- attempt arithmetic -------------------------------------------------------------------

// The 32-bit threshold 1.0E-6 widened to 64 bits: a variance already raised to it never counts
// as below it.
inline constexpr double kVarianceFloor = static_cast<double>(1.0e-6f);
inline constexpr double kHistogramFloor = static_cast<double>(1.0e-7f);

// Sums over the complete pairs of the members used, RNS, NMISS and the status texts. Returns
// false when the core group cannot carry the selected variates (no variate, fewer than two
// members, a variate without a present value, or with Hotelling no more members than variates).
bool form_sums(CoreContext& c);
// Degrees of freedom, critical deviation, covariance matrix, means, standard deviations.
void form_covariance(CoreContext& c);
// The characteristic vectors of a core group ready for placing specimens: a characteristic
// variance not above 0 is raised to 1.0E-6 in EIGCOM when the basis is made.
struct CoordinateBasis {
  CoordinateBasis(numerics::EIGCOM& eig, int nsel);
  // Standardized coordinates of one vector of deviations from the core means (NSEL values)
  // into out[0..NSEL); returns the squared distance, their sum of squares.
  float coordinates(const float* dev, float* out) const;
  int n;
  std::array<double, kMaxVariates> root{};
  std::array<double, kMaxVariates * kMaxVariates> zt{};  // EIGVEC by variate
};
// Coordinates on the characteristic vectors and squared distances of every specimen; raises a
// characteristic variance not above 0 to 1.0E-6 first.
void form_coordinates(CoreContext& c);
// F statistic of a squared distance, NDF2*D2/(NSEL*NDF), as a percent probability through the
// F distribution with NSEL and NDF2 degrees of freedom.
float percent_probability(std::int32_t ndf, std::int32_t ndf2, int nsel, float d2);
// The same with the attempt's degrees of freedom.
float percent_probability(const CoreGroup& cg, int nsel, float d2);
// Probabilities of the core members and their flags for elimination (NELIM).
void flag_members(CoreContext& c);

enum class AttemptsEnd { Done, TooSmall };
// Runs the attempts of core-group formation with their estimation passes and pages.
AttemptsEnd run_attempts(CoreContext& c);

// ---- missing values -----------------------------------------------------------------------

inline constexpr int kMaxUnknowns = 10;  // the size of the missing-value system

// The characteristic vectors of one core group laid out for best fits: the vectors by variate
// and the variances as EIGCOM holds them when the basis is made. A cell of the missing-value
// matrix depends only on its two unknown variates; it is formed the first time a specimen asks
// for it and kept for the others.
class FitBasis {
 public:
  FitBasis(const numerics::EIGCOM& eig, int nsel);
  int nsel() const { return n_; }
  // EIGVEC(i+1, e+1) for e = 0..NSEL-1.
  const double* row(int i) const { return &z_[static_cast<std::size_t>(i) * kMaxVariates]; }
  double variance(int e) const { return eigval_[static_cast<std::size_t>(e)]; }
  // The matrix cell of the unknown variates a and b (0-based).
  float cell(int a, int b);

 private:
  int n_;
  std::array<double, kMaxVariates * kMaxVariates> z_{};
  std::array<double, kMaxVariates> eigval_{};
  std::array<float, kMaxVariates * kMaxVariates> cell_{};
  std::array<bool, kMaxVariates * kMaxVariates> formed_{};
};

// One specimen's best fit: which selected variates are unknown and the deviations of the
// others from the core means; `rhs` receives the right-hand side of its system.
struct FitCase {
  std::array<bool, kMaxVariates> unknown{};
  std::array<float, kMaxVariates> dev{};
  std::array<float, kMaxUnknowns> rhs{};
};

// The right-hand sides of several specimens' systems. Every cell adds its 64-bit terms one by
// one into a 32-bit sum, in the order of the known variates and then of the vectors; the cells
// are independent of one another and are summed side by side, each in its own order, which
// gives the same roundings as summing them one after another. Cases without an unknown, or with
// more than the system holds, are left alone.
void form_fit_sums(const FitBasis& b, std::span<FitCase> cases);
// The system of one case whose right-hand side form_fit_sums has formed, solved: writes the
// NUNK estimates, in variate order, into est and returns NUNK. More unknowns than the
// missing-value system holds build no system: the solver's failure page and 10.0 for every
// estimate. An unsolvable system gives the solver's page and its estimates.
int solve_fit(FitBasis& b, numerics::MISCOM& mis, const FitCase& fc, float* est);
// Best-fit estimates for the "M" values of specimen K against the current core. Returns true
// when at least one estimate is non-zero (and was put in).
bool estimate_specimen(CoreContext& c, int k);
// The same for the specimens K of `ks`, in that order, against one basis; entry i of the result
// is estimate_specimen's answer for ks[i].
std::vector<bool> estimate_specimens(CoreContext& c, std::span<const int> ks);
// One estimation pass over the core members with missing values.
void estimation_pass(CoreContext& c);
// Core averages for every core value still at 0.
void core_averages(CoreContext& c, int first, int last);
// Missing values of the comparison groups.
void comparison_missing(CoreContext& c);
// The estimation guard: a characteristic variance below 1.0E-6.
bool variance_below_floor(const CoreContext& c);

// ---- report pages -------------------------------------------------------------------------

void write_empty_records(int channel, int count);
void write_data_line(const CoreContext& c, int channel);
void write_attempt_line(const CoreContext& c, int channel);
void write_covariance_page(const CoreContext& c);
void write_characteristic_page(const CoreContext& c);
void write_core_pages(const CoreContext& c);
// Standardized coordinates of the original data and characteristic vector rows of specimens
// KB..KE (none when KE < KB) against the core group.
void write_coordinate_rows(const CoreContext& c, int kb, int ke);
// Probability row of specimens KB..KE with the distribution note and the legend.
void write_probability_rows(const CoreContext& c, int kb, int ke);
// The records that end a run early: carriage control "1", 21 blanks and the text, five empty records.
void write_termination(int channel, std::string_view text);

// ---- input --------------------------------------------------------------------------------

// The parameter file as the core group reads it: the data record format and the symbols only.
using datafiles::ParameterFile;

struct Selection {
  int NSEL = 0;
  std::array<std::string, kMaxVariates> SSYM;
  std::array<int, kMaxVariates> IPOS{};
};

// The core group's setup from the answers to the logarithm, Hotelling, covariance-page and
// elimination questions and the variate selection.
void take_answers(CoreSetup& s, char ANSLOG, char ANSHOT, char ANSCOV, char ANSELM, const Selection& sel);

// Reads one specimen data record through the data record format into IDIN and RAW, taking
// logarithms when asked. False at the end of the file (an incomplete specimen is dropped).
bool read_specimen(int channel, const ParameterFile& p, bool logs, std::string& IDIN,
                   std::array<float, kMaxVariates>& RAW);
// Reads the data input file open on `channel` to its end, every record a specimen of `group`.
// False when a record would pass the specimen limit: the limit record is then written on the
// computation resume channel.
bool read_group(int channel, int resume_channel, const ParameterFile& par, bool logs, const Selection& sel, int group,
                std::int32_t miss, const std::array<float, kMaxVariates>& USRVAL, SpecimenTables& tables);
// Stores the record just read as specimen NTOT + 1 with status `group` (0 = core).
void store_specimen(SpecimenTables& tables, const Selection& sel, int group, std::int32_t miss,
                    const std::array<float, kMaxVariates>& USRVAL, const std::string& IDIN,
                    const std::array<float, kMaxVariates>& RAW);

}  // namespace telmar
