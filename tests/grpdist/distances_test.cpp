// Distances, counts, nearest groups, group relationships and dilution factors, on small tables
// whose results are worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "grpdist/distances.hpp"
#include "recordio/recordio.hpp"

namespace grpdist {
namespace {

// One group and one sample over the given elements.
struct Pair {
  std::vector<float> conc, mean, spread;
};

GroupTables one_pair(const Pair& p) {
  GroupTables t(kGrpdist);
  for (std::size_t e = 0; e < p.conc.size(); ++e) {
    int el = static_cast<int>(e) + 1;
    t.conc(1, el) = p.conc[e];
    t.gmean(1, el) = p.mean[e];
    t.gsprd(1, el) = p.spread[e];
  }
  return t;
}

TEST(MeasurePair, DistancesAndCountsAtTheBoundaries) {
  // Reference values worked by hand; every d is a small binary fraction, so the 32-bit results
  // are exact and compared exactly (the square roots to one unit in the last place).
  struct Row {
    const char* what;
    Pair p;
    float dcb, deu;
    int nle1, ngt2;
  };
  const std::vector<Row> rows = {
      // d = 1, -1, 0, 2: |d| exactly 1.0 counts as within one spread; exactly 2.0 is not beyond two
      {"exact one and two", {{12, 8, 10, 13}, {10, 10, 10, 10}, {2, 2, 1, 1.5f}}, 4.0f, std::sqrt(6.0f), 3, 0},
      // d = -2.5, 0.5: only the first is beyond two spreads; the second is within one
      {"beyond two", {{5, 11}, {10, 10}, {2, 2}}, 3.0f, std::sqrt(6.5f), 1, 1},
      // d = 1.0000001 (just above one), -2.0000002 (just beyond two)
      {"just past the boundaries",
       {{std::nextafter(1.0f, 2.0f), -std::nextafter(2.0f, 3.0f)}, {0, 0}, {1, 1}},
       std::nextafter(1.0f, 2.0f) + std::nextafter(2.0f, 3.0f), -1, 0, 1},
      // no elements: both sums start at zero for every pair
      {"no elements", {{}, {}, {}}, 0.0f, 0.0f, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    GroupTables t = one_pair(r.p);
    t.dcb(1, 1) = 99;  // left over from an earlier pair: must be replaced
    measure_pair(t, 1, 1, static_cast<int>(r.p.conc.size()));
    EXPECT_EQ(t.dcb(1, 1), r.dcb);
    if (r.deu >= 0) {
      EXPECT_FLOAT_EQ(t.deu(1, 1), r.deu);
    }
    EXPECT_EQ(t.nle1(1, 1), r.nle1);
    EXPECT_EQ(t.ngt2(1, 1), r.ngt2);
  }
}

TEST(MeasurePair, KeepsEveryElementsDeviationForTheListing) {
  GroupTables t = one_pair({{12, 8, 10, 13}, {10, 10, 10, 10}, {2, 2, 1, 1.5f}});
  measure_pair(t, 1, 1, 4);
  // |d| by hand: 1, 1, 0, 2
  EXPECT_EQ(t.ELD[0], 1.0f);
  EXPECT_EQ(t.ELD[1], 1.0f);
  EXPECT_EQ(t.ELD[2], 0.0f);
  EXPECT_EQ(t.ELD[3], 2.0f);
}

TEST(MeasurePair, SumsAreRoundedToThirtyTwoBitsAsTheyAreStored) {
  // d = 2**24, 1, 1: in 32 bits 2**24 + 1 rounds back to 2**24 (ties to even) twice, so the
  // city-block sum stays 16777216; a 64-bit sum would give 16777218. Exact comparison.
  GroupTables t = one_pair({{16777216.0f, 1, 1}, {0, 0, 0}, {1, 1, 1}});
  measure_pair(t, 1, 1, 3);
  EXPECT_EQ(t.dcb(1, 1), 16777216.0f);
}

TEST(NearestGroups, StrictlySmallerReplacesSoTiesKeepTheLowerGroup) {
  struct Row {
    const char* what;
    std::vector<float> dcb, deu;
    int ibcb, ibeu;
  };
  const std::vector<Row> rows = {
      {"tie of groups 2 and 3", {3, 2, 2, 5}, {1.5f, 0.5f, 0.5f, 0.25f}, 2, 4},
      {"all equal", {1, 1, 1}, {2, 2, 2}, 1, 1},
      {"last is nearest", {4, 3, 2}, {4, 3, 1}, 3, 3},
      {"one group", {7}, {7}, 1, 1},
      {"no groups: group 1 stands", {}, {}, 1, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    GroupTables t(kGrpdist);
    for (std::size_t g = 0; g < r.dcb.size(); ++g) {
      t.dcb(1, static_cast<int>(g) + 1) = r.dcb[g];
      t.deu(1, static_cast<int>(g) + 1) = r.deu[g];
    }
    nearest_groups(t, 1, static_cast<int>(r.dcb.size()));
    EXPECT_EQ(t.IBCB[0], r.ibcb);
    EXPECT_EQ(t.IBEU[0], r.ibeu);
  }
}

TEST(MeasureSamples, SamplesOuterGroupsInnerAndEveryPairSeen) {
  GroupTables t(kGrpdist1);
  Counts c{3, 2, 1};
  for (int g = 1; g <= 3; ++g) {
    t.gmean(g, 1) = static_cast<float>(g);
    t.gsprd(g, 1) = 1;
  }
  t.conc(1, 1) = 3;  // distances 2, 1, 0: group 3 nearest
  t.conc(2, 1) = 1;  // distances 0, 1, 2: group 1 nearest
  std::vector<std::pair<int, int>> seen;
  measure_samples(t, c, [&](int s, int g) {
    seen.emplace_back(s, g);
    EXPECT_EQ(t.ELD[0], std::fabs(t.conc(s, 1) - static_cast<float>(g)));  // this pair's |d|
  });
  const std::vector<std::pair<int, int>> order = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}};
  EXPECT_EQ(seen, order);
  EXPECT_EQ(t.IBCB[0], 3);
  EXPECT_EQ(t.IBEU[1], 1);
}

TEST(RelateGroups, DividesByTheSpreadsOfTheFirstGroupSoPairsAreNotSymmetric) {
  GroupTables t(kGrpdist);
  // group 1: centres 10, 20, spreads 2, 4; group 2: centres 14, 18, spreads 1, 1
  t.gmean(1, 1) = 10, t.gmean(1, 2) = 20, t.gsprd(1, 1) = 2, t.gsprd(1, 2) = 4;
  t.gmean(2, 1) = 14, t.gmean(2, 2) = 18, t.gsprd(2, 1) = 1, t.gsprd(2, 2) = 1;
  // By hand: (1,2): DEV = -4/2, 2/4 = -2, 0.5; SUM 2.5, average 1.25.
  Relation r12 = relate_groups(t, 1, 2, 2);
  EXPECT_EQ(t.DEV[0], -2.0f);
  EXPECT_EQ(t.DEV[1], 0.5f);
  EXPECT_EQ(r12.sum, 2.5f);
  EXPECT_EQ(r12.average, 1.25f);
  // (2,1): DEV = 4/1, -2/1 = 4, -2; SUM 6, average 3.
  Relation r21 = relate_groups(t, 2, 1, 2);
  EXPECT_EQ(t.DEV[0], 4.0f);
  EXPECT_EQ(t.DEV[1], -2.0f);
  EXPECT_EQ(r21.sum, 6.0f);
  EXPECT_EQ(r21.average, 3.0f);
}

TEST(DiluteGroups, StandardDeviationIsTheRootOfTheSumOverNeMinusOne) {
  struct Row {
    const char* what;
    std::vector<float> g1, g2;
    float average, sd;
  };
  // By hand. FAC 1, 2, 3: AVG 2; sum of squares 2; sqrt(2) / 2 = 0.70710677 (the textbook
  // standard deviation would be 1). FAC 2, 4: AVG 3; sqrt(2) / 1. Tolerance: FLOAT_EQ (4 ulp),
  // for the 32-bit square root.
  const std::vector<Row> rows = {
      {"three elements", {10, 10, 10}, {10, 20, 30}, 2.0f, std::sqrt(2.0f) / 2.0f},
      {"two elements", {5, 5}, {10, 20}, 3.0f, std::sqrt(2.0f)},
      {"equal centres", {4, 8}, {4, 8}, 1.0f, 0.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    GroupTables t(kGrpdist);
    for (std::size_t e = 0; e < r.g1.size(); ++e) {
      t.gmean(1, static_cast<int>(e) + 1) = r.g1[e];
      t.gmean(2, static_cast<int>(e) + 1) = r.g2[e];
    }
    Dilution d = dilute_groups(t, 1, 2, static_cast<int>(r.g1.size()));
    EXPECT_FLOAT_EQ(d.average, r.average);
    EXPECT_FLOAT_EQ(d.sd, r.sd);
  }
}

TEST(Divisions, EveryZeroDivisorIsTheFailureStopNamingIt) {
  struct Row {
    const char* what;
    std::function<void(GroupTables&)> run;
    const char* names;  // part of the message
  };
  const std::vector<Row> rows = {
      {"zero spread in a distance", [](GroupTables& t) { measure_pair(t, 1, 1, 3); }, "spread of element 2 of group 1"},
      {"zero spread in a relationship", [](GroupTables& t) { relate_groups(t, 1, 2, 3); }, "spread of element 2 of group 1"},
      {"no elements in an average distance", [](GroupTables& t) { relate_groups(t, 1, 2, 0); }, "average distance"},
      {"zero centre in a dilution factor", [](GroupTables& t) { dilute_groups(t, 2, 1, 3); }, "centre of element 3 of group 2"},
      {"no elements in an average dilution factor", [](GroupTables& t) { dilute_groups(t, 1, 2, 0); }, "average dilution factor"},
      {"one element in a dilution standard deviation", [](GroupTables& t) { dilute_groups(t, 1, 2, 1); }, "with 1 element"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    GroupTables t(kGrpdist);
    for (int e = 1; e <= 3; ++e) {
      t.gmean(1, e) = 1, t.gsprd(1, e) = e == 2 ? 0.0f : 1.0f, t.conc(1, e) = 1;
      t.gmean(2, e) = e == 3 ? 0.0f : 2.0f, t.gsprd(2, e) = 1;
    }
    try {
      r.run(t);
      ADD_FAILURE() << "no failure stop";
    } catch (const recordio::Error& e) {
      EXPECT_NE(e.message.find("division by zero"), std::string::npos) << e.message;
      EXPECT_NE(e.message.find(r.names), std::string::npos) << e.message;
    }
  }
}

TEST(CheckCounts, ACountAboveItsTableStopsAndZeroOrLessIsLetThrough) {
  struct Row {
    const char* what;
    const Build* build;
    Counts c;
    const char* message;  // nullptr: accepted
  };
  const std::vector<Row> rows = {
      {"GRPDIST at its sizes", &kGrpdist, {50, 50, 50}, nullptr},
      {"GRPDIST groups", &kGrpdist, {51, 1, 1}, "number of groups 51 is above the table size 50"},
      {"GRPDIST samples", &kGrpdist, {1, 51, 1}, "number of samples 51 is above the table size 50"},
      {"GRPDIST elements", &kGrpdist, {1, 1, 51}, "number of elements 51 is above the table size 50"},
      {"GRPDIST1 at its sizes", &kGrpdist1, {10, 1000, 30}, nullptr},
      {"GRPDIST1 groups", &kGrpdist1, {11, 1, 1}, "number of groups 11 is above the table size 10"},
      {"GRPDIST1 samples", &kGrpdist1, {1, 1001, 1}, "number of samples 1001 is above the table size 1000"},
      {"GRPDIST1 elements", &kGrpdist1, {1, 1, 31}, "number of elements 31 is above the table size 30"},
      {"zero and negative counts", &kGrpdist, {0, -3, -2147483647 - 1}, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    GroupTables t(*r.build);
    try {
      check_counts(r.c, t);
      EXPECT_EQ(r.message, nullptr) << "accepted";
    } catch (const recordio::Error& e) {
      ASSERT_NE(r.message, nullptr) << e.message;
      EXPECT_EQ(e.message, r.message);
    }
  }
}

TEST(Tables, NamesStartBlank) {
  GroupTables t(kGrpdist1);
  EXPECT_EQ(t.gname(1), std::string(10, ' '));
  EXPECT_EQ(t.sname(1000), std::string(10, ' '));
}

}  // namespace
}  // namespace grpdist
