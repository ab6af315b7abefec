#include "darnek/dendrogram.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "darnek/tree.hpp"
#include "recordio/recordio.hpp"

namespace darnek {

namespace {

constexpr std::size_t at(std::int32_t one_based) { return static_cast<std::size_t>(one_based - 1); }

// The printer's two line buffers, one character per cell: the persistent line carries the bars
// that stay open from one printed line to the next; the output line is set from it, marked and
// printed.
struct LINES {
  static constexpr std::int32_t kCells = 118;
  std::array<char, kCells> persistent;
  std::array<char, kCells> output;
};

// The widest page laid out: 14 columns before the tree and the 118 cells of the buffers.
constexpr std::int32_t kWidestPage = 132;

constexpr char kBlank = ' ', kLine = '-', kBar = 'I', kBarTop = '.', kBarBottom = '\'';

// The horizontal layout of one print: the scale and the buffer columns.
struct Layout {
  float lo = 0, hi = 0, scale = 0;
  std::int32_t off = 0, ncols = 0;

  // col(x) = 2*INT((x - LO)*SCALE + 0.5) + OFF + 2. Subtle: a display level below LO (possible
  // under VALUE with levels that are not monotone) is placed at LO, and the real is limited
  // before it is truncated, so a level far above HI (or not a number) gives a column beyond
  // every buffer column instead of an integer overflow.
  std::int32_t col(float x) const {
    const float steps = (x - lo) * scale + 0.5f;
    std::int32_t whole = 0;
    if (steps >= 1.0f) whole = steps < 1000.0f ? static_cast<std::int32_t>(steps) : 1000;
    return 2 * whole + off + 2;
  }
};

// INT of a real (truncation toward zero), limited to +-1000 so that it never overflows; the
// layout never needs more than 118 columns.
inline std::int32_t whole_part(float r) {
  if (r >= 1000.0f) return 1000;
  if (r <= -1000.0f) return -1000;
  return r == r ? static_cast<std::int32_t>(r) : 0;
}

// Reads and writes of the 1-based node vector entries and the other integer work cells.
inline std::int32_t get(std::span<const Cell> v, std::int32_t i) { return v[at(i)].integer(); }
inline void put(std::span<Cell> v, std::int32_t i, std::int32_t x) { v[at(i)].set_integer(x); }

// Character J of the label of sample S; a blank beyond the label cells handed over.
inline char label_char(std::span<const Cell> labels, std::int32_t nl, std::int32_t s, std::int32_t j) {
  const std::size_t i = static_cast<std::size_t>((s - 1) * nl + (j - 1));
  return i < labels.size() ? labels[i].character() : kBlank;
}

// Number of characters from the first to the last non-blank one of sample S's label.
std::int32_t trimmed_length(std::span<const Cell> labels, std::int32_t nl, std::int32_t s) {
  std::int32_t first = 0, last = 0;
  for (std::int32_t j = 1; j <= nl; ++j)
    if (label_char(labels, nl, s, j) != kBlank) {
      if (first == 0) first = j;
      last = j;
    }
  return first == 0 ? 0 : last - first + 1;
}

// Display levels H, cutoffs and scale: H rises from the first merge
// to the last. The scale ends at merge NTOP, the last merge not above the upper cutoff.
void display_levels(std::int32_t n, std::span<const Cell> pairs, std::span<const Cell> levels, Scale iscale,
                            bool cut, float cut1, float cut2, std::span<Cell> h, Layout& lay) {
  const std::int32_t last = n - 1;
  const bool negated = levels[0].real() > levels[at(last)].real();
  for (std::int32_t k = 1; k <= last; ++k) {
    const float v = levels[at(k)].real();
    h[at(k)].set_real(negated ? -v : v);
  }
  std::int32_t ntop = last;
  if (cut) {
    const float c1 = negated ? -cut2 : cut1, c2 = negated ? -cut1 : cut2;
    for (std::int32_t k = 1; k <= last; ++k) {
      if (h[at(k)].real() < c1) h[at(k)].set_real(c1);
      if (h[at(k)].real() > c2) {
        ntop = k - 1;
        break;
      }
    }
    ntop = std::max(ntop, 1);
  }
  switch (iscale) {
    case Scale::Depth: {
      // Depth below the root; pairs are in node form here.
      float lowest = ntop < last ? 1.0f : 0.0f;
      h[at(last)].set_real(lowest);
      for (std::int32_t k = last; k >= 1; --k) {
        const float dk = h[at(k)].real();
        for (int m = 0; m < 2; ++m) {
          const std::int32_t node = pairs[static_cast<std::size_t>(2 * (k - 1) + m)].integer();
          if (node <= n) continue;
          const std::int32_t c = node - n;
          float dc;
          if (c > ntop) dc = 1.0f;
          else if (levels[at(c)].real() == levels[at(k)].real()) dc = dk;
          else dc = dk - 1.0f;
          h[at(c)].set_real(dc);
          lowest = std::min(lowest, dc);
        }
      }
      lay.lo = lowest;
      lay.hi = 0.0f;
      break;
    }
    case Scale::Rank: {
      float previous = h[0].real(), rank = 1.0f;
      h[0].set_real(rank);
      for (std::int32_t k = 2; k <= last; ++k) {
        const float v = h[at(k)].real();
        if (v != previous) rank += 1.0f;
        previous = v;
        h[at(k)].set_real(rank);
      }
      lay.lo = 1.0f;
      lay.hi = h[at(ntop)].real();
      break;
    }
    case Scale::Value:
      lay.lo = h[0].real();
      lay.hi = h[at(ntop)].real();
      break;
  }
}

// Parent entries and last-child marks: entry(node) = the merge that holds it, negated
// where the node's connection ends the bar of that merge. A merge drawn in its parent's column
// shares the parent's bar, which so opens once and closes once.
void parent_entries(std::int32_t n, std::span<const Cell> pairs, std::span<const Cell> h, const Layout& lay,
                    std::span<Cell> nodes) {
  const std::int32_t root = n - 1;
  put(nodes, 2 * n - 1, 0);
  for (std::int32_t k = root; k >= 1; --k) {
    const std::int32_t first = pairs[static_cast<std::size_t>(2 * (k - 1))].integer();
    const std::int32_t second = pairs[static_cast<std::size_t>(2 * (k - 1) + 1)].integer();
    put(nodes, first, k);
    put(nodes, second, -k);
    if (k == root) continue;
    const std::int32_t own = get(nodes, n + k);
    const std::int32_t parent = own < 0 ? -own : own;
    if (lay.col(h[at(k)].real()) != lay.col(h[at(parent)].real())) continue;
    if (own < 0) {
      put(nodes, n + k, -own);  // the bar now ends at this merge's own last child
    } else {
      put(nodes, second, k);  // the shared bar goes on below this merge
    }
  }
}

// The column at which node X connects to its parent: beyond the buffer (NCOLS + 1) for the root
// and for a parent drawn beyond it.
std::int32_t parent_column(std::int32_t x, std::span<const Cell> h, std::span<const Cell> nodes, const Layout& lay) {
  const std::int32_t entry = get(nodes, x);
  if (entry == 0) return lay.ncols + 1;
  const std::int32_t c = lay.col(h[at(entry < 0 ? -entry : entry)].real());
  return std::min(c, lay.ncols + 1);
}

}  // namespace

void TRPRNT(std::int32_t n, std::span<Cell> pairs, std::span<const Cell> levels, std::int32_t nl,
            std::span<const Cell> labels, int iout, Spacing ispace, bool align, Scale iscale, std::int32_t iwidth,
            bool cut, float cut1, float cut2, std::span<Cell> leaf_order, std::span<Cell> neighbours,
            std::span<Cell> display, std::span<Cell> nodes, std::int32_t& error) {
  recordio::Routine here("TRPRNT");
  static LINES lines;
  error = 0;
  TRWALK(n, pairs, leaf_order, neighbours, nodes);
  TRALFM(n, pairs, pairs, nodes);

  // Label width: the trimmed length of each attached label is kept in the node vector.
  std::int32_t lwid = 0;
  if (nl > 0 && align) {
    lwid = nl;
  } else if (nl > 0) {
    for (std::int32_t s = 1; s <= n; ++s) {
      const std::int32_t t = trimmed_length(labels, nl, s);
      put(nodes, s, t);
      lwid = std::max(lwid, t);
    }
  }

  Layout lay;
  display_levels(n, pairs, levels, iscale, cut, cut1, cut2, display, lay);

  // Width. A page wider than the buffers is laid out as the widest page they hold.
  std::int32_t ncols = std::min(iwidth, kWidestPage) - lwid - 14;
  if (ncols < 3) {
    error = 1;
  } else {
    const float range = lay.hi - lay.lo;
    const std::int32_t nstep = iscale == Scale::Value ? n : whole_part(range);
    ncols = std::min(ncols, 2 * number_of(ispace) * nstep + 3);
    lay.scale = lay.lo < lay.hi ? static_cast<float>((ncols - 3) / 2) / range : 0.0f;

    // Offset: attached labels push the tree right just far enough for the label reaching
    // furthest left to start in buffer column 1.
    lay.off = lwid;
    if (nl > 0 && !align) {
      std::int32_t m = lwid;
      lay.off = 0;
      for (std::int32_t k = 1; k < n; ++k)
        for (int j = 0; j < 2; ++j) {
          const std::int32_t s = pairs[static_cast<std::size_t>(2 * (k - 1) + j)].integer();
          if (s > n) continue;
          m = std::min(m, lay.col(display[at(k)].real()) - 2 + lwid - get(nodes, s));
        }
      lay.off = lwid - m;
    }
    lay.ncols = std::min(lay.col(lay.hi) + 1, LINES::kCells);

    parent_entries(n, pairs, display, lay, nodes);

    // Drawing.
    const std::size_t width = static_cast<std::size_t>(lay.ncols);
    std::fill(lines.persistent.begin(), lines.persistent.end(), kBlank);
    auto& out = lines.output;
    auto& keep = lines.persistent;
    auto mark = [&](std::int32_t c, char g) {
      if (c >= 1 && c <= lay.ncols) out[at(c)] = g;
    };
    // Connecting node X at column C opens a bar, carries it on or, at the last child, closes it.
    auto connect = [&](std::int32_t x, std::int32_t c) {
      if (c < 1 || c > lay.ncols) return;
      if (keep[at(c)] == kBlank) out[at(c)] = kBarTop;
      keep[at(c)] = kBar;
      if (get(nodes, x) < 0) {
        out[at(c)] = kBarBottom;
        keep[at(c)] = kBlank;
      }
    };
    const std::span<const char> printed(out.data(), width);
    const bool single = ispace == Spacing::Single;
    for (std::int32_t p = 1; p <= n; ++p) {
      out = keep;
      float level = 0.0f;
      if (p >= 2) {
        const std::int32_t k = get(neighbours, p - 1);
        level = levels[at(k)].real();
        const std::int32_t ck = lay.col(display[at(k)].real());
        const std::int32_t cp = parent_column(n + k, display, nodes, lay);
        for (std::int32_t c = std::max(ck + 1, 1); c <= cp - 1 && c <= lay.ncols; ++c) out[at(c)] = kLine;
        if (cp <= lay.ncols) connect(n + k, cp);
        if (!single) {
          recordio::io().write(iout, "(1X,1P,E8.3E1,6X,118A1)", level, printed);
          out = keep;
        }
      }
      const std::int32_t leaf = get(leaf_order, p);
      const std::int32_t cp = parent_column(leaf, display, nodes, lay);
      if (lwid > 0 && align) {
        for (std::int32_t j = 1; j <= nl; ++j) mark(j, label_char(labels, nl, leaf, j));
      } else if (lwid > 0) {
        std::int32_t j = nl;
        while (j >= 1 && label_char(labels, nl, leaf, j) == kBlank) --j;
        for (std::int32_t c = cp - 2; j >= 1 && c >= 1; --j, --c) mark(c, label_char(labels, nl, leaf, j));
      }
      mark(cp - 1, kLine);
      if (cp <= lay.ncols) connect(leaf, cp);
      if (single && p >= 2) recordio::io().write(iout, "(1X,1P,E8.3E1,I5,1X,118A1)", level, leaf, printed);
      else recordio::io().write(iout, "(9X,I5,1X,118A1)", leaf, printed);
    }
  }
  TRSTFM(n, pairs, pairs, nodes);
}

}  // namespace darnek
