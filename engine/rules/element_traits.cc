// The look-up from a tag name to its row: an open-addressed hash table
// built at compile time, keyed on the name's length and three of its bytes
// in lower case. Most names in no row meet an empty slot after one probe.
#include "rules/element_traits.h"

#include "ascii.h"

namespace HTML {

namespace {

using element_table::kCount;
using element_table::kMaxNameLength;
using element_table::kRows;

constexpr std::size_t kSlots = 512;
static_assert(kCount < 256, "ids are single bytes");
static_assert(kSlots >= 4 * kCount, "a sparse table keeps probe runs short");

constexpr std::size_t at(std::string_view name, std::size_t i) {
  return static_cast<unsigned char>(trimlet::asciiLower(name[i]));
}

constexpr std::size_t hash(std::string_view name) {
  return (name.size() * 31 + at(name, 0) * 7 + at(name, name.size() - 1) * 13 + at(name, name.size() / 2)) &
         (kSlots - 1);
}

// Each slot holds a row's id, or 0 where it is empty.
constexpr std::array<std::uint8_t, kSlots> kSlotIds = [] {
  std::array<std::uint8_t, kSlots> slots{};
  for (std::size_t id = 1; id < kCount; ++id) {
    std::size_t slot = hash(kRows[id].name);
    while (slots[slot] != 0) slot = (slot + 1) & (kSlots - 1);
    slots[slot] = static_cast<std::uint8_t>(id);
  }
  return slots;
}();

// Whether `name`, in any letter case, is `row`, of the same length.
bool sameLetters(std::string_view name, std::string_view row) {
  for (std::size_t i = 0; i < row.size(); ++i)
    if (trimlet::asciiLower(name[i]) != row[i]) return false;
  return true;
}

}  // namespace

ElementId elementId(std::string_view name) {
  // An empty name wraps around to a size past every row's.
  if (name.size() - 1 >= kMaxNameLength) return ElementId::Other;
  for (std::size_t slot = hash(name);; slot = (slot + 1) & (kSlots - 1)) {
    const std::uint8_t id = kSlotIds[slot];
    if (id == 0) return ElementId::Other;
    const std::string_view row = kRows[id].name;
    if (row.size() == name.size() && sameLetters(name, row)) return static_cast<ElementId>(id);
  }
}

}  // namespace HTML
