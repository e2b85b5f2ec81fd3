// NotOutnumbered: counts both sets; no weaker person there, or at least as many of them.
#include "solver/rules/outnumber.h"

namespace solver {

NotOutnumbered::NotOutnumbered(const Persons& persons, std::vector<std::size_t> w,
                               std::vector<std::size_t> s)
    : weaker(std::move(w)), stronger(std::move(s)) {
  for (std::size_t k : weaker)
    weakerAll += persons.Unit(k) * static_cast<Group>(persons.Kinds()[k].count);
  for (std::size_t k : stronger)
    strongerAll += persons.Unit(k) * static_cast<Group>(persons.Kinds()[k].count);
  oneEach = weaker.size() == 1 && stronger.size() == 1;
  if (oneEach) {
    weakShift = persons.Shift(weaker[0]);
    weakMask = persons.Mask(weaker[0]);
    strongShift = persons.Shift(stronger[0]);
    strongMask = persons.Mask(stronger[0]);
  }
}

namespace {

// w of the weaker with s of the stronger.
bool Obeys(Group w, Group s) { return w == 0 || w >= s; }

}  // namespace

bool NotOutnumbered::Allows(const Persons& persons, Group group) const {
  if (oneEach) return Obeys(group >> weakShift & weakMask, group >> strongShift & strongMask);
  int w = 0, s = 0;
  for (std::size_t k : weaker) w += persons.Count(group, k);
  for (std::size_t k : stronger) s += persons.Count(group, k);
  return Obeys(static_cast<Group>(w), static_cast<Group>(s));
}

// One kind on each side (the families) in a loop the compiler can keep tight; else case by case.
void NotOutnumbered::AllowsEach(const Persons& persons, std::span<const Group> groups,
                                std::uint8_t* allowed) const {
  if (!oneEach) return Rule::AllowsEach(persons, groups, allowed);
  // Locals, since a store through allowed could change any member as far as the compiler knows.
  const int ws = weakShift, ss = strongShift;
  const Group wm = weakMask, sm = strongMask;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    allowed[i] &= static_cast<std::uint8_t>(Obeys(groups[i] >> ws & wm, groups[i] >> ss & sm));
  }
}

std::string NotOutnumbered::Why(const Words& words, Group group, Place where) const {
  return words.Phrase(words.OfKinds(group, strongerAll)) + " would outnumber " +
         words.Phrase(words.OfKinds(group, weakerAll)) + " " + PlaceWords(where);
}

std::string NotOutnumbered::Statement(const Words& words) const {
  const Persons& persons = words.People();
  auto all = [&](const std::vector<std::size_t>& kinds) {
    Group g = 0;
    for (std::size_t k : kinds) g += persons.Unit(k) * static_cast<Group>(persons.Kinds()[k].count);
    return g;
  };
  return "where there are " + words.Kinds(all(weaker)) + ", " + words.Kinds(all(stronger)) +
         " may not outnumber them";
}

}  // namespace solver
