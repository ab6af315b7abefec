// One real field written by a statement through a compiled format, for the tests that compare
// the written fields with a reference.
#pragma once

#include <span>
#include <string>

#include "recordio/format_internal.hpp"
#include "recordio/recordio.hpp"

inline std::string written_field(const recordio::Format& f, int w, double v, bool is_float) {
  recordio::detail::OutList items;
  if (is_float) recordio::detail::add(items, static_cast<float>(v));
  else recordio::detail::add(items, v);
  std::string out(static_cast<std::size_t>(w), '#');
  std::span<std::string> recs(&out, 1);
  recordio::write_texts_list(recs, f, items);
  return out;
}
