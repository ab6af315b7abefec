// The two files WENTROP writes: the similarity matrix file that DARNEK reads, and the printable
// sorted matrix file with every specimen's nearest neighbours. Both are written without carriage
// control: every character of a record is kept.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "wentrop/run.hpp"

namespace wentrop {

// Records 1 to 6 of the similarity matrix file: identification, coefficient and variate count,
// symbols, title and input file, data form, number of specimens.
void write_matrix_header(int channel, const WentropRun& r, std::int16_t n);

// Row I of the lower triangle, d[0..I-1] (the diagonal last): ceil(I/8) records, each led by I.
void write_matrix_row(int channel, int i, std::span<const float> d);

// The identifiers in input order, ten to a record; nothing for none.
void write_identifiers(int channel, std::span<const std::string> ids);

// The sorted matrix file's heading, written before the transforms.
void write_sorted_heading(int channel, const WentropRun& r, std::int16_t n);

// Orders a row in place, with `order` the specimen index of each place: distances upwards,
// similarities downwards, by a selection sort in which among equal values the one met last in
// the scan takes the place. Only the first `places` places are settled (what the block prints),
// exactly as the full sort would leave them.
void sort_row(std::span<float> d, std::span<std::int16_t> order, bool distance, int places);

// The block of one specimen: its first identifier alone, then up to seven entries to a line.
void write_sorted_block(int channel, const std::array<std::string, kMaxSpecimens>& ids,
                        std::span<const std::int16_t> order, std::span<const float> d, int nsort);

}  // namespace wentrop
