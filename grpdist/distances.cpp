/*
 * Works out the figures of the report from the group and sample tables and writes nothing itself.
 * measure_samples runs measure_pair over the groups of a sample and then nearest_groups, which
 * needs that sample's dcb and deu already filled. relate_groups and dilute_groups compare two
 * groups and use no sample. ELD, DEV and FAC hold the result of one call at a time, so a caller
 * must use them before the next call overwrites them.
 */
#include "grpdist/distances.hpp"

#include <cmath>
#include <string>

#include "recordio/recordio.hpp"

namespace grpdist {
namespace {

// A divisor of zero is the failure stop; the message is built only then.
template <class Describe> void check_divisor(float divisor, Describe describe) {
  if (divisor == 0.0f) recordio::fail("division by zero: " + describe());
}

std::string element_of_group(int e, int g) { return "element " + std::to_string(e) + " of group " + std::to_string(g); }

}  // namespace

void measure_pair(GroupTables& t, int s, int g, int NE) {
  float sum_abs = 0.0f;
  float sum_sq = 0.0f;
  std::int32_t within_one = 0;
  std::int32_t beyond_two = 0;
  for (int e = 1; e <= NE; ++e) {
    float spread = t.gsprd(g, e);
    check_divisor(spread, [&] { return "the spread of " + element_of_group(e, g) + " is zero"; });
    float diff = t.conc(s, e) - t.gmean(g, e);
    float d = diff / spread;
    float a = std::fabs(d);
    t.ELD[static_cast<std::size_t>(e - 1)] = a;
    sum_abs = sum_abs + a;
    float sq = d * d;
    sum_sq = sum_sq + sq;
    // With centre 10 and spread 2, a concentration of 12 gives 1.0 and counts as within one, 15
    // gives 2.5 and counts as beyond two, and 13 gives 1.5 and counts in neither, so the two
    // counts need not add up to NE.
    if (a <= 1.0f) ++within_one;
    if (a > 2.0f) ++beyond_two;
  }
  t.dcb(s, g) = sum_abs;
  t.deu(s, g) = std::sqrt(sum_sq);
  t.nle1(s, g) = within_one;
  t.ngt2(s, g) = beyond_two;
}

void nearest_groups(GroupTables& t, int s, int NG) {
  // Subtle: group 1 is the start even when NG is 0 or less (its name is then blank).
  int best_cb = 1, best_eu = 1;
  for (int g = 1; g <= NG; ++g) {
    if (t.dcb(s, g) < t.dcb(s, best_cb)) best_cb = g;
    if (t.deu(s, g) < t.deu(s, best_eu)) best_eu = g;
  }
  t.IBCB[static_cast<std::size_t>(s - 1)] = best_cb;
  t.IBEU[static_cast<std::size_t>(s - 1)] = best_eu;
}

void measure_samples(GroupTables& t, const Counts& c, const std::function<void(int, int)>& after_pair) {
  for (int s = 1; s <= c.NS; ++s) {
    for (int g = 1; g <= c.NG; ++g) {
      measure_pair(t, s, g, c.NE);
      // The call has to come here: ELD still holds the deviations of this pair and is overwritten
      // for the next group.
      if (after_pair) after_pair(s, g);
    }
    nearest_groups(t, s, c.NG);
  }
}

Relation relate_groups(GroupTables& t, int g1, int g2, int NE) {
  Relation r;
  for (int e = 1; e <= NE; ++e) {
    float spread = t.gsprd(g1, e);
    check_divisor(spread, [&] { return "the spread of " + element_of_group(e, g1) + " is zero"; });
    float diff = t.gmean(g1, e) - t.gmean(g2, e);
    // The spread is that of g1 alone, so the order of the groups matters: centres 10 and 14 with
    // spreads 2 and 4 give -2 for (g1, g2) and +1 the other way round.
    float dev = diff / spread;
    t.DEV[static_cast<std::size_t>(e - 1)] = dev;
    r.sum = r.sum + std::fabs(dev);
  }
  float n = static_cast<float>(NE);
  check_divisor(n, [&] { return "average distance of groups " + std::to_string(g1) + " and " + std::to_string(g2) + " over 0 elements"; });
  r.average = r.sum / n;
  return r;
}

Dilution dilute_groups(GroupTables& t, int g1, int g2, int NE) {
  Dilution d;
  float sum = 0.0f;
  for (int e = 1; e <= NE; ++e) {
    float centre = t.gmean(g1, e);
    check_divisor(centre, [&] { return "the centre of " + element_of_group(e, g1) + " is zero in the dilution factors"; });
    float fac = t.gmean(g2, e) / centre;
    t.FAC[static_cast<std::size_t>(e - 1)] = fac;
    sum = sum + fac;
  }
  float n = static_cast<float>(NE);
  check_divisor(n, [&] { return "average dilution factor of groups " + std::to_string(g1) + " and " + std::to_string(g2) + " over 0 elements"; });
  d.average = sum / n;
  float sq = 0.0f;
  // A second pass, because the average is known only after the first. Factors 1, 2 and 3 give
  // average 2, squares adding up to 2, and sd = sqrt(2) / 2 = 0.7071.
  for (int e = 1; e <= NE; ++e) {
    float dev = t.FAC[static_cast<std::size_t>(e - 1)] - d.average;
    float dev2 = dev * dev;
    sq = sq + dev2;
  }
  float n1 = static_cast<float>(NE - 1);
  check_divisor(n1, [&] { return "dilution standard deviation of groups " + std::to_string(g1) + " and " + std::to_string(g2) + " with 1 element (NE - 1 is 0)"; });
  d.sd = std::sqrt(sq) / n1;
  return d;
}

}  // namespace grpdist
