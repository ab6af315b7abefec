#include "darnek/dendrogram.hpp"

#include "recordio/recordio.hpp"

namespace darnek {

void TRPRNT(std::int32_t, std::span<Cell>, std::span<const Cell>, std::int32_t, std::span<const Cell>, int, Spacing,
            bool, Scale, std::int32_t, bool, float, float, std::span<Cell>, std::span<Cell>, std::span<Cell>,
            std::span<Cell>, std::int32_t&) {
  recordio::Routine here("TRPRNT");
  recordio::fail("internal error: the dendrogram printer is not available in this build");
}

}  // namespace darnek
