// The core-group pages of the computation resume file: the shared records (page header, data
// line, attempt line), the variance-covariance page, the characteristic page and the core pages.
#include <algorithm>
#include <cmath>
#include <span>

#include "recordio/recordio.hpp"
#include "telmar/coregroup.hpp"

namespace telmar {

namespace {
auto& io() { return recordio::io(); }

// Ordinal words of the estimation passes.
const std::array<std::string, 4> kORDW = {" FIRST", "SECOND", " THIRD", "FOURTH"};

constexpr int kPerPage = 14;

// The report rows built of cells: each cell is the fixed-width text of its layout (below), and
// the row stands the cells side by side as A9 or A10 fields. A cell layout that fills its width
// exactly gives the same characters when its fields are edited straight into the row, so each row
// is built here field by field with the editor a write statement uses, and written as one text
// behind its leading fields.
constexpr int kVectorWidth = 10;      // F6.3,'(',I2,')' in "('0',A2,3X,12A10)"
constexpr int kOriginalWidth = 9;     // F7.3,A1,A1 in "(' ',A2,2X,14A9)"
constexpr int kCoordinateWidth = 9;   // F8.3,A1 in "(' ',I2,1X,14A9)" and the probability row

// The cells of one row, built left to right into one reused text.
class RowCells {
 public:
  RowCells(int count, int width) : text_(static_cast<std::size_t>(std::max(count, 0) * width), ' '), at_(text_.data()) {}
  void fixed(int w, int d, float v) { recordio::edit_fixed_field(take(w), w, d, v); }
  void fixed(int w, int d, double v) { recordio::edit_fixed_field(take(w), w, d, v); }
  void integer(int w, std::int32_t v) { recordio::edit_int_field(take(w), w, v); }
  void mark(char m) { *take(1) = m; }
  std::string_view text() const { return {text_.data(), static_cast<std::size_t>(at_ - text_.data())}; }
  void restart() { at_ = text_.data(); }

