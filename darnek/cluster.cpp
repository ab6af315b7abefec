#include "darnek/cluster.hpp"

#include "recordio/recordio.hpp"

namespace darnek {

void CLSAGG(std::int32_t, std::span<Cell>, std::span<Cell>, std::span<Cell>, Method, MatrixKind, std::span<Cell>,
            std::span<Cell>, std::span<Cell>) {
  recordio::Routine here("CLSAGG");
  recordio::fail("internal error: the aggregative clustering is not available in this build");
}

}  // namespace darnek
