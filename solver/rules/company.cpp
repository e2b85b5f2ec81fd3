// NeedsCompany: none of who aboard, or some of with aboard too.
#include "solver/rules/company.h"

namespace solver {

bool NeedsCompany::Allows(const Persons& persons, const Step& step) const {
  const Words words(persons);
  return !words.Meet(step.load, who) || words.Meet(step.load, with);
}

std::string NeedsCompany::Why(const Words& words, const Step& step) const {
  return words.Phrase(words.OfKinds(step.load, who)) + " may cross only with " +
         words.Phrase(with, true);
}

std::string NeedsCompany::Statement(const Words& words) const {
  return words.Kinds(who) + " may cross only with " + words.Kinds(with, true);
}

}  // namespace solver