 private:
  char* take(int w) {
    char* p = at_;
    at_ += w;
    return p;
  }
  std::string text_;
  char* at_;
};

}  // namespace

void write_empty_records(int channel, int count) {
  for (int i = 0; i < count; ++i) io().write(channel, "(' ')");
}

void write_termination(int channel, std::string_view text) {
  io().write(channel, "('1',21X,A)", text);
  write_empty_records(channel, 5);
}

void write_data_line(const CoreContext& c, int channel) {
  if (c.setup.logs)
    io().write(channel, "(' LOGARITHMS OF DATA USED FOR COMPUTATION',/)");
  else
    io().write(channel, "(' ORIGINAL DATA USED FOR COMPUTATION     ',/)");
}

void write_attempt_line(const CoreContext& c, int channel) {
  const CoreGroup& cg = c.cg;
  const std::int32_t natt = cg.NATT;
  if (cg.MISS == 0 && c.flavour.has_miss0_line)
    io().write(channel,
               "(' ATTEMPT AT GROUP FORMATION NUMBER',I2,'. NO SPECIMENS WITH MISSING DATA WERE ENCOUNTERED IN THE CORE GROUP.')",
               natt);
  if (cg.MISS == 1) io().write(channel, c.flavour.miss1_line, natt);
  if (cg.MISS == 2)
    io().write(channel, "(' ATTEMPT AT GROUP FORMATION NUMBER',I2,'. AVERAGE VALUES ENTERED FOR MISSING DATA.')", natt);
  if (cg.MISS == 3 && cg.ITER == 0)
    io().write(channel,
               "(' ATTEMPT AT GROUP FORMATION NUMBER',I2,'. PRELIMINARY CALCULATION WITH AVERAGE VALUES ENTERED FOR MISSING DATA.')",
               natt);
  if (cg.ITER > 0)
    io().write(channel,
               "(' ATTEMPT AT GROUP FORMATION NUMBER',I2,'.',A7,' VALUES CALCULATED TO MAKE SPECIMENS BEST FIT CORE GROUP ENTERED FOR MISSING DATA')",
               natt, kORDW[static_cast<std::size_t>(std::min(cg.ITER, 4) - 1)]);
  if (cg.MISS == 5)
    io().write(channel, "(' ATTEMPT AT GROUP FORMATION NUNBER',I2,'. USER SUPPLIED VALUES ENTERED FOR MISSING DATA.')",
               natt);
}

namespace {
// A core-group page head: its header layout with the run's names, the data line, the attempt line.
void write_page_head(const CoreContext& c, std::string_view header) {
  const int ch = c.flavour.resume_channel;
  const auto& s = c.setup;
  io().write(ch, header, s.RNAME, s.CDATE, s.CTIME, s.TITLE, s.DNAME);
  write_data_line(c, ch);
  write_attempt_line(c, ch);
}
}  // namespace

void write_covariance_page(const CoreContext& c) {
  recordio::Routine here("COVPAG");
  const int ch = c.flavour.resume_channel;
  const int n = c.setup.NSEL;
  const auto& s = c.setup;
  write_page_head(c, c.flavour.covariance_header);
  const std::span<const std::string> syms(s.SSYM.data(), static_cast<std::size_t>(n));
  constexpr std::string_view heading = "('0',10(7X,A2,4X),/,5X,10(3X,A2,8X),/,5X,10(3X,A2,8X),/,5X,6(3X,A2,8X))";
  io().write(ch, heading, syms);
  std::vector<float> row;
  for (int i = 1; i <= n; ++i) {
    row.clear();
    for (int j = 1; j <= i; ++j) row.push_back(c.cg.cov(i, j));
    io().write(ch, "('0',A2,E12.3,9E13.3,/,2X,10E13.3,/,2X,10E13.3,/,2X,6E13.3)", s.SSYM[i - 1], row);
  }
  io().write(ch, heading, syms);
}

void write_characteristic_page(const CoreContext& c) {
  recordio::Routine here("EIGPAG");
  const int ch = c.flavour.resume_channel;
  const int n = c.setup.NSEL;
  const auto& s = c.setup;
  write_page_head(c, c.flavour.characteristic_header);
  io().write(ch, "('0',10E13.3,/,/,1X,10E13.3,/,/,1X,10E13.3,/,/,1X,6E13.3)",
             std::span<const double>(c.eig.EIGVAL, static_cast<std::size_t>(n)));
  for (int jb = 1; jb <= n; jb += 12) {
    const int je = std::min(jb + 11, n);
    io().write(ch, "('0','CHARACTERISTIC VECTORS FOR ',A60)", s.TITLE);
    write_data_line(c, ch);
    write_attempt_line(c, ch);
    std::vector<std::int32_t> numbers;
    for (int j = jb; j <= je; ++j) numbers.push_back(j);
    io().write(ch, "('0',7X,12(I2,8X))", numbers);
    static const recordio::Format& vrow = recordio::format("('0',A2,3X,A)");
    RowCells cells(je - jb + 1, kVectorWidth);
    for (int i = 1; i <= n; ++i) {
      cells.restart();
      for (int j = jb; j <= je; ++j) {
        const double v = c.eig.vec(i, j);
        // The rounded percent that variate I contributes to the squared length of vector J.
        const auto ipct = static_cast<std::int32_t>(100.0 * v * v + 0.5);
        cells.fixed(6, 3, v);
        cells.mark('(');
        cells.integer(2, ipct);
        cells.mark(')');
      }
      io().write(ch, vrow, s.SSYM[i - 1], cells.text());
    }
  }
}

void write_coordinate_rows(const CoreContext& c, int kb, int ke) {
  const int ch = c.flavour.resume_channel;
  const int n = c.setup.NSEL;
  const CoreGroup& cg = c.cg;
  const int count = ke - kb + 1;
  static const recordio::Format& zrow = recordio::format("(' ',A2,2X,A)");
  static const recordio::Format& crow = recordio::format("(' ',I2,1X,A)");
  RowCells cells(count, std::max(kOriginalWidth, kCoordinateWidth));
  for (int j = 1; j <= n; ++j) {
    cells.restart();
    for (int k = kb; k <= ke; ++k) {
      // A value that does not fit (a division by a zero spread) shows as asterisks.
      const float z = (c.tables.x(k, j) - cg.MEAN[j - 1]) / cg.SD[j - 1];
      cells.fixed(7, 3, z);
      cells.mark(c.tables.mflag(k, j));
      cells.mark(std::fabs(z) > cg.DCRIT ? kStarMark : kBlankMark);
    }
    // A page without specimens ends its rows at the symbol.
    if (count > 0)
      io().write(ch, zrow, c.setup.SSYM[j - 1], cells.text());
    else
      io().write(ch, "(' ',A2,2X,14(F7.3,A1,A1))", c.setup.SSYM[j - 1]);
  }
  io().write(ch, "('0',37X,'CHARACTERISTIC VECTOR STANDARDIZED COORDINATES',/,/)");
  for (std::int32_t e = 1; e <= n; ++e) {
    cells.restart();
    for (int k = kb; k <= ke; ++k) {
      const float v = cg.sc(k, e);
      cells.fixed(8, 3, v);
      cells.mark(std::fabs(v) > cg.DCRIT ? kStarMark : kBlankMark);
    }
    if (count > 0)
      io().write(ch, crow, e, cells.text());
    else
      io().write(ch, "(' ',I2,1X,14(F8.3,A1))", e);
  }
}

void write_probability_rows(const CoreContext& c, int kb, int ke) {
  const int ch = c.flavour.resume_channel;
  // "('0',33X,'PERCENT PROBABILITIES OF BELONGING TO THE BASIC GROUP',/,/,4X,14A9)" with its cells.
  const int count = ke - kb + 1;
  RowCells cells(count, kCoordinateWidth);
  for (int k = kb; k <= ke; ++k) {
    const float p = c.cg.PROB[k - 1];
    cells.fixed(8, 3, p);
    cells.mark(p <= c.setup.PCTEL ? kStarMark : kBlankMark);
  }
  if (count > 0)
    io().write(ch, "('0',33X,'PERCENT PROBABILITIES OF BELONGING TO THE BASIC GROUP',/,/,4X,A)", cells.text());
  else
    io().write(ch, "('0',33X,'PERCENT PROBABILITIES OF BELONGING TO THE BASIC GROUP',/,/,4X,14(F8.3,A1))");
  if (c.setup.hotelling)
    io().write(ch, "('0PROBABILITIES DERIVED FROM HOTELLING''S T DISTRIBUTION FOR A LIMITED SAMPLE SIZE')");
  else
    io().write(ch, "('0PROBABILITIES DERIVED FROM A MULTIVARIATE NORMAL DISTRIBUTION FOR INFINITE SAMPLE SIZE')");
  io().write(ch,
             "(' PROBABILITIES OF GROUP CONTAINMENT OF ',F4.1,' PERCENT OR LESS MARKED BY ASTERISK',/,' CALCULATED COORDINATES ENTERED FOR MISSING DATA ARE MARKED BY M')",
             c.setup.PCTEL);
}

void write_core_pages(const CoreContext& c) {
  recordio::Routine here("COREPG");
  const int ch = c.flavour.resume_channel;
  const int ncore = c.cg.NCORE;
  int kb = 1;
  for (;;) {
    const int ke = std::min(kb + kPerPage - 1, ncore);
    write_page_head(c, c.flavour.core_header);
    const auto count = static_cast<std::size_t>(std::max(ke - kb + 1, 0));
    io().write(ch, c.flavour.ident_heading, std::span<const std::string>(c.tables.IDENT.data() + (kb - 1), count));
    io().write(ch, "('   ',14(5X,A4))", std::span<const std::string>(c.cg.STXT.data() + (kb - 1), count));
    write_coordinate_rows(c, kb, ke);
    write_probability_rows(c, kb, ke);
    if (ke >= ncore) break;
    kb += kPerPage;
  }
}

}  // namespace telmar
