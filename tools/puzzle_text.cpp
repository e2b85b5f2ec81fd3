// The puzzle's name in reports, as JSON members and as words.
#include "tools/puzzle_text.h"

#include <algorithm>

#include "tools/output.h"

// Turns a puzzle and a path of load indices into what the text and JSON writers consume. The name
// functions take the family branch when the puzzle has one, and the description's name otherwise.
// A listing needs RowsOf for its texts and LayoutOf for columns wide enough to hold them.
std::string PuzzleJson(const solver::StateSpace& puzzle) {
  if (const auto& family = puzzle.FamilyPuzzle()) {
    return "\"family\":" + JsonString(solver::FamilyName(family->family)) +
           ",\"n\":" + std::to_string(family->n) + ",\"boat\":" + std::to_string(family->boat);
  }
  return "\"puzzle\":" + JsonString(puzzle.Described().name);
}

std::string PuzzleText(const solver::StateSpace& puzzle) { return puzzle.Described().name; }

SolutionRows RowsOf(const solver::StateSpace& puzzle, std::span<const std::uint32_t> path) {
  SolutionRows rows;
  rows.near.reserve(path.size() + 1);
  rows.far.reserve(path.size() + 1);
  rows.loads.reserve(path.size());
  // From the described start, the boat on its side.
  solver::Group far = puzzle.Described().start;
  // Must be set before the loop, because Over(k) reads it to decide whether a load joins or leaves
  // the far bank.
  rows.firstBack = puzzle.Described().boat.startsFar;
  int minutes = 0;
  for (std::size_t k = 0; k < path.size(); ++k) {
    const solver::Group load = puzzle.Loads()[path[k]];
    rows.near.push_back(puzzle.Text(puzzle.Everyone() - far));
    rows.far.push_back(puzzle.Text(far));
    rows.loads.push_back(puzzle.Text(load));
    far = rows.Over(k) ? far + load : far - load;
    minutes += static_cast<int>(puzzle.LoadTime(path[k]));
  }
  // The banks after the last crossing make near and far one entry longer than loads; an empty path
  // yields just the starting banks.
  rows.near.push_back(puzzle.Text(puzzle.Everyone() - far));
  rows.far.push_back(puzzle.Text(far));
  if (puzzle.Timed()) rows.minutes = minutes;
  return rows;
}

Layout LayoutOf(const solver::StateSpace& puzzle, int maxCrossings) {
  const std::size_t everyone = puzzle.Text(puzzle.Everyone()).size();
  if (puzzle.FamilyPuzzle())
    return Layout::For(everyone, puzzle.FamilyPuzzle()->boat, maxCrossings);
  std::size_t widest = 0;
  for (solver::Group load : puzzle.Loads()) widest = std::max(widest, puzzle.Text(load).size());
  Layout layout = Layout::For(everyone, 0, maxCrossings);
  // Five characters hold the arrow and its blanks: a widest load of 2 gives 7, as in " <-- Aa".
  // This replaces the width For derived from the placeholder boat 0.
  layout.crossing = widest + 5;
  return layout;
}
