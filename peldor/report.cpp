/*
 * Splits the columns into blocks of up to twelve and prints each block as a page: header, names
 * and units, specimen rows, then statistic rows copied from ready-made text cells. The specimen
 * rows are worked out here from the raw values, with a record format built to suit the values
 * present in each specimen. Every block goes over all specimens again, so the source has to be
 * repeatable from its start. Counts, limits and cells must be final before the pages are written,
 * because values are flagged against them while printing.
 */
#include "peldor/report.hpp"

#include <algorithm>
#include <vector>

#include "recordio/recordio.hpp"

namespace peldor {

// Cell 3 has two meanings, which is why the row tables differ: make_cells puts the
// mean-plus-deviation value there under logarithms, but the standard deviation itself for raw
// values. Cell 4 is filled under logarithms only, so the raw table leaves it out. Rows print in
// table order, so raw pages show cell 3 ahead of cell 2.
const PageTexts kPeldorPages = {
    {{
        {"(/,'  NUMBER AVERAGED   ',12(A8,1X))", 0},
        {"(/,'     MEAN CONC    ',12(A8,1X),/)", 1},
        {"(' GRP STD DEV (PCT)',12(A8,1X))", 2},
        {"(/,'     MEAN + GSD   ',12(A8,1X))", 3},
        {"('     MEAN - GSD   ',12(A8,1X))", 4},
        {"(/,' UPPER 95% LIMIT# ',12(A8,1X))", 5},
        {"(' LOWER 95% LIMIT# ',12(A8,1X))", 6},
    }},
    {{
        {"(/,'  NUMBER AVERAGED   ',12(A8,1X))", 0},
        {"(/,'   AVERAGE CONC   ',12(A8,1X),/)", 1},
        {"('0 GROUP STD DEV   ',12(A8,1X))", 3},
        {"(' GRP STD DEV (PCT)',12(A8,1X))", 2},
        {"(/,' UPPER 95% LIMIT# ',12(A8,1X))", 5},
        {"(' LOWER 95% LIMIT# ',12(A8,1X))", 6},
    }},
    "('0     # 95% CONFIDENCE LIMITS CALCULATED WITH STUDENT''S T',/,"
    "'      < FLAGS INDIVIDUAL SPECIMEN CONCENTRATIONS EXCEEDING 95% CONFIDENCE LIMITS')",
};

// The cell numbers and their order match the table above, so a change to the cell layout in
// make_cells has to be carried into both.
const PageTexts kListingPages = {
    {{
        {"(/,'  NUMBER AVERAGED',12(A8,1X))", 0},
        {"(/,'     MEAN CONC    ',12(A8,1X))", 1},
        {"(/,' GRP STD DEV (PCT)',12(A8,1X))", 2},
        {"(/,'     MEAN + GSD   ',12(A8,1X))", 3},
        {"('     MEAN - GSD   ',12(A8,1X))", 4},
        {"(/,'  UPPER 95% LIMIT#',12(A8,1X))", 5},
        {"('  LOWER 95% LIMIT#',18(A8,1X))", 6},
    }},
    {{
        {"(/,'  NUMBER AVERAGED',12(A8,1X))", 0},
        {"(/,'   AVERAGE CONC   ',12(A8,1X))", 1},
        {"('0 GROUP STD DEV   ',12(A8,1X))", 3},
        {"(/,' GRP STD DEV (PCT)',12(A8,1X))", 2},
        {"(/,'  UPPER 95% LIMIT#',12(A8,1X))", 5},
        {"('  LOWER 95% LIMIT#',18(A8,1X))", 6},
    }},
    "('0     # 95% CONFIDENCE LIMITS CALCULATED WITH STUDENT''S T',/,"
    "'      < FLAGS INDIVUDUAL SPECIMEN CONCENTRATIONS EXCEEDING 95% CONFIDENCE LIMITS')",
};

void write_file_lines(int out, const PageHeader& h) {
  auto& io = recordio::io();
  io.write(out, "('1     FILE ',A30,45X,A9,1X,A8,/,'      PELDOR ANALYSIS OF DATA FILE ',A30)", h.report_name,
           h.stamp.date, h.stamp.time, h.data_name);
  // Only an empty name suppresses this line; a name of blanks would still print it.
  if (!h.created_name.empty())
    io.write(out, "('      THIS RUN CREATED THE BEST RELATIVE FIT DATA FILE ',A30,/,/)", h.created_name);
}

void write_page_header(int out, const PageHeader& h, const AdjustedCycle* adjusted) {
  auto& io = recordio::io();
  write_file_lines(out, h);
  io.write(out, "(/,/,/,' ',47X,A60)", h.title);
  if (adjusted != nullptr) {
    if (adjusted->fit == 3)
      io.write(out, "(33X,'CONCENTRATIONS ADJUSTED TO BEST RELATIVE FIT TO MEANS OF THE GROUP')");
    else
      io.write(out, "('0  CONCENTRATIONS ADJUSTED BY BEST RELATIVE FIT TO ',A80)", adjusted->refid);
  }
}

// Each column takes one eight-character piece: a negative entry selects the missing-value piece,
// any other entry is the index into FPIECE. Entries 2, -1, 0 give FPIECE[2], kMissingPiece,
// FPIECE[0] and then the closing piece.
std::string_view build_row_format(std::string& rowfmt, const std::array<int, kBlockColumns>& piece_decimals,
                                  int count) {
  rowfmt.resize(120, ' ');
  rowfmt.replace(0, kRowStart.size(), kRowStart);
  std::size_t at = kRowStart.size();
  for (int j = 0; j < count; ++j, at += 8) {
    const int d = piece_decimals[static_cast<std::size_t>(j)];
    rowfmt.replace(at, 8, d < 0 ? kMissingPiece : FPIECE[static_cast<std::size_t>(d)]);
  }
  // With 12 columns the closing piece ends exactly at character 120.
  rowfmt.replace(at, 8, kClosingPiece);
  // The view points into rowfmt, so it holds only until the next row is built there.
  return std::string_view(rowfmt).substr(0, at + kClosingPiece.size());
}

namespace {

// The specimen rows of one block, every specimen of the file in order.
void specimen_rows(int out, SpecimenFile& in, int ib1, int ib2, const Columns& cols, const ColumnStats& st,
                   bool logs, std::string& rowfmt) {
  auto& io = recordio::io();
  std::array<int, kBlockColumns> pieces{};
  std::array<float, kBlockColumns> values{};
  std::array<char, kBlockColumns> flags{};
  // Rows with the same values missing share their layout: it is looked up again only when the
  // pattern changes.
  std::array<int, kBlockColumns> last_pieces{};
  // Null until the first row. The pattern test alone is not enough, because last_pieces starts as
  // all zeros, which is also a possible pattern of a real row.
  const recordio::Format* layout = nullptr;
  in.each([&](const Specimen& s) {
    // j is the place in the block, m the count of present values. Values and flags are packed
    // without gaps, since a missing column adds a format piece but no items: with the second of
    // three columns missing, the items are ident, value, flag, value, flag.
    int m = 0;
    for (int k = ib1; k <= ib2; ++k) {
      const std::size_t j = static_cast<std::size_t>(k - ib1);
      const float x = s.raw[cols.iord[k]];
      if (x == 0.0F) {
        pieces[j] = -1;
        continue;
      }
      // The limits are on the scale of the statistics, so v is tested before its conversion to the
      // column's unit. make_cells sets limits only from two values on, hence the count test.
      const float v = scale_value(s, cols, k, logs);
      // A value equal to a limit is not flagged.
      flags[m] = st.n[k] > 1 && (v > st.ul[k] || v < st.ll[k]) ? '<' : ' ';
      values[m] = in_unit(v, cols.off[k], logs);
      pieces[j] = cols.dec[k];
      ++m;
    }
    if (layout == nullptr || pieces != last_pieces) {
      layout = &recordio::format(build_row_format(rowfmt, pieces, ib2 - ib1 + 1));
      last_pieces = pieces;
    }
    recordio::detail::OutList items;
    recordio::detail::add(items, std::string_view(s.ident));
    for (int i = 0; i < m; ++i) {
      recordio::detail::add(items, values[i]);
      recordio::detail::add(items, flags[i]);
    }
    io.write_list(out, *layout, items);
  });
}

std::vector<std::string> block_cells(const ColumnStats& st, int ib1, int ib2, int cell) {
  std::vector<std::string> v;
  for (int k = ib1; k <= ib2; ++k) v.push_back(st.cell[k][static_cast<std::size_t>(cell)]);
  return v;
}

}  // namespace

void write_pages(int out, int in, const PageHeader& h, const ParameterFile& par, const Columns& cols,
                 const ColumnStats& st, bool logs, bool with_stats, const AdjustedCycle* adjusted,
                 const PageTexts& texts) {
  SpecimenFile file(in, par);
  write_pages(out, file, h, cols, st, logs, with_stats, adjusted, texts);
}

void write_pages(int out, SpecimenFile& in, const PageHeader& h, const Columns& cols, const ColumnStats& st,
                 bool logs, bool with_stats, const AdjustedCycle* adjusted, const PageTexts& texts) {
  recordio::Routine here("PAGES");
  auto& io = recordio::io();
  std::string rowfmt(120, ' ');
  int ib1 = 0;
  int ib2 = std::min(cols.ncomp, kBlockColumns) - 1;
  for (;;) {
    write_page_header(out, h, adjusted);
    std::vector<std::string> names(cols.cname.begin() + ib1, cols.cname.begin() + ib2 + 1);
    io.write(out, "(/,/,18X,12A9)", names);
    std::vector<std::string> units(cols.unit.begin() + ib1, cols.unit.begin() + ib2 + 1);
    if (adjusted == nullptr) {
      io.write(out, "(16X,12(6X,A3),/)", units);
    } else {
      // The format takes unit and flag in pairs, so the two arrays are interleaved here.
      recordio::detail::OutList items;
      for (int k = ib1; k <= ib2; ++k) {
        recordio::detail::add(items, std::string_view(cols.unit[k]));
        recordio::detail::add(items, adjusted->flag[k]);
      }
      io.write_list(out, recordio::format("(17X,12(4X,A3,A1,1X),/)"), items);
    }
    specimen_rows(out, in, ib1, ib2, cols, st, logs, rowfmt);
    // With FIT 1 no statistics pass has run, and the cells are still empty strings.
    if (with_stats) {
      if (logs) {
        for (const StatRow& r : texts.log_rows) io.write(out, r.format, block_cells(st, ib1, ib2, r.cell));
      } else {
        for (const StatRow& r : texts.raw_rows) io.write(out, r.format, block_cells(st, ib1, ib2, r.cell));
      }
      if (adjusted != nullptr) {
        std::vector<std::string> refc(adjusted->refc.begin() + ib1, adjusted->refc.begin() + ib2 + 1);
        io.write(out,
                 "('                         CONCENTRATIONS TO WHICH BEST RELATIVE FIT WAS MADE',/,/,"
                 "'                  ',12(A8,1X))",
                 refc);
        io.write(out, "(/,'      * CONCENTRATIONS ADJUSTED BY BEST RELATIVE FIT')");
      }
      io.write(out, texts.footnotes);
    }
    if (ib2 >= cols.ncomp - 1) break;
    ib1 += kBlockColumns;
    // ib2 is inclusive: 30 columns give the blocks 0..11, 12..23 and 24..29. The 11 is the block
    // size less one.
    ib2 = ib1 + 11 < cols.ncomp - 1 ? ib1 + 11 : cols.ncomp - 1;
  }
}

}  // namespace peldor
