// TimeLimit: the minutes taken against the limit.
#include "solver/rules/time_limit.h"

namespace solver {

bool TimeLimit::Allows(const Persons&, const Finish& finish) const {
  return finish.minutes <= static_cast<std::uint32_t>(minutes);
}

std::string TimeLimit::Why(const Words&, const Finish& finish) const {
  return "it takes " + std::to_string(finish.minutes) + " minutes, over the limit of " +
         std::to_string(minutes);
}

}  // namespace solver
