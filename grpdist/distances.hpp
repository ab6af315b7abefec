// The computation of the group-distance program, apart from its dialogue and report: the
// standardized deviations of a sample from a group, the city-block and Euclidean distances and
// their counts, the nearest groups, the standardized differences between two groups' centres
// and the dilution factors. Everything is 32-bit, every partial sum rounded as it is stored.
//
// Every division is checked before it is made; a zero divisor is the failure stop naming it
// (recordio::Error), never an infinite value in the report.
#pragma once

#include <functional>

#include "grpdist/tables.hpp"

namespace grpdist {

// One sample against one group over elements 1..NE: d = (CONC - GMEAN) / GSPRD per element,
// |d| into ELD; DCB = the sum of |d|, DEU = the square root of the sum of d squared; NLE1 counts
// |d| <= 1.0 (an element exactly one spread away is within it), NGT2 counts |d| > 2.0.
void measure_pair(GroupTables& t, int s, int g, int NE);

// IBCB(s) and IBEU(s): start with group 1 and move only to a strictly smaller distance, so of
// two groups at the same distance the lower number is named.
void nearest_groups(GroupTables& t, int s, int NG);

// Every sample (outer loop) against every group (inner loop), then its nearest groups.
// `after_pair(s, g)`, when given, is called right after each pair is measured.
void measure_samples(GroupTables& t, const Counts& c, const std::function<void(int, int)>& after_pair = {});

// Group G1 against group G2: DEV(E) = (GMEAN(G1,E) - GMEAN(G2,E)) / GSPRD(G1,E), signed; the
// sum of |DEV| and that sum over NE.
struct Relation {
  float sum = 0;
  float average = 0;
};
Relation relate_groups(GroupTables& t, int g1, int g2, int NE);

// Dilution of group G2 relative to G1: FAC(E) = GMEAN(G2,E) / GMEAN(G1,E); AVG = the sum of FAC
// over NE; SD = the square root of the sum of (FAC - AVG) squared, divided by NE - 1 (the
// square root is taken before the division, so this is not the textbook standard deviation).
struct Dilution {
  float average = 0;
  float sd = 0;
};
Dilution dilute_groups(GroupTables& t, int g1, int g2, int NE);

}  // namespace grpdist
