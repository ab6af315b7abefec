// Times DARNEK's clustering core at the largest matrix the work area holds (307 samples): for
// each method the clustering and the printing order (CLSAGG, TRORD1), then the dendrogram
// (TRPRNT, labelled, by value, single spacing) onto a scratch file. Not a test: it prints the
// time of each method and the sum, the best of five runs.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "darnek/cells.hpp"
#include "darnek/cluster.hpp"
#include "darnek/dendrogram.hpp"
#include "darnek/tree.hpp"
#include "recordio/recordio.hpp"

int main() {
  using namespace darnek;
  using clock = std::chrono::steady_clock;
  constexpr std::int32_t n = 307, ntot = n * (n + 1) / 2, nlab = 8;
  constexpr int kScratch = 20;
  static WORK work;
  const std::int32_t laboff = WORK::MAXCEL - n * nlab;

  // A distance matrix of points in four dimensions (clusters of various spread), as WENTROP's
  // Euclidean distance would give it, rounded to the similarity matrix file's four digits.
  std::mt19937 rng(307);
  std::normal_distribution<float> g(0.0f, 1.0f);
  std::vector<std::array<float, 4>> x(n);
  for (std::int32_t i = 0; i < n; ++i)
    for (int c = 0; c < 4; ++c) x[static_cast<std::size_t>(i)][c] = static_cast<float>(i % 9) + 0.3f * g(rng);
  std::vector<Cell> matrix;
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j) {
      float s = 0;
      for (int c = 0; c < 4; ++c) {
        const float d = x[static_cast<std::size_t>(i)][c] - x[static_cast<std::size_t>(j)][c];
        s += d * d;
      }
      const float v = std::sqrt(s);
      matrix.push_back(Cell::of_real(std::stof(recordio::write_text(9, "(E9.3E1)", v))));
    }
  for (std::int32_t i = 0; i < n * nlab; ++i)
    work.cell(laboff + 1 + i).set_char(i % nlab < 6 ? static_cast<char>('A' + (i / nlab) % 26) : ' ');

  recordio::io().open_scratch(kScratch, recordio::Carriage::Printer);
  double total_cluster = 0, total_print = 0;
  std::printf("method                    cluster+order ms   print ms\n");
  for (int m = 1; m <= kMethodCount; ++m) {
    double best_cluster = 1e9, best_print = 1e9;
    for (int run = 0; run < 5; ++run) {
      std::copy(matrix.begin(), matrix.end(), work.stretch(8 * n + 1, ntot).begin());
      const auto t0 = clock::now();
      CLSAGG(n, work.stretch(8 * n + 1, ntot), work.stretch(1, 2 * n), work.stretch(2 * n + 1, n), *method_of(m),
             MatrixKind::Distance, work.stretch(3 * n + 1, n), work.stretch(4 * n + 1, n), work.stretch(5 * n + 1, n));
      TRORD1(n, work.stretch(1, 2 * n), work.stretch(1, 2 * n), work.stretch(3 * n + 1, 2 * n - 1));
      const auto t1 = clock::now();
      std::int32_t error = 0;
      TRPRNT(n, work.stretch(1, 2 * n), work.stretch(2 * n + 1, n), nlab, work.from(laboff + 1), kScratch,
             Spacing::Single, false, Scale::Value, 132, false, 0, 0, work.stretch(3 * n + 1, n),
             work.stretch(4 * n + 1, n), work.stretch(5 * n + 1, n), work.stretch(6 * n + 1, 2 * n - 1), error);
      const auto t2 = clock::now();
      best_cluster = std::min(best_cluster, std::chrono::duration<double, std::milli>(t1 - t0).count());
      best_print = std::min(best_print, std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    std::printf("%-26s %12.2f %12.2f\n", std::string(method_name(*method_of(m))).c_str(), best_cluster, best_print);
    total_cluster += best_cluster;
    total_print += best_print;
  }
  std::printf("%-26s %12.2f %12.2f\n", "all seven", total_cluster, total_print);
  recordio::io().close(kScratch);
  return 0;
}
