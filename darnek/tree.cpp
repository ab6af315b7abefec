#include "darnek/tree.hpp"

#include "recordio/recordio.hpp"

namespace darnek {

namespace {
[[noreturn]] void missing() { recordio::fail("internal error: the tree utilities are not available in this build"); }
}  // namespace

void TRALFM(std::int32_t, std::span<const Cell>, std::span<Cell>, std::span<Cell>) { missing(); }
void TRSTFM(std::int32_t, std::span<const Cell>, std::span<Cell>, std::span<Cell>) { missing(); }
void TRCHEK(std::int32_t, std::span<const Cell>, std::span<const Cell>, LevelOrder, std::span<Cell>, std::int32_t&,
            TreeFault&) {
  missing();
}
void TRORD1(std::int32_t, std::span<const Cell>, std::span<Cell>, std::span<Cell>) { missing(); }
void TRWALK(std::int32_t, std::span<Cell>, std::span<Cell>, std::span<Cell>, std::span<Cell>) { missing(); }

}  // namespace darnek
