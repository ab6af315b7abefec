// The control-card interpreter and its use of the work area.
#include "darnek/interpreter.hpp"

#include <algorithm>
#include <vector>

#include "darnek/cards.hpp"
#include "darnek/cluster.hpp"
#include "darnek/dendrogram.hpp"
#include "darnek/tree.hpp"
#include "recordio/recordio.hpp"

namespace darnek {

namespace {

auto& io() { return recordio::io(); }

// An error while reading a parameter card names the deck, the card and the column.
[[noreturn]] void rethrow_on_card(recordio::Error e) {
  // The parser sees just the text of the card, so its error cannot know the deck position. That is
  // filled in here, and the full text is rebuilt last because it is composed from these fields.
  e.file = io().file_name(kCardChannel);
  e.channel = kCardChannel;
  e.record = io().record_number(kCardChannel);
  e.full = e.describe();
  throw e;
}

// Turns an end of file into the failure stop, so a caller past this line never works on targets
// that the file did not fill.
template <class... T> void read_data(int channel, std::string_view fmt, T&&... targets) {
  if (io().read(channel, fmt, std::forward<T>(targets)...) == recordio::ReadStatus::End)
    fail_end_of_file(channel, "end of file");
}

std::string parameter_card() {
  std::string card(80, ' ');
  if (io().read(kCardChannel, "(A80)", card) == recordio::ReadStatus::End)
    fail_end_of_file(kCardChannel, "end of the card deck where a parameter card belongs");
  return card;
}

// The card is fetched outside the try block. A missing card already carries the number of the
// absent record, and rethrow_on_card would replace it with that of the last record read.
template <class F> auto parse(F&& parser) {
  const std::string card = parameter_card();
  try {
    return parser(card);
  } catch (const recordio::Error& e) {
    rethrow_on_card(e);
  }
}

OpenChannels open_channels() {
  return OpenChannels{io().is_open(kCardChannel), io().is_open(kMatrixChannel), io().is_open(kPrintChannel)};
}

void report(std::string_view fmt) { io().write(kPrintChannel, fmt); }

// A refusal: its message is the whole report of the card; the job ends.
bool refuse(std::string_view fmt) {
  report(fmt);
  return false;
}
bool bad_parameter() { return refuse("('0BAD PARAMETER VALUE ON PARAMETER CARD.')"); }

void page_header(const InterpreterState& s, int channel) {
  io().write(channel, "(A1,'DENDROGRAM FILE ',A30,64X,A9,1X,A8,/,' ',A80,/,' ',A30,/)", '1', s.dendrogram_name,
             s.date, s.time, s.TITLE, s.SUBTIT);
}

// Cells in a lower triangle of n rows stored row by row, diagonal included: triangle(4) is 10.
// With i - 1 it gives the cells ahead of row i. A count read by I4 is at most 9999, so the product
// stays within 32 bits.
std::int32_t triangle(std::int32_t n) { return n * (n + 1) / 2; }

// --- the cards ---------------------------------------------------------------------------------

bool title(InterpreterState& s) {
  // Takes the next two records of the matrix file, not of the deck. Since read_matrix takes its
  // count from the same channel, the order of the TI and RM cards decides which records each one
  // gets.
  read_data(kMatrixChannel, "(A80,/,A30)", s.TITLE, s.SUBTIT);
  io().write(kPrintChannel, "('0',A80,/,' ',A30)", s.TITLE, s.SUBTIT);
  return true;
}

bool read_matrix(InterpreterState& s, WORK& w) {
  // Kept because s.N is overwritten below, and the comparison at the end decides whether the tree
  // and labels still belong to these samples.
  const std::int32_t old_n = s.N;
  const auto p = parse([](const std::string& c) { return parse_read_matrix(c, open_channels()); });
  if (!p.ok) return bad_parameter();
  s.FMT = p.card.FMT;
  // The sample count always comes from the matrix file, whichever channel holds the rows.
  read_data(kMatrixChannel, "(I4)", s.N);
  if (s.N < 2) return bad_parameter();
  const std::int32_t n = s.N;
  s.NTOT = triangle(n);
  // The first 8N cells are reserved ahead of the matrix: pairs in 1 to 2N, levels in 2N+1 to 3N,
  // and scratch for the clustering, walking and printing routines above that. For N = 100 the need
  // is 5050 + 800 = 5850 cells.
  const std::int32_t required = s.NTOT + 8 * n;
  if (MAXCEL < required) {
    io().write(kPrintChannel, "('0NOT ENOUGH STORAGE FOR MATRIX--',/,1X,I10,' CELLS AVAILABLE,',I9,' REQUIRED.')",
               MAXCEL, required);
    return false;
  }
  const bool square = p.card.ISQ == 1;
  std::vector<float> row(static_cast<std::size_t>(n));
  for (std::int32_t i = 1; i <= n; ++i) {
    // A square row runs on into the cells of the rows below, which overwrite it when read.
    const std::int32_t count = square ? n : i;
    std::span<float> values(row.data(), static_cast<std::size_t>(count));
    read_data(p.card.channel, s.FMT, values);
    // For N = 4, row 3 starts at cell 32 + 3 + 1 = 36. A square row fills 36 to 39, and row 4 then
    // starts at 39 and replaces the surplus. The last row ends exactly at 8N + NTOT, so the
    // surplus never runs past the matrix.
    const std::int32_t first = 8 * n + triangle(i - 1) + 1;
    for (std::int32_t j = 0; j < count; ++j) w.cell(first + j).set_real(values[static_cast<std::size_t>(j)]);
  }
  if (p.card.ISQ == 0)
    io().write(kPrintChannel, "('0N =',I4,/,'0LOWER TRIANGULAR MATRIX READ FROM UNIT',I3)", n, p.card.channel);
  else if (square)
    io().write(kPrintChannel, "('0N =',I4,/,'0SQUARE MATRIX READ FROM UNIT',I3)", n, p.card.channel);
  io().write(kPrintChannel, "(4X,'IN FORMAT ',A72)", s.FMT);
  s.IMAT = 1;
  if (s.header_read)
    io().write(kPrintChannel, "(' DISTANCE MEASURE TYPE ,',I2,' USED WITH ',/,'    ELEMENTS = ',36(A2,1X))",
               s.distance_type, std::span<const std::string>(s.ELSYM.data(), static_cast<std::size_t>(s.NELEM)));
  if (s.LABOFF < 8 * n + s.NTOT) s.NLAB = 0;  // the matrix reached into the label cells
  // With an unchanged count the tree survives, since its cells lie below the matrix. With another
  // count the cell offsets and the sample numbers no longer fit, so tree and labels are dropped.
  if (n != old_n) {
    s.ITREE = 0;
    s.NLAB = 0;
  }
  return true;
}

bool read_tree(InterpreterState& s, WORK& w) {
  const std::int32_t old_n = s.N;
  const auto p = parse([](const std::string& c) { return parse_read_tree(c, open_channels()); });
  if (!p.ok) return bad_parameter();
  const std::int32_t n = p.card.N;
  s.N = n;
  s.NLAB = p.card.NLAB;
  if ((s.NLAB + 8) * n > MAXCEL) return refuse("('0NOT ENOUGHT STORAGE FOR TREE AND LABELS.')");
  // Labels are packed against the end of the work area, away from the matrix that grows from the
  // front. With N = 50 and 10 characters, sample 1 starts at MAXCEL - 499 and sample 50 ends at
  // MAXCEL.
  s.LABOFF = MAXCEL - n * s.NLAB;
  std::vector<char> label(static_cast<std::size_t>(s.NLAB));
  for (std::int32_t i = 1; i <= n; ++i) {
    std::int32_t retired = 0, survivor = 0;
    float level = 0.0f;
    // The 3X skips the column group where punch writes the leaf order, so a punched tree can be
    // read back. The order is recomputed from the pairs when needed.
    read_data(p.card.channel, "(1X,2I4,E12.5,3X,56A1)", retired, survivor, level, std::span<char>(label));
    w.cell(2 * i - 1).set_integer(retired);
    w.cell(2 * i).set_integer(survivor);
    w.cell(2 * n + i).set_real(level);
    const std::int32_t first = s.LABOFF + (i - 1) * s.NLAB + 1;
    for (std::int32_t k = 0; k < s.NLAB; ++k) w.cell(first + k).set_char(label[static_cast<std::size_t>(k)]);
  }
  io().write(kPrintChannel, "('0N =',I4,/,'0TREE READ FROM UNIT',I3)", n, p.card.channel);
  if (s.NLAB != 0) io().write(kPrintChannel, "(4X,'WITH ',I2,'-CHARACTER LABELS')", s.NLAB);
  s.ITREE = 1;
  if (n != old_n) s.IMAT = 0;
  std::int32_t failing = 0;
  TreeFault fault = TreeFault::None;
  // Later routines use the members as cell indices, so the tree must pass here before a card can
  // use it. Levels may rise or fall but not turn back: 0.2, 0.2, 0.5, 0.4 fails at merge 4.
  TRCHEK(n, w.stretch(1, 2 * n), w.stretch(2 * n + 1, n), LevelOrder::Monotone, w.stretch(3 * n + 1, n), failing,
         fault);
  const bool sound = fault == TreeFault::None;
  // Uses triangle(n) instead of NTOT, which still describes the last RM card and may belong to
  // another sample count.
  if (8 * n + triangle(n) > s.LABOFF) s.IMAT = 0;  // the labels overlap the matrix cells
  if (!sound) {
    report("('0BAD INPUT TREE.')");
    s.ITREE = 0;
    return false;
  }
  return true;
}

bool read_labels(InterpreterState& s, WORK& w) {
  const auto p = parse([](const std::string& c) { return parse_read_labels(c, open_channels()); });
  if (!p.ok) return bad_parameter();
  // A length of zero discards the held labels without reading any record.
  if (p.card.NLAB == 0) {
    s.NLAB = 0;
    return true;
  }
  const std::int32_t n = s.N;
  const std::int32_t nlab = p.card.NLAB;
  s.FMT = p.card.FMT;
  s.LABOFF = MAXCEL - n * nlab;
  // The matrix is protected only while one is held; otherwise labels may extend down to the 8N
  // reserved cells.
  if (8 * n + (s.IMAT == 1 ? s.NTOT : 0) > s.LABOFF) return refuse("('0NOT ENOUGH SPACE FOR LABELS.')");
  std::vector<char> chars(static_cast<std::size_t>(n * nlab));
  // A single read covers the labels of all samples in sample order, so the card's format decides
  // how they are spread over records.
  read_data(p.card.channel, s.FMT, std::span<char>(chars));
  for (std::size_t k = 0; k < chars.size(); ++k) w.cell(s.LABOFF + 1 + static_cast<std::int32_t>(k)).set_char(chars[k]);
  s.NLAB = nlab;
  io().write(kPrintChannel, "('0',I2,'-CHARACTER LABELS READ FROM UNIT ',I2,/,4X,'IN FORMAT ',A72)", nlab,
             p.card.channel, s.FMT);
  return true;
}

bool cluster(InterpreterState& s, WORK& w) {
  if (s.IMAT != 1) return refuse("('0NO MATRIX AVAILABLE TO CLUSTER.')");
  const auto p = parse([](const std::string& c) { return parse_cluster(c); });
  if (!p.ok) return bad_parameter();
  const std::int32_t n = s.N;
  const std::int32_t matrix = 8 * n + 1;
  const std::int32_t copy = matrix + s.NTOT;
  // The clustering destroys the matrix; a copy behind it keeps it for later cards when it fits.
  const bool saved = 8 * n + 2 * s.NTOT + n * s.NLAB <= MAXCEL;
  if (saved) {
    std::ranges::copy(w.stretch(matrix, s.NTOT), w.stretch(copy, s.NTOT).begin());
  } else {
    report("('0NOT ENOUGH SPACE TO SAVE MATRIX.  THE MATRIX WILL ','BE DESTROYED IN THE PROCESS OF CLUSTERING.')");
  }
  CLSAGG(n, w.stretch(matrix, s.NTOT), w.stretch(1, 2 * n), w.stretch(2 * n + 1, n), p.card.method(), p.card.kind(),
         w.stretch(3 * n + 1, n), w.stretch(4 * n + 1, n), w.stretch(5 * n + 1, n));
  // Cleared at once, as the cells no longer hold the matrix. Without a saved copy it stays 0, and
  // a further CL card is refused until a matrix is read again.
  s.IMAT = 0;
  // Reorders the pairs in place. Its 2N-1 work cells overlay the scratch handed to CLSAGG, which
  // is finished with by now.
  TRORD1(n, w.stretch(1, 2 * n), w.stretch(1, 2 * n), w.stretch(3 * n + 1, 2 * n - 1));
  s.ITREE = 1;
  const std::string_view kind = kind_word(p.card.kind());
  io().write(kPrintChannel, "('0AGGREGATIVE CLUSTERING OF A ',2A4,A2,' MATRIX-- TYPE ',I1)", kind.substr(0, 4),
             kind.substr(4, 4), kind.substr(8, 2), p.card.METHOD);
  if (saved) {
    std::ranges::copy(w.stretch(copy, s.NTOT), w.stretch(matrix, s.NTOT).begin());
    s.IMAT = 1;
  }
  return true;
}

bool print(InterpreterState& s, WORK& w) {
  if (s.ITREE != 1) return refuse("('0NO TREE AVAILABLE TO PRINT.')");
  const std::int32_t n = s.N;
  const auto p = parse([n](const std::string& c) { return parse_print(c, n, open_channels()); });
  if (!p.ok) return bad_parameter();
  const PrintCard& c = p.card;
  // Suppresses labels for this printout alone; s.NLAB is untouched, so a later PR card can still
  // show them.
  const std::int32_t nl = c.IUNLAB == 1 ? 0 : s.NLAB;
  const std::string_view scale = scale_word(c.scale());
  // The scale word is cut to fit A4,A1, and the spacing word supplies four letters that the
  // literal 'LE SPACE' completes.
  io().write(kPrintChannel, "('0PRINT WITH HORIZONTAL SCALE BY ',A4,A1,' ON UNIT ',I2,' , ',A4,'LE SPACE')",
             scale.substr(0, 4), scale.substr(4, 1), c.IOUT, spacing_word(c.spacing()));
  if (c.IUNLAB == 1) report("(4X,'UNLABELED')");
  if (c.IALIGN == 1) report("(4X,'LABELS ALIGNED')");
  if (c.ICUT == 1) io().write(kPrintChannel, "(4X,'CUTOFFS--',2F13.4)", c.CUT1, c.CUT2);
  if (c.IWIDTH != kPageWidth) io().write(kPrintChannel, "(4X,'PAGE WIDTH-- ',I3)", c.IWIDTH);
  page_header(s, c.IOUT);
  std::int32_t error = 0;  // a page too narrow prints nothing and is not reported
  const std::span<const Cell> labels =
      nl == 0 ? std::span<const Cell>() : std::span<const Cell>(w.stretch(s.LABOFF + 1, n * nl));
  // The last work stretch ends at cell 8N-1, just short of the matrix at 8N+1, so printing leaves
  // a held matrix intact.
  TRPRNT(n, w.stretch(1, 2 * n), w.stretch(2 * n + 1, n), nl, labels, c.IOUT, c.spacing(), c.IALIGN == 1, c.scale(),
         c.IWIDTH, c.ICUT == 1, c.CUT1, c.CUT2, w.stretch(3 * n + 1, n), w.stretch(4 * n + 1, n),
         w.stretch(5 * n + 1, n), w.stretch(6 * n + 1, 2 * n - 1), error);
  if (c.IOUT == kPrintChannel) page_header(s, kPrintChannel);
  return true;
}

bool punch(InterpreterState& s, WORK& w) {
  if (s.ITREE != 1) return refuse("('0NO TREE AVAILABLE TO PUNCH.')");
  const auto p = parse([](const std::string& c) { return parse_punch(c, open_channels()); });
  if (!p.ok) return bad_parameter();
  const std::int32_t n = s.N;
  const int channel = p.card.channel;
  io().write(kPrintChannel, "('0PUNCH TREE ON UNIT ',I2)", channel);
  if (channel == kPrintChannel) page_header(s, kPrintChannel);
  // Needed for the leaf order in cells 3N+1 to 4N. The pairs are converted and restored inside, so
  // the members written below are again sample numbers.
  TRWALK(n, w.stretch(1, 2 * n), w.stretch(3 * n + 1, n), w.stretch(4 * n + 1, n), w.stretch(5 * n + 1, 2 * n - 1));
  // The Nth pair belongs to no merge but is written on the last record, so it is zeroed to keep
  // leftovers out of the file. For N = 5 these are cells 9 and 10.
  w.cell(2 * n - 1).set_integer(0);
  w.cell(2 * n).set_integer(0);
  const std::int32_t nlab = std::min(s.NLAB, kTreeLabelMax);
  std::vector<char> label(static_cast<std::size_t>(nlab));
  for (std::int32_t i = 1; i <= n; ++i) {
    // The step between labels is the full stored length, even where fewer characters are written.
    const std::int32_t first = s.LABOFF + (i - 1) * s.NLAB + 1;
    for (std::int32_t k = 0; k < nlab; ++k) label[static_cast<std::size_t>(k)] = w.cell(first + k).character();
    // Three lists share the record number: merge I, the sample at position I, the label of I.
    io().write(channel, "(1X,2I4,E12.5,I3,56A1)", w.cell(2 * i - 1).integer(), w.cell(2 * i).integer(),
               w.cell(2 * n + i).real(), w.cell(3 * n + i).integer(), std::span<const char>(label));
  }
  if (channel == kPrintChannel) page_header(s, kPrintChannel);
  return true;
}

}  // namespace

void fail_end_of_file(int channel, std::string what) {
  recordio::Error e(std::move(what));
  e.file = io().file_name(channel);
  e.channel = channel;
  // The record that was not there follows the last one read: after 12 records the error names
  // record 13.
  e.record = io().record_number(channel) + 1;
  e.full = e.describe();
  throw e;
}

void run_cards(InterpreterState& s, WORK& w) {
  for (bool go_on = true; go_on;) {
    std::string code(2, ' ');
    if (io().read(kCardChannel, "(A2)", code) == recordio::ReadStatus::End) {
      report("('0END OF FILE ENCOUNTERED READING CONTROL CARDS.')");
      break;
    }
    // Logged before the lookup, so the code that stops a job is visible above its message.
    io().write(kPrintChannel, "('0CONTROL CARD-- ',A2)", code);
    const auto c = look_up(code);
    if (!c) {
      report("('0UNRECOGNIZED CONTROL CODE.')");
      break;
    }
    // The breaks leave just the switch; the loop ends through go_on, which a comment card leaves
    // true.
    switch (*c) {
      case Code::Comment: break;
      case Code::TI: go_on = title(s); break;
      case Code::RM: go_on = read_matrix(s, w); break;
      case Code::RT: go_on = read_tree(s, w); break;
      case Code::RL: go_on = read_labels(s, w); break;
      case Code::CL: go_on = cluster(s, w); break;
      case Code::PR: go_on = print(s, w); break;
      case Code::PU: go_on = punch(s, w); break;
      case Code::ST: go_on = false; break;
    }
  }
  // Reached after a stop card, a refusal, an unknown code or the end of the deck, but not when a
  // recordio::Error is thrown, since that passes straight through to the caller.
  report("('0JOB TERMINATED.')");
}

}  // namespace darnek
