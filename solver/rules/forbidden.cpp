// ForbiddenLoads: the load against each forbidden one.
#include "solver/rules/forbidden.h"

#include <algorithm>

namespace solver {

bool ForbiddenLoads::Allows(const Persons&, const Step& step) const {
  return std::find(loads.begin(), loads.end(), step.load) == loads.end();
}

std::string ForbiddenLoads::Why(const Words& words, const Step& step) const {
  return words.Phrase(step.load) + " may not cross together";
}

}  // namespace solver
