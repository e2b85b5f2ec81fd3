// NotOutnumbered: counts both sets; no weaker person there, or at least as many of them.
#include "variants/rules/outnumber.h"

namespace variants {

NotOutnumbered::NotOutnumbered(const Persons& persons, std::vector<std::size_t> w,
                               std::vector<std::size_t> s)
    : weaker(std::move(w)), stronger(std::move(s)) {
  oneEach = weaker.size() == 1 && stronger.size() == 1;
  if (oneEach) {
    weakShift = persons.Shift(weaker[0]);
    weakMask = persons.Mask(weaker[0]);
    strongShift = persons.Shift(stronger[0]);
    strongMask = persons.Mask(stronger[0]);
  }
}

inline bool NotOutnumbered::OneEachAllows(Group group) const {
  const Group w = group >> weakShift & weakMask;
  return w == 0 || w >= (group >> strongShift & strongMask);
}

bool NotOutnumbered::Allows(const Persons& persons, Group group) const {
  if (oneEach) return OneEachAllows(group);
  int w = 0, s = 0;
  for (std::size_t k : weaker) w += persons.Count(group, k);
  for (std::size_t k : stronger) s += persons.Count(group, k);
  return w == 0 || w >= s;
}

// One kind on each side (the families) in a loop the compiler can keep tight; else case by case.
void NotOutnumbered::AllowsEach(const Persons& persons, std::span<const Group> groups,
                                std::uint8_t* allowed) const {
  if (!oneEach) {
    for (std::size_t i = 0; i < groups.size(); ++i) {
      if (!Allows(persons, groups[i])) allowed[i] = 0;
    }
    return;
  }
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (!OneEachAllows(groups[i])) allowed[i] = 0;
  }
}

}  // namespace variants
