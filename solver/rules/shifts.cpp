// RowersByCrossing: the load meets a kind that rows on this crossing of the pattern.
#include "solver/rules/shifts.h"

#include <numeric>

namespace solver {

namespace {

// "crossings 1 and 2 of every 4".
std::string Pattern(const Kind& kind) {
  std::string text;
  int on = 0;
  for (int c = 1; c <= kind.rowPeriod; ++c) on += (kind.rowCrossings >> (c - 1) & 1) != 0 ? 1 : 0;
  for (int c = 1, seen = 0; c <= kind.rowPeriod; ++c) {
    if ((kind.rowCrossings >> (c - 1) & 1) == 0) continue;
    ++seen;
    text += (seen == 1 ? "" : seen == on ? " and " : ", ") + std::to_string(c);
  }
  return (on == 1 ? "crossing " : "crossings ") + text + " of every " +
         std::to_string(kind.rowPeriod);
}

}  // namespace

// Only the patterns of those who row: a pattern given to someone who never rows says nothing,
// and counting it would tell apart arrangements (as repeats) at places no rule looks at.
RowersByCrossing::RowersByCrossing(const Persons& persons) {
  for (const Kind& kind : persons.Kinds()) {
    if (kind.rows && kind.rowPeriod > 0) period = std::lcm(period, kind.rowPeriod);
  }
}

bool RowersByCrossing::Allows(const Persons& persons, const Step& step) const {
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    if (persons.Count(step.load, k) > 0 && persons.Kinds()[k].RowsOn(step.number)) return true;
  }
  return false;
}

std::string RowersByCrossing::Why(const Words& words, const Step& step) const {
  const Persons& persons = words.People();
  std::string when;
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    const Kind& kind = persons.Kinds()[k];
    if (persons.Count(step.load, k) == 0 || !kind.rows || kind.rowPeriod == 0) continue;
    const int n = persons.Count(step.load, k);
    when += (when.empty() ? "" : "; ") + words.Counted(k, n) + (n == 1 ? " rows" : " row") +
            " only on " + Pattern(kind);
  }
  return "nobody in the boat may row on crossing " + std::to_string(step.number) + " (" + when +
         ")";
}

std::string RowersByCrossing::Statement(const Words& words) const {
  const Persons& persons = words.People();
  std::string text;
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    const Kind& kind = persons.Kinds()[k];
    if (!kind.rows || kind.rowPeriod == 0) continue;
    const Group all = persons.Unit(k) * static_cast<Group>(kind.count);
    text += (text.empty() ? "" : "; ") + words.Kinds(all) + " row only on " + Pattern(kind);
  }
  return text + " (crossings are numbered from 1)";
}

}  // namespace solver
