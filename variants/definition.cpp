// Persons: the mixed-radix arithmetic of groups and their text.
#include "variants/definition.h"

namespace variants {

Persons::Persons(std::vector<Kind> k) : kinds(std::move(k)) {
  Group unit = 1;
  for (const Kind& kind : kinds) {
    units.push_back(unit);
    singleCharacter = singleCharacter && kind.label.size() == 1;
    units1 = units1 && kind.count == 1;
    const std::uint64_t radix = static_cast<std::uint64_t>(kind.count) + 1;
    everyone += unit * static_cast<Group>(kind.count);
    if (arrangements != 0 && arrangements <= (std::uint64_t{1} << 63) / radix) {
      arrangements *= radix;
      unit *= radix;
    } else {
      arrangements = 0;  // too many: the caller refuses the puzzle before using the units
    }
  }
}

bool Persons::Contains(Group group, Group part) const {
  if (units1) return (part & ~group) == 0;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    if (Count(part, k) > Count(group, k)) return false;
  }
  return true;
}

int Persons::Size(Group group) const {
  if (units1) return std::popcount(group);
  int size = 0;
  for (std::size_t k = 0; k < kinds.size(); ++k) size += Count(group, k);
  return size;
}

std::string Persons::Text(Group group) const {
  std::string text;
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

bool Definition::Timed() const {
  for (const Kind& kind : persons.Kinds()) {
    if (kind.time > 0) return true;
  }
  return false;
}

}  // namespace variants
