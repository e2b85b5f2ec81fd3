// Persons: the bit-field arithmetic of groups and their text.
#include "solver/persons.h"

namespace solver {

// Fields are laid out from bit 0 upwards in the order of the kinds. Counts 3 and 1 give widths 3
// and 2, shifts 0 and 3, masks 3 and 1, guard bits 2 and 4, and everyone = 3 + 8 = 11.
Persons::Persons(std::vector<Kind> k) : kinds(std::move(k)) {
  // Settled for the whole list first, because it decides the width of each field below.
  for (const Kind& kind : kinds) units1 = units1 && kind.count == 1;
  int shift = 0;
  for (const Kind& kind : kinds) {
    singleCharacter = singleCharacter && kind.label.size() == 1;
    const std::uint64_t radix = static_cast<std::uint64_t>(kind.count) + 1;
    const int width = units1 ? 1 : static_cast<int>(std::bit_width(radix - 1)) + 1;
    // Dividing the bound by the radix tests the product before it is formed, so it cannot wrap;
    // once 0, the number stays 0 for the remaining kinds.
    if (arrangements != 0 && arrangements <= (std::uint64_t{1} << 63) / radix &&
        shift + width <= 64) {
      arrangements *= radix;
    } else {
      arrangements = 0;  // too many: the caller refuses the puzzle before using the units
      // Back to 0 so that the shifts below stay under 64 bits; a wider one is undefined.
      shift = 0;
    }
    const Group unit = Group{1} << shift;
    units.push_back(unit);
    shifts.push_back(shift);
    masks.push_back(units1 ? 1 : (Group{1} << (width - 1)) - 1);
    if (!units1) guards |= unit << (width - 1);
    everyone += unit * static_cast<Group>(kind.count);
    shift += width;
  }
}

int Persons::Size(Group group) const {
  if (units1) return BitCount(group);
  int size = 0;
  for (std::size_t k = 0; k < kinds.size(); ++k) size += Count(group, k);
  return size;
}

long long Persons::Weight(Group group) const {
  long long weight = 0;
  for (std::size_t k = 0; k < kinds.size(); ++k)
    weight += static_cast<long long>(Count(group, k)) * kinds[k].weight;
  return weight;
}

std::string Persons::Text(Group group) const {
  std::string text;
  if (singleCharacter) text.reserve(static_cast<std::size_t>(Size(group)));  // one allocation
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    if (singleCharacter) {
      text.append(static_cast<std::size_t>(Count(group, k)), kinds[k].label[0]);
      continue;
    }
    for (int i = Count(group, k); i > 0; --i) {
      if (!singleCharacter && !text.empty()) text += ' ';
      text += kinds[k].label;
    }
  }
  return text;
}

}  // namespace solver
