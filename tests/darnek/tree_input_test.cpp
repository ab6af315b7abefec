#include "darnek/dendrogram.hpp"
#include "darnek/tree.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <unistd.h>
#include <vector>

#include "recordio/recordio.hpp"

namespace darnek {
namespace {

// Trees read from a tree file are outside input: seeded random pair arrays (members anywhere
// from -2 to N+2, some of them sound trees) go through the check; every one the check passes is
// then ordered, walked and printed without a fault, and every one it refuses names a merge.
TEST(TreeInputTest, SeededRandomTreesThroughTheCheck) {
  std::mt19937 rng(4242);
  constexpr int kChannel = 32;
  const auto path = std::filesystem::temp_directory_path() / ("tree-input-" + std::to_string(::getpid()) + ".txt");
  std::filesystem::remove(path);
  ASSERT_TRUE(recordio::io().create_new(kChannel, path.string(), recordio::Carriage::None));
  int sound = 0;
  for (int round = 0; round < 3000; ++round) {
    const int n = 2 + static_cast<int>(rng() % 12);
    std::vector<Cell> pairs(static_cast<std::size_t>(2 * n)), levels(static_cast<std::size_t>(n));
    const bool shaped = rng() % 2 == 0;  // half of them built as trees, then perhaps spoiled
    std::vector<int> active;
    for (int i = 1; i <= n; ++i) active.push_back(i);
    for (int k = 1; k < n; ++k) {
      int a, b;
      if (shaped) {
        std::size_t x = rng() % active.size(), y = rng() % active.size();
        while (y == x) y = rng() % active.size();
        a = active[x];
        b = active[y];
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(x));
        if (rng() % 40 == 0) a = static_cast<int>(rng() % static_cast<unsigned>(n + 5)) - 2;
      } else {
        a = static_cast<int>(rng() % static_cast<unsigned>(n + 5)) - 2;
        b = static_cast<int>(rng() % static_cast<unsigned>(n + 5)) - 2;
      }
      pairs[static_cast<std::size_t>(2 * k - 2)].set_integer(a);
      pairs[static_cast<std::size_t>(2 * k - 1)].set_integer(b);
      // Sound trees rise with ties; the others have levels of any order.
      levels[static_cast<std::size_t>(k - 1)].set_real(shaped ? static_cast<float>(k / 2) : static_cast<float>(rng() % 4));
    }
    std::vector<Cell> work(static_cast<std::size_t>(8 * n));
    std::int32_t failing = -1;
    TreeFault fault = TreeFault::None;
    TRCHEK(n, std::span<const Cell>(pairs).first(static_cast<std::size_t>(2 * n - 2)), levels, LevelOrder::Monotone,
           std::span<Cell>(work).first(static_cast<std::size_t>(n)), failing, fault);
    if (fault != TreeFault::None) {
      EXPECT_TRUE(failing >= 1 && failing < n);
      continue;
    }
    ++sound;
    std::span<Cell> w(work);
    std::span<Cell> p = std::span<Cell>(pairs).first(static_cast<std::size_t>(2 * n - 2));
    TRORD1(n, p, p, w.subspan(0, static_cast<std::size_t>(2 * n - 1)));
    std::int32_t error = -1;
    TRPRNT(n, p, levels, 0, {}, kChannel, Spacing::Double, false, Scale::Depth, 132, false, 0, 0,
           w.subspan(0, static_cast<std::size_t>(n)), w.subspan(static_cast<std::size_t>(n), static_cast<std::size_t>(n)),
           w.subspan(static_cast<std::size_t>(2 * n), static_cast<std::size_t>(n)),
           w.subspan(static_cast<std::size_t>(3 * n), static_cast<std::size_t>(2 * n - 1)), error);
    EXPECT_EQ(error, 0);
  }
  EXPECT_GT(sound, 100);  // the run must reach the printer often enough to mean something
  recordio::io().close(kChannel);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace darnek
