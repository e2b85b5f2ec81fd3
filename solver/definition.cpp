// Persons: the bit-field arithmetic of groups and their text.
#include "solver/definition.h"

#include <numeric>
#include <string_view>

namespace solver {

Persons::Persons(std::vector<Kind> k) : kinds(std::move(k)) {
  for (const Kind& kind : kinds) units1 = units1 && kind.count == 1;
  int shift = 0;
  for (const Kind& kind : kinds) {
    singleCharacter = singleCharacter && kind.label.size() == 1;
    const std::uint64_t radix = static_cast<std::uint64_t>(kind.count) + 1;
    const int width = units1 ? 1 : static_cast<int>(std::bit_width(radix - 1)) + 1;
    if (arrangements != 0 && arrangements <= (std::uint64_t{1} << 63) / radix &&
        shift + width <= 64) {
      arrangements *= radix;
    } else {
      arrangements = 0;  // too many: the caller refuses the puzzle before using the units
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

namespace {

// A kind's name in the plural: "missionaries", "wolves" aside (names are the describer's).
std::string Plural(const std::string& name) {
  if (name.empty()) return name;
  const char last = name.back();
  const bool consonantY =
      last == 'y' && name.size() > 1 &&
      std::string_view("aeiou").find(name[name.size() - 2]) == std::string_view::npos;
  if (consonantY) return name.substr(0, name.size() - 1) + "ies";
  if (last == 's' || last == 'x' || name.ends_with("ch") || name.ends_with("sh"))
    return name + "es";
  return name + "s";
}

}  // namespace

std::string Persons::Names(Group group, const char* conjunction) const {
  std::vector<std::string> names;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    if (Count(group, k) == 0) continue;
    const std::string& name = kinds[k].name;
    // "the farmer", but "husband A" and "1 kg weight" as they are.
    const bool named = name.size() > 2 && name[name.size() - 2] == ' ';
    const bool bare = named || (!name.empty() && (name[0] < 'a' || name[0] > 'z'));
    names.push_back(kinds[k].count > 1 ? Plural(name) : (bare ? name : "the " + name));
  }
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? std::string(" ") + conjunction + " " : ", ";
    text += names[i];
  }
  return text;
}

void Rule::AllowsEach(const Persons& persons, std::span<const Group> groups,
                      std::uint8_t* allowed) const {
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (!Allows(persons, groups[i])) allowed[i] = 0;
  }
}

bool Definition::Timed() const {
  for (const Kind& kind : persons.Kinds()) {
    if (kind.time > 0) return true;
  }
  return false;
}

int Definition::RowPeriod() const {
  int period = 1;
  for (const Kind& kind : persons.Kinds()) {
    if (kind.rowPeriod > 0) period = std::lcm(period, kind.rowPeriod);
  }
  return period;
}

bool AllowedLoad::Matches(const Persons& persons, Group load) const {
  if (slots.empty()) {
    if (persons.Size(load) != size) return false;
    if (!alike) return true;
    int kinds = 0;
    for (std::size_t k = 0; k < persons.KindCount(); ++k)
      kinds += persons.Count(load, k) > 0 ? 1 : 0;
    return kinds == 1;
  }
  if (persons.Size(load) != static_cast<int>(slots.size())) return false;
  // One person of the load to each slot, tried in turn (loads are a few persons).
  std::vector<int> left(persons.KindCount());
  for (std::size_t k = 0; k < left.size(); ++k) left[k] = persons.Count(load, k);
  auto fill = [&](auto&& self, std::size_t slot) -> bool {
    if (slot == slots.size()) return true;
    for (std::size_t k : slots[slot]) {
      if (left[k] == 0) continue;
      --left[k];
      const bool done = self(self, slot + 1);
      ++left[k];
      if (done) return true;
    }
    return false;
  };
  return fill(fill, 0);
}

}  // namespace solver
