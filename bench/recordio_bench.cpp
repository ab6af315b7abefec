// Record I/O benchmark: 1,000,000 F8.3 fields written and 1,000,000 E10.4 and F8.3 fields read
// through compiled formats, against snprintf("%8.3f") and strtof on the same values. Counts heap
// allocations per field as well, and checks the written fields against snprintf's digits.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "recordio/recordio.hpp"

namespace {
long g_allocations = 0;
}

void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;
double ns_per(Clock::time_point a, Clock::time_point b, long n) {
  return std::chrono::duration<double, std::nano>(b - a).count() / static_cast<double>(n);
}

long g_sink = 0;  // printed at the end so the work is not optimised away

}  // namespace

int main() {
  constexpr long kN = 1000000;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> dist(-999.0f, 999.0f);
  std::vector<float> values(kN);
  for (auto& v : values) v = dist(rng);

  // --- writing F8.3 ------------------------------------------------------------------------
  char buf[64];
  auto t0 = Clock::now();
  for (long i = 0; i < kN; ++i) {
    std::snprintf(buf, sizeof buf, "%8.3f", static_cast<double>(values[static_cast<std::size_t>(i)]));
    g_sink += buf[3];
  }
  auto t1 = Clock::now();
  double snprintf_ns = ns_per(t0, t1, kN);

  // One statement per field into an internal text (the report cells are built this way).
  const recordio::Format& f83 = recordio::format("(F8.3)");
  std::string cell(8, ' ');
  std::span<std::string> cells(&cell, 1);
  recordio::detail::OutList one;
  long alloc0 = g_allocations;
  t0 = Clock::now();
  for (long i = 0; i < kN; ++i) {
    one.n = 0;
    recordio::detail::add(one, values[static_cast<std::size_t>(i)]);
    recordio::write_texts_list(cells, f83, one);
    g_sink += cell[3];
  }
  t1 = Clock::now();
  double cell_ns = ns_per(t0, t1, kN);
  long cell_alloc = g_allocations - alloc0;

  // One statement for all fields through reversion, ten to a record, into a scratch file.
  recordio::Channels ch;
  ch.open_scratch(1);
  const recordio::Format& f10 = recordio::format("(10F8.3)");
  alloc0 = g_allocations;
  t0 = Clock::now();
  ch.write(1, f10, values);
  t1 = Clock::now();
  double bulk_ns = ns_per(t0, t1, kN);
  long bulk_alloc = g_allocations - alloc0;

  // One field edited into a row that the program builds itself (TELMAR's core page cells).
  std::string row_text(8 * 1000, ' ');
  alloc0 = g_allocations;
  t0 = Clock::now();
  for (long i = 0; i < kN; ++i) {
    recordio::edit_fixed_field(row_text.data() + 8 * (i % 1000), 8, 3, values[static_cast<std::size_t>(i)]);
  }
  t1 = Clock::now();
  g_sink += row_text[3];
  double edited_ns = ns_per(t0, t1, kN);
  long edited_alloc = g_allocations - alloc0;

  // --- the same digits as printf ------------------------------------------------------------
  // Every F8.3 field above against snprintf's, then F18.6 on doubles that sit on or next to a
  // tie of the sixth decimal (n / 2**k), where the rounding rule shows.
  long differ = 0, compared = 0;
  auto compare = [&](const recordio::Format& f, const char* pattern, auto value, std::string& text) {
    std::snprintf(buf, sizeof buf, pattern, static_cast<double>(value));
    one.n = 0;
    recordio::detail::add(one, value);
    std::span<std::string> out(&text, 1);
    recordio::write_texts_list(out, f, one);
    ++compared;
    if (text != buf && ++differ == 1) std::printf("  first difference: [%s] against [%s]\n", text.c_str(), buf);
  };
  for (long i = 0; i < kN; ++i) compare(f83, "%8.3f", values[static_cast<std::size_t>(i)], cell);
  for (long i = 0; i < kN; ++i) {  // and each field edited into a row
    const float v = values[static_cast<std::size_t>(i)];
    std::snprintf(buf, sizeof buf, "%8.3f", static_cast<double>(v));
    char edited[8];
    recordio::edit_fixed_field(edited, 8, 3, v);
    ++compared;
    if (std::string_view(edited, 8) != buf && ++differ == 1)
      std::printf("  first difference in a row: [%.8s] against [%s]\n", edited, buf);
  }
  const recordio::Format& f186 = recordio::format("(F18.6)");
  std::string wide(18, ' ');
  std::uniform_int_distribution<long> numerators(-1000000000L, 1000000000L);
  for (long i = 0; i < kN; ++i) {
    double tie = std::ldexp(static_cast<double>(numerators(rng)), -static_cast<int>(i % 13));
    double near = std::nextafter(tie, i % 2 ? 1e300 : -1e300);
    compare(f186, "%18.6f", tie, wide);
    compare(f186, "%18.6f", near, wide);
  }

  // --- reading E10.4 -----------------------------------------------------------------------
  // kN fields written with `pattern` into `texts`, read back by strtof and by one statement of
  // `fmt` per field from an internal text.
  struct PerField {
    double strtof_ns, read_ns;
    long allocations;
  };
  float acc = 0;
  float v = 0;
  recordio::detail::InList in;
  recordio::detail::add(in, v);
  auto per_field = [&](std::vector<std::string>& texts, const char* pattern, const char* fmt) {
    texts.resize(kN);
    for (long i = 0; i < kN; ++i) {
      std::snprintf(buf, sizeof buf, pattern, static_cast<double>(values[static_cast<std::size_t>(i)]));
      texts[static_cast<std::size_t>(i)] = buf;
    }
    PerField r;
    t0 = Clock::now();
    for (long i = 0; i < kN; ++i) acc += std::strtof(texts[static_cast<std::size_t>(i)].c_str(), nullptr);
    t1 = Clock::now();
    r.strtof_ns = ns_per(t0, t1, kN);
    const recordio::Format& f = recordio::format(fmt);
    alloc0 = g_allocations;
    t0 = Clock::now();
    for (long i = 0; i < kN; ++i) {
      std::string_view rec = texts[static_cast<std::size_t>(i)];
      recordio::read_texts_list(std::span<const std::string_view>(&rec, 1), f, in);
      acc += v;
    }
    t1 = Clock::now();
    r.read_ns = ns_per(t0, t1, kN);
    r.allocations = g_allocations - alloc0;
    return r;
  };
  std::vector<std::string> fields;
  const PerField e104 = per_field(fields, "%10.3E", "(E10.4)");

  // Eight fields to a record, all records in one statement.
  std::vector<std::string> records(kN / 8);
  for (std::size_t r = 0; r < records.size(); ++r) {
    for (int j = 0; j < 8; ++j) records[r] += fields[r * 8 + static_cast<std::size_t>(j)];
  }
  std::vector<std::string_view> views(records.begin(), records.end());
  std::vector<float> back(kN);
  const recordio::Format& e8 = recordio::format("(8E10.4)");
  recordio::detail::InList all;
  recordio::detail::add(all, std::span<float>(back));
  alloc0 = g_allocations;
  t0 = Clock::now();
  recordio::read_texts_list(views, e8, all);
  t1 = Clock::now();
  double read_bulk_ns = ns_per(t0, t1, kN);
  long read_bulk_alloc = g_allocations - alloc0;

  // --- reading F8.3 ------------------------------------------------------------------------
  // The fields of the specimen data files: one statement per field from an internal text, and
  // specimens of 36 values in four records, (A8,9F8.3/8X,9F8.3/8X,9F8.3/8X,9F8.3), from a file.
  std::vector<std::string> plain;
  const PerField read83 = per_field(plain, "%8.3f", "(F8.3)");

  constexpr long kSpecimens = kN / 36;
  const recordio::Format& data = recordio::format("(A8,9F8.3/8X,9F8.3/8X,9F8.3/8X,9F8.3)");
  ch.open_scratch(2);
  std::string id = "SPEC0001";
  for (long s = 0; s < kSpecimens; ++s) {
    ch.write(2, data, id, std::span<const float>(values.data() + s * 36, 36));
  }
  ch.rewind(2);
  std::vector<float> specimen(36);
  alloc0 = g_allocations;
  t0 = Clock::now();
  long read_back = 0;
  while (ch.read(2, data, id, specimen) == recordio::ReadStatus::Ok) {
    acc += specimen[35];
    ++read_back;
  }
  t1 = Clock::now();
  double specimen_ns = ns_per(t0, t1, kSpecimens * 36);
  long specimen_alloc = g_allocations - alloc0;
  if (read_back != kSpecimens) std::printf("  specimens read back: %ld of %ld\n", read_back, kSpecimens);
  g_sink += static_cast<long>(acc);

  auto row = [](const char* what, double ns, double reference, long allocations) {
    std::printf("  %-44s %6.1f  (%.2f ratio, %ld allocations)\n", what, ns, ns / reference, allocations);
  };
  std::printf("writing 1,000,000 fields, ns per field\n");
  std::printf("  %-44s %6.1f\n", "snprintf(\"%8.3f\")", snprintf_ns);
  row("F8.3, one statement per field (internal)", cell_ns, snprintf_ns, cell_alloc);
  row("(10F8.3), one statement (scratch file)", bulk_ns, snprintf_ns, bulk_alloc);
  row("F8.3 edited into a row (edit_fixed_field)", edited_ns, snprintf_ns, edited_alloc);
  std::printf("  fields differing from snprintf's: %ld of %ld\n", differ, compared);
  std::printf("reading 1,000,000 fields, ns per field\n");
  std::printf("  %-44s %6.1f\n", "strtof", e104.strtof_ns);
  row("E10.4, one statement per field (internal)", e104.read_ns, e104.strtof_ns, e104.allocations);
  row("(8E10.4), one statement (internal)", read_bulk_ns, e104.strtof_ns, read_bulk_alloc);
  std::printf("  %-44s %6.1f\n", "strtof of F8.3 fields", read83.strtof_ns);
  row("F8.3, one statement per field (internal)", read83.read_ns, read83.strtof_ns, read83.allocations);
  row("specimens of 36 F8.3 in 4 records (file)", specimen_ns, read83.strtof_ns, specimen_alloc);
  std::printf("(checksum %ld)\n", g_sink);
  return 0;
}
