// The distance report: records written as they stand (no carriage control).
#pragma once

#include "grpdist/build.hpp"
#include "grpdist/tables.hpp"

namespace grpdist {

// The listing of one sample-group pair: a line of asterisks, the names, and the |d| of every
// element, five element numbers and values to a line.
void write_pair_listing(GroupTables& t, int s, int g, int NE, int channel);

// The heading, the city-block table and the Euclidean table, in blocks of the build's width or
// in one block.
void write_distance_tables(GroupTables& t, const Counts& c, const Build& b, int channel);

// The GROUP RELATIONSHIPS heading and, when there is more than one group, every ordered pair of
// groups with its standardized differences, their sum and their average.
void write_group_relationships(GroupTables& t, const Counts& c, int channel);

// The dilution factors of every group against every other group.
void write_dilution_factors(GroupTables& t, const Counts& c, int channel);

}  // namespace grpdist
