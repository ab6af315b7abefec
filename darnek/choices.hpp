// The choices the clustering and the dendrogram take, each with its number on the cards and its
// texts in one place.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace darnek {

// The update rule of the aggregative clustering, numbered as the cluster-type menu and the CL
// card number them.
enum class Method : std::int32_t {
  SingleLink = 1,
  CompleteLink = 2,
  AverageLink = 3,
  OffDiagonalMeanWithin = 4,
  MeanWithin = 5,
  WeightedMeanWithin = 6,
  NaturesGroups = 7,
};
inline constexpr std::int32_t kMethodCount = 7;
// The number 1 to 7 as a method; nothing for any other number.
std::optional<Method> method_of(std::int32_t number);
constexpr std::int32_t number_of(Method m) { return static_cast<std::int32_t>(m); }
// "SINGLE LINK", "COMPLETE LINK", "AVERAGE LINK", "OFF-DIAGONAL MEAN WITHIN", "MEAN WITHIN",
// "WEIGHTED MEAN WITHIN", "NATURES GROUPS".
std::string_view method_name(Method m);

// What the matrix holds: KIND 1 distances (small = close), KIND 2 similarities (large = close).
enum class MatrixKind : std::int32_t { Distance = 1, Similarity = 2 };
constexpr std::int32_t number_of(MatrixKind k) { return static_cast<std::int32_t>(k); }
// The kind word in 10 columns: "DISTANCE  " or "SIMILARITY".
std::string_view kind_word(MatrixKind k);

// The horizontal scale of the dendrogram.
enum class Scale : std::int32_t { Depth = 1, Rank = 2, Value = 3 };
std::optional<Scale> scale_of(std::int32_t number);
constexpr std::int32_t number_of(Scale s) { return static_cast<std::int32_t>(s); }
// The scale word in 5 columns: "DEPTH", "RANK ", "VALUE".
std::string_view scale_word(Scale s);

// Line spacing of the dendrogram: a connector line between two leaf lines, or none.
enum class Spacing : std::int32_t { Single = 1, Double = 2 };
std::optional<Spacing> spacing_of(std::int32_t number);
constexpr std::int32_t number_of(Spacing s) { return static_cast<std::int32_t>(s); }
// The spacing word: "SING" or "DOUB".
std::string_view spacing_word(Spacing s);

}  // namespace darnek
