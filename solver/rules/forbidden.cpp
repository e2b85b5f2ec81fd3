// ForbiddenLoads: the load against each forbidden one.
#include "solver/rules/forbidden.h"

#include <algorithm>

namespace solver {

// Matching is by equality of the whole load, so a listed pair is refused on its own but passes
// when a third person crosses with it. An empty list refuses nothing.
bool ForbiddenLoads::Allows(const Persons&, const Step& step) const {
  return std::find(loads.begin(), loads.end(), step.load) == loads.end();
}

std::string ForbiddenLoads::Why(const Words& words, const Step& step) const {
  return words.Phrase(step.load) + " may not cross together";
}

std::string ForbiddenLoads::Statement(const Words& words) const {
  std::string text;
  // Two loads read "A, nor B", three read "A, B, nor C".
  for (std::size_t i = 0; i < loads.size(); ++i)
    text += (i == 0 ? "" : i + 1 == loads.size() ? ", nor " : ", ") + words.Phrase(loads[i]);
  return "it may not carry " + text + " together";
}

}  // namespace solver
