// Apart: the group is unsafe only when every kind of the set is there and no protector is.
#include "solver/rules/apart.h"

#include <string_view>

namespace solver {

Apart::Apart(std::vector<std::size_t> t, Group p) : together(std::move(t)), protectors(p) {}

bool Apart::Allows(const Persons& persons, Group group) const {
  for (std::size_t k : together) {
    if (persons.Count(group, k) == 0) return true;
  }
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    if (persons.Count(protectors, k) > 0 && persons.Count(group, k) > 0) return true;
  }
  return false;
}

// The same check inlined in one loop (the class is final, so the call is not virtual).
void Apart::AllowsEach(const Persons& persons, std::span<const Group> groups,
                       std::uint8_t* allowed) const {
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (!Apart::Allows(persons, groups[i])) allowed[i] = 0;
  }
}

std::string Apart::Why(const Words& words, Group group, Place where) const {
  const Persons& persons = words.People();
  Group first = 0, rest = 0;
  for (std::size_t k : together) {
    const Group here = persons.Unit(k) * static_cast<Group>(persons.Count(group, k));
    (first == 0 ? first : rest) += here;
  }
  // Alone: nobody else there but those kept apart.
  const bool alone = first + rest == group;
  // One kind kept apart from itself (no two sons together): they would be together.
  std::string text = words.Phrase(first) + " would be " +
                     (rest == 0 ? std::string("together")
                                : (alone ? "alone with " : "with ") + words.Phrase(rest)) +
                     " " + PlaceWords(where);
  std::string without;
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    if (persons.Count(protectors, k) > 0) without += (without.empty() ? "" : " or ") + words.The(k);
  }
  return without.empty() ? text : text + ", without " + without;
}

std::string Apart::Statement(const Words& words) const {
  // One person of each kind is enough to break the rule: "the father and a daughter".
  const Persons& persons = words.People();
  std::string text;
  for (std::size_t i = 0; i < together.size(); ++i) {
    const Kind& kind = persons.Kinds()[together[i]];
    const bool vowel = !kind.name.empty() &&
                       std::string_view("aeiou").find(kind.name[0]) != std::string_view::npos;
    text += (i == 0                     ? ""
             : i + 1 == together.size() ? " and "
                                        : ", ") +
            (kind.count == 1 ? words.The(together[i]) : (vowel ? "an " : "a ") + kind.name);
  }
  return text + " may not be together" +
         (protectors != 0 ? " without " + words.Kinds(protectors, true) : "");
}

}  // namespace solver
