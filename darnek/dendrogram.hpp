// The dendrogram printer: one line per sample in the leaf order of the tree, merges drawn as
// vertical bars further right the higher (for similarities the lower) their level.
#pragma once

#include <cstdint>
#include <span>

#include "darnek/cells.hpp"
#include "darnek/choices.hpp"

namespace darnek {

// TRPRNT(N, pairs, levels, NL, LAB, IOUT, ISPACE, IALIGN, ISCALE, IWIDTH, ICUT, CUT1, CUT2,
//        leaf order, neighbour merges, display levels, node vector, error code).
//   pairs        2(N-1) integer cells, representative form; converted to node form and back, so
//                they come back unchanged (also when nothing is printed).
//   levels       N-1 real cells, printed as given.
//   nl, labels   nl characters per sample, one character per cell, sample I in cells
//                (I-1)*nl+1 to I*nl of `labels`; nl 0 prints no labels (labels may be empty).
//   iout         an open channel of recordio::io(); every record begins with a blank carriage
//                control character. Only the dendrogram lines are written.
//   align        true: labels aligned at the left; false: attached to the tree.
//   iwidth       page width in columns; above 132 the tree is laid out for 132.
//   cut          true when cut1 (lower) and cut2 (upper cutoff, in the units of the levels) apply.
//   leaf_order   work, N cells;  neighbours: work, N cells;  display: work, N cells (reals);
//   nodes        work, 2N-1 cells. The interpreter passes W1, W2, W3 and W4 onwards (cells
//                3N+1, 4N+1, 5N+1, 6N+1 to 8N-1).
//   error        out: 0 printed, 1 page too narrow (nothing printed).
void TRPRNT(std::int32_t n, std::span<Cell> pairs, std::span<const Cell> levels, std::int32_t nl,
            std::span<const Cell> labels, int iout, Spacing ispace, bool align, Scale iscale, std::int32_t iwidth,
            bool cut, float cut1, float cut2, std::span<Cell> leaf_order, std::span<Cell> neighbours,
            std::span<Cell> display, std::span<Cell> nodes, std::int32_t& error);

}  // namespace darnek
