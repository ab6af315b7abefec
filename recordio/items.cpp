// Item lists: the C++ arguments of one statement turned into (kind, data, count) runs.
#include "recordio/recordio.hpp"

namespace recordio::detail {
namespace {

// Stores only the address and the count, so the caller's elements must stay alive and in place
// until the statement has used the list. A run takes one entry whatever its length, even when
// empty, and leaves the slot of the same index unused.
void push(OutList& l, ItemKind k, const void* data, std::size_t count) {
  // Checked before the store: with n at 256 the next index would be one past the end of items.
  if (l.n >= OutList::kMax) too_many_items();
  l.items[l.n++] = OutItem{k, data, count};
}
// `single` tells the two Text layouts apart: true means data points to char, false means it points
// to std::string.
void push(InList& l, ItemKind k, void* data, std::size_t count, bool single = false) {
  if (l.n >= InList::kMax) fail("too many targets in one statement");
  l.items[l.n++] = InItem{k, data, count, single};
}

}  // namespace

// Shared by push above and the header's add_scalar, so both report a full list alike.
void too_many_items() { fail("too many items in one statement"); }

void add(OutList& l, std::span<const std::int32_t> v) { push(l, ItemKind::I32, v.data(), v.size()); }
void add(OutList& l, std::span<const std::int16_t> v) { push(l, ItemKind::I16, v.data(), v.size()); }
void add(OutList& l, std::span<const float> v) { push(l, ItemKind::F32, v.data(), v.size()); }
void add(OutList& l, std::span<const double> v) { push(l, ItemKind::F64, v.data(), v.size()); }
void add(OutList& l, std::span<const bool> v) { push(l, ItemKind::Bool, v.data(), v.size()); }
// Five chars here become one entry of five one-character texts, whereas a char array passed to a
// write goes in as a single text.
void add(OutList& l, std::span<const char> v) { push(l, ItemKind::Char, v.data(), v.size()); }
void add(OutList& l, std::span<const std::string> v) { push(l, ItemKind::TextArray, v.data(), v.size()); }
void add(OutList& l, std::span<const std::string_view> v) { push(l, ItemKind::TextViewArray, v.data(), v.size()); }

// The targets are held by address, with no slot copy as written scalars have, so values read land
// directly in the caller's variables.
void add(InList& l, std::int32_t& v) { push(l, ItemKind::I32, &v, 1); }
void add(InList& l, std::int16_t& v) { push(l, ItemKind::I16, &v, 1); }
void add(InList& l, float& v) { push(l, ItemKind::F32, &v, 1); }
void add(InList& l, double& v) { push(l, ItemKind::F64, &v, 1); }
void add(InList& l, bool& v) { push(l, ItemKind::Bool, &v, 1); }
void add(InList& l, char& v) { push(l, ItemKind::Text, &v, 1, true); }
void add(InList& l, std::string& v) { push(l, ItemKind::Text, &v, 1); }
void add(InList& l, std::span<std::int32_t> v) { push(l, ItemKind::I32, v.data(), v.size()); }
void add(InList& l, std::span<std::int16_t> v) { push(l, ItemKind::I16, v.data(), v.size()); }
void add(InList& l, std::span<float> v) { push(l, ItemKind::F32, v.data(), v.size()); }
void add(InList& l, std::span<double> v) { push(l, ItemKind::F64, v.data(), v.size()); }
void add(InList& l, std::span<bool> v) { push(l, ItemKind::Bool, v.data(), v.size()); }
// A char[8] target arrives here as a run of eight one-character targets, not as one text of length
// 8.
void add(InList& l, std::span<char> v) { push(l, ItemKind::Text, v.data(), v.size(), true); }
void add(InList& l, std::span<std::string> v) { push(l, ItemKind::Text, v.data(), v.size()); }

}  // namespace recordio::detail
