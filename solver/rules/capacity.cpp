// Capacity: the load's size against the boat's; "the boat cannot cross empty" below one.
#include "solver/rules/capacity.h"

namespace solver {

bool Capacity::Allows(const Persons& persons, const Step& step) const {
  const int size = persons.Size(step.load);
  return size >= 1 && size <= most;
}

std::string Capacity::Why(const Words& words, const Step& step) const {
  const int size = words.People().Size(step.load);
  if (size == 0) return "the boat cannot cross empty";
  return "the boat holds at most " + std::to_string(most) + (most == 1 ? " person" : " persons") +
         ", not " + std::to_string(size);
}

std::string Capacity::Statement(const Words&) const {
  return "it carries 1 to " + std::to_string(most) + (most == 1 ? " person" : " persons");
}

}  // namespace solver
