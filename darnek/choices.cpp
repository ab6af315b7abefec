/*
 * Converts numbers into enum values and enum values into their fixed texts. The `_of` functions
 * give nothing for a number outside their range, and the text functions index a table with the
 * number less one. Table order must therefore follow the enum numbering: number 3 reads entry 2,
 * "AVERAGE LINK".
 */
#include "darnek/choices.hpp"

#include <array>

namespace darnek {

namespace {
constexpr std::array<std::string_view, kMethodCount> kMethodNames = {
    "SINGLE LINK", "COMPLETE LINK",        "AVERAGE LINK",   "OFF-DIAGONAL MEAN WITHIN",
    "MEAN WITHIN", "WEIGHTED MEAN WITHIN", "NATURES GROUPS",
};
constexpr std::array<std::string_view, 3> kScaleWords = {"DEPTH", "RANK ", "VALUE"};
constexpr std::array<std::string_view, 2> kSpacingWords = {"SING", "DOUB"};
constexpr std::array<std::string_view, 2> kKindWords = {"DISTANCE  ", "SIMILARITY"};
}  // namespace

std::optional<Method> method_of(std::int32_t number) {
  if (number < 1 || number > kMethodCount) return std::nullopt;
  return static_cast<Method>(number);
}
// The index is not checked, so `m` must be one of the named enumerators, as every value from
// `method_of` is.
std::string_view method_name(Method m) { return kMethodNames[static_cast<std::size_t>(number_of(m) - 1)]; }

std::string_view kind_word(MatrixKind k) { return kKindWords[static_cast<std::size_t>(number_of(k) - 1)]; }

std::optional<Scale> scale_of(std::int32_t number) {
  if (number < 1 || number > 3) return std::nullopt;
  return static_cast<Scale>(number);
}
std::string_view scale_word(Scale s) { return kScaleWords[static_cast<std::size_t>(number_of(s) - 1)]; }

std::optional<Spacing> spacing_of(std::int32_t number) {
  if (number < 1 || number > 2) return std::nullopt;
  return static_cast<Spacing>(number);
}
std::string_view spacing_word(Spacing s) { return kSpacingWords[static_cast<std::size_t>(number_of(s) - 1)]; }

}  // namespace darnek
