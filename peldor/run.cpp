#include "peldor/run.hpp"

#include "peldor/plots.hpp"
#include "peldor/report.hpp"
#include "recordio/recordio.hpp"

namespace peldor {

namespace {

bool group_plots(int plot) { return plot == 2 || plot == 3 || plot == 5 || plot == 6; }

// The specimen pass of the unadjusted cycle: individual plots, and the fit of every specimen
// written to the best relative fit data file.
void specimen_pass(PeldorRun& r, const PageHeader& h, SpecimenFile& data) {
  recordio::Routine here("SPECPS");
  auto& io = recordio::io();
  const bool fitting = r.fc.fit >= 3;
  if (fitting) {
    reset_sums(r.st);
    // Without a named best relative fit data file the adjusted records still need a home for
    // the adjusted cycle to read back: an unnamed temporary file.
    if (!io.is_open(kFitChannel)) io.open_scratch(kFitChannel);
  }
  data.each([&](const Specimen& s) {
    if (r.plot >= 4) individual_plot(kReportChannel, h, r.par, r.cols, s);
    if (fitting) {
      Specimen fitted = s;
      fit_specimen(fitted, r.cols, r.st, r.fc);
      write_specimen(kFitChannel, r.par, fitted);
    }
  });
}

}  // namespace

void passes(PeldorRun& r) {
  recordio::Routine here("PASSES");
  PageHeader h;
  h.report_name = r.report_name;
  h.data_name = r.data_name;
  if (r.fit_file) h.created_name = r.fit_name;
  h.title = r.title;
  char* basis = r.fc.basis.data();

  // The unadjusted cycle. The data file is read once; every later pass goes over its specimens.
  SpecimenFile data(kDataChannel, r.par);
  if (r.fc.fit != 1) {
    statistics_pass(data, r.cols, r.st, r.logs);
    end_of_data(r.st, r.cols, r.logs, r.adjust, kPeldorStats, basis);
  }
  write_pages(kReportChannel, data, h, r.cols, r.st, r.logs, r.fc.fit != 1, nullptr, kPeldorPages);
  if (!r.logs) return;
  if (group_plots(r.plot)) group_plot(kReportChannel, h, nullptr, r.cols, r.st, r.plot);
  if (r.fc.fit < 3 && r.plot < 4) return;
  specimen_pass(r, h, data);
  if (r.fc.fit < 3) return;

  // The adjusted cycle, on the sums of the adjusted logarithms and the records written. The
  // means start again from zero: a column with fewer than two adjusted values has no mean, and
  // its plot row stays empty as in the unadjusted cycle instead of showing the mean the fit
  // left behind (the typed reference with FIT 4). The reference cells keep the fitted means.
  r.st.am.fill(0.0F);
  end_of_data(r.st, r.cols, r.logs, r.adjust, kPeldorStats, basis);
  AdjustedCycle adjusted;
  reference_cells(r.cols, r.fc, adjusted);
  write_pages(kReportChannel, kFitChannel, h, r.par, r.cols, r.st, r.logs, true, &adjusted, kPeldorPages);
  if (group_plots(r.plot)) group_plot(kReportChannel, h, &adjusted, r.cols, r.st, r.plot);
}

void run() {
  recordio::Routine here("PELDOR");
  auto& io = recordio::io();
  recordio::run_stamp();
  for (int ch = 1; ch <= 4; ++ch) io.close(ch);
  io.write(recordio::kConsole, "(/,/,/,/,/,'                        PROGRAM PELDOR',/,/,/)");
  PeldorRun r;
  dialogue(r);
  passes(r);
  // Closed (a temporary fit file deleted) before they are listed: output that the file system
  // could not take is the failure stop here, and the files are not reported as created.
  io.close_files();
  io.write(recordio::kConsole,
           "(/,/,/,/,25X,' END OF PROGRAM PELDOR',/,/,'      THE FOLLOWING OUTPUT FILES WERE CREATED',/,"
           "'      PELDOR ANALYSIS OUTPUT FILE = ',A30)",
           r.report_name);
  if (r.fit_file) io.write(recordio::kConsole, "('      BEST RELATIVE FIT DATA FILE = ',A30)", r.fit_name);
}

}  // namespace peldor
