// The search of comparison data files: every record measured against the core group, listed
// eight to a line with its percent probability, and the matches copied to the selected specimen
// data file.
#include "morvanel/search.hpp"

#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "datafiles/datafiles.hpp"
#include "morvanel/morvanel.hpp"
#include "recordio/recordio.hpp"
#include "telmar/console.hpp"

namespace morvanel {

Deviations deviations(const SearchBasis& b, const std::array<float, kMaxVariates>& RAW, const RecordSource* source) {
  Deviations d;
  for (int i = 0; i < b.NSEL; ++i) {
    const float v = RAW[static_cast<std::size_t>(b.IPOS[i] - 1)];
    if (v == 0.0f) {
      d.missing = true;
      if (b.MISS == 2)
        d.CDEV[i] = 0.0f;
      else if (b.MISS == 5)
        d.CDEV[i] = b.USRVAL[i] - b.MEAN[i];
      else
        d.CDEV[i] = kUnknownDeviation;
      continue;
    }
    d.any_present = true;
    // Subtle: no 1.0E-4 rule here: a value of 1.0 has the logarithm 0 and the deviation -MEAN.
    float x = v;
    if (b.logs) {
      const std::size_t j = static_cast<std::size_t>(b.IPOS[i] - 1);
      x = source ? datafiles::log10_concentration(v, source->channel, source->record, source->ident, (*source->symbols)[j])
                 : recordio::log10_checked(v);
    }
    d.CDEV[i] = x - b.MEAN[i];
  }
  return d;
}

namespace {

// The case of a record: every deviation of exactly 100.0 is an unknown.
telmar::FitCase unknown_case(int nsel, const std::array<float, kMaxVariates>& CDEV) {
  telmar::FitCase fc;
  for (int i = 0; i < nsel; ++i) {
    fc.unknown[static_cast<std::size_t>(i)] = CDEV[static_cast<std::size_t>(i)] == kUnknownDeviation;
    fc.dev[static_cast<std::size_t>(i)] = CDEV[static_cast<std::size_t>(i)];
  }
  return fc;
}

// The system of a case whose sums are formed, solved, and its estimates put in.
void take_estimates(telmar::FitBasis& fits, numerics::MISCOM& mis, const telmar::FitCase& fc, int nsel,
                    std::array<float, kMaxVariates>& CDEV, std::array<float, kMaxVariates>& est) {
  telmar::solve_fit(fits, mis, fc, est.data());
  // The estimates are deviations themselves: no mean is added, and an estimate of 0 is taken.
  int l = 0;
  for (int i = 0; i < nsel; ++i)
    if (fc.unknown[static_cast<std::size_t>(i)]) CDEV[static_cast<std::size_t>(i)] = est[static_cast<std::size_t>(l++)];
}

}  // namespace

void fit_unknowns(const numerics::EIGCOM& eig, numerics::MISCOM& mis, int nsel,
                  std::array<float, kMaxVariates>& CDEV) {
  telmar::FitBasis fits(eig, nsel);
  std::array<telmar::FitCase, 1> cases{unknown_case(nsel, CDEV)};
  telmar::form_fit_sums(fits, cases);
  std::array<float, kMaxVariates> est{};
  take_estimates(fits, mis, cases[0], nsel, CDEV, est);
}

float search_percent(const SearchBasis& b, float cd2) {
  if (b.NSEL == 0) return 100.0f;  // no variate, no distance: F = 0 and P = 1
  // Subtle: NDF2 = NDF - NSEL + 1 also when NDF is the 100000 of an infinite sample, where the
  // core group's own probabilities use 100000.
  return telmar::percent_probability(b.NDF, b.NDF - b.NSEL + 1, b.NSEL, cd2);
}

namespace {

using namespace telmar::console;
auto& io() { return recordio::io(); }
constexpr int kCon = recordio::kConsole;

// One entry of a listing line.
struct Entry {
  std::string ident;
  float percent = 0.0f;
  char match = ' ';
  char missing = ' ';
};

void write_listing_line(const std::vector<Entry>& line) {
  recordio::detail::OutList items;
  for (const Entry& e : line) {
    recordio::detail::add(items, std::string_view(e.ident));
    recordio::detail::add(items, e.percent);
    recordio::detail::add(items, e.match);
    recordio::detail::add(items, e.missing);
  }
  static const recordio::Format& f = recordio::format("('0',7(A8,F5.1,A1,A1,1X),A8,F5.1,A1,A1)");
  io().write_list(kResumeChannel, f, items);
}

void write_file_header(MorvanelRun& r, std::int32_t miss) {
  const auto& s = r.setup;
  io().write(kResumeChannel,
             "('1MORVANEL FILE ',A30,64X,A9,1X,A8,/,' PROBABILITIES OF ',A30,' SPECIMENS',/,"
             "' BELONGING TO THE CORE GROUP ',A60)",
             s.RNAME, s.CDATE, s.CTIME, r.DNAME, s.TITLE);
  const telmar::CoreContext c = r.core();
  telmar::write_data_line(c, kResumeChannel);
  switch (miss) {
    case 1:
      io().write(kResumeChannel, "(' SPECIMENS WITH MISSING DATA HAVE BEEN DELETED')");
      break;
    case 2:
      io().write(kResumeChannel,
                 "(' SPECIMENS WITH MISSING DATA MARKED M',/,' AVERAGE VALUES FOR CORE GROUP ENTERED FOR MISSING DATA')");
      break;
    case 3:
    case 4:
      io().write(kResumeChannel,
                 "(' SPECIMENS WITH MISSING DATA MARKED M',/,"
                 "' VALUES CALCULATED TO MAKE SPECIMENS BEST FIT CORE GROUP ENTERED FOR MISSING DATA')");
      break;
    default:
      io().write(kResumeChannel, "(' SPECIMENS WITH MISSING DATA MARKED M',/,' USER SUPPLIED VALUES ENTERED FOR MISSING DATA')");
      break;
  }
  io().write(kResumeChannel, "('0')");
}

void write_file_notes(const MorvanelRun& r) {
  io().write(kResumeChannel, "('0')");
  if (r.setup.hotelling)
    io().write(kResumeChannel, "('0PROBABILITIES DERIVED FROM HOTELLING''S T DISTRIBUTION FOR A LIMITED SAMPLE SIZE')");
  else
    io().write(kResumeChannel,
               "('0PROBABILITIES DERIVED FROM A MULTIVARIATE NORMAL DISTRIBUTION FOR INFINITE SAMPLE SIZE')");
  io().write(kResumeChannel, "(' PROBABILITIES OF CONTAINMENT IN THE CORE GROUP OF GREATER THAN ',F4.1,' PERCENT MARKED BY ASTERISK')",
             r.setup.PCTEL);
}

bool is_blank_record(const std::string& ident, const std::array<float, kMaxVariates>& raw, int nvpar) {
  if (ident.find_first_not_of(' ') != std::string::npos) return false;
  for (int j = 0; j < nvpar; ++j)
    if (raw[static_cast<std::size_t>(j)] != 0.0f) return false;
  return true;
}

// One comparison record read ahead of its listing.
struct Ahead {
  long record = 0;  // where the specimen begins
  std::string ident;
  std::array<float, kMaxVariates> raw{};
  Deviations d;
  bool deleted = false;  // MISS 1 with a value missing
  int fit = -1;          // its best fit among the batch's, or none
};

// Records read ahead and measured before their entries are listed, so that their best fits are
// formed side by side.
constexpr std::size_t kAhead = 32;

// Searches the comparison file open on channel 1.
void search_file(MorvanelRun& r, const SearchBasis& b, const telmar::CoordinateBasis& coords, telmar::FitBasis& fits) {
  recordio::Routine here("SEARCH");
  write_file_header(r, b.MISS);
  const bool restricted = is_yes(r.ANSRES);
  const bool selecting = is_yes(r.ANSSEL);
  std::vector<Entry> line;
  std::vector<Ahead> batch(kAhead);
  std::vector<telmar::FitCase> cases;
  std::array<float, kMaxVariates> est{};
  std::array<float, kMaxVariates> csc{};
  bool end = false;
  while (!end) {
    // Reading and measuring a record writes nothing. A failure stop on the way (a malformed
    // record, a value whose logarithm cannot be taken) waits until the records before it are
    // listed, so that every file holds what it held when the records were taken one by one.
    std::size_t count = 0;
    std::exception_ptr stop;
    cases.clear();
    try {
      while (count < kAhead) {
        Ahead& a = batch[count];
        a.record = io().record_number(kDataChannel) + 1;
        // Read without logarithms: the record goes unchanged into the selected file.
        if (!telmar::read_specimen(kDataChannel, r.par, false, a.ident, a.raw)) {
          end = true;
          break;
        }
        // A wholly blank record (a blank line at the end of a file) is not a specimen.
        if (is_blank_record(a.ident, a.raw, r.par.NVPAR)) continue;
        const RecordSource source{kDataChannel, a.record, a.ident, &r.par.PSYM};
        a.d = deviations(b, a.raw, &source);
        a.deleted = a.d.missing && b.MISS == 1;
        a.fit = -1;
        if (a.d.missing && (b.MISS == 3 || b.MISS == 4)) {
          a.fit = static_cast<int>(cases.size());
          cases.push_back(unknown_case(b.NSEL, a.d.CDEV));
        }
        ++count;
      }
    } catch (...) {
      stop = std::current_exception();
      end = true;
    }
    telmar::form_fit_sums(fits, cases);
    for (std::size_t k = 0; k < count; ++k) {
      Ahead& a = batch[k];
      if (a.deleted) {
        io().write(kCon, "('0      SPECIMEN ',A8,' DELETED - DATA MISSING')", a.ident);
        continue;
      }
      if (a.fit >= 0) take_estimates(fits, r.mis, cases[static_cast<std::size_t>(a.fit)], b.NSEL, a.d.CDEV, est);
      const float cd2 = b.NSEL == 0 ? 0.0f : coords.coordinates(a.d.CDEV.data(), csc.data());
      const float cpct = search_percent(b, cd2);
      if (restricted && cpct <= r.setup.PCTEL) continue;
      Entry e{a.ident, cpct, ' ', a.d.missing ? telmar::kMissingMark : ' '};
      // A record with no selected value present sits at the centroid by construction: listed
      // with its percent, but it is no evidence of belonging and never a match.
      if (cpct > r.setup.PCTEL && a.d.any_present) {
        ++r.NMATCH;
        e.match = telmar::kStarMark;
        if (selecting)
          datafiles::write_specimen(kSelectedChannel, r.par.LAYOUT, a.ident,
                                    std::span<const float>(a.raw.data(), static_cast<std::size_t>(r.par.NVPAR)));
      }
      line.push_back(std::move(e));
      if (line.size() == 8) {
        write_listing_line(line);
        line.clear();
      }
    }
    if (stop) std::rethrow_exception(stop);
  }
  if (!line.empty()) write_listing_line(line);
  write_file_notes(r);
}

// A file that this run is writing (the selected specimen data file or the computation resume
// file) cannot be searched: its own matches would be appended to it while it is read, and the
// search would never reach its end. Such a name is taken as a file that does not open.
bool written_by_this_run(const std::string& name) {
  const std::size_t end = name.find_last_not_of(' ');
  if (end == std::string::npos) return false;
  const std::string path = name.substr(0, end + 1);
  for (const int ch : {kSelectedChannel, kResumeChannel}) {
    if (!io().is_open(ch)) continue;
    std::error_code ec;
    if (std::filesystem::equivalent(path, io().file_name(ch), ec)) return true;
  }
  return false;
}

}  // namespace

void run_search(MorvanelRun& r) {
  recordio::Routine here("SEARCH");
  SearchBasis b;
  b.NSEL = r.sel.NSEL;
  b.IPOS = r.sel.IPOS;
  b.MEAN = r.cg.MEAN;
  b.USRVAL = r.USRVAL;
  b.NDF = r.cg.NDF;
  b.logs = r.setup.logs;
  // A characteristic variance still below 1.0E-6 (one that was raised to it does not count)
  // would make the best fit meaningless: missing data then delete the record.
  b.MISS = telmar::variance_below_floor(r.core()) ? 1 : r.cg.MISS;
  const telmar::CoordinateBasis coords(r.eig, b.NSEL);
  // Made after the coordinates' basis has raised a variance not above 0 to its floor.
  telmar::FitBasis fits(r.eig, b.NSEL);
  for (;;) {
    r.DNAME = ask_file("COMPARISON DATA INPUT FILE = ", false, [](const std::string& n) {
      if (written_by_this_run(n)) {
        io().close(kDataChannel);
        return false;
      }
      return open_input(kDataChannel, n);
    });
    search_file(r, b, coords, fits);
    r.ANSMOR = ask_yes_no("SHOULD ANOTHER COMPARISON FILE BE SEARCHED? ", [] { empty(2); });
    if (!is_yes(r.ANSMOR)) return;
  }
}

}  // namespace morvanel
