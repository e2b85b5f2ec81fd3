// What crossings writes: a solution as aligned rows or as one JSON line, the statistics, counts.
// One writer for every puzzle, family or described, so that a solution reads the same in a
// listing and in --shortest.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A solution as its listing shows it: near[k] and far[k] are the banks before crossing k + 1
// (k = 0 .. crossings - 1), and after the last crossing (k = crossings); loads[k] is the load of
// crossing k + 1. Odd crossings (k even) go over, even ones come back (the other way round when
// the boat starts on the far bank).
struct SolutionRows {
  std::vector<std::string> near, far, loads;
  std::optional<int> minutes;  // the total time, in a timed puzzle
  bool firstBack = false;      // the boat starts on the far bank: odd crossings come back
  std::size_t Crossings() const { return loads.size(); }
  bool Over(std::size_t k) const { return (k % 2 == 0) != firstBack; }
};

// Column widths of a listing: crossing numbers right-aligned, banks and crossing texts
// left-aligned, two blanks apart. The program's puzzle: 2, 6 and 7 ("Aa -->", " <-- Aa").
struct Layout {
  std::size_t number = 2, nearBank = 6, crossing = 7;
  static Layout For(std::size_t everyoneLength, int boat, int maxCrossings);
};

// "Solution N (C crossings)" and its rows; "(C crossings, M minutes)" when timed.
void WriteSolutionText(std::string_view number, const Layout& layout, const SolutionRows& rows);
// The rows alone.
void WriteRows(const Layout& layout, const SolutionRows& rows);
// {"minutes":M (when timed),"crossings":[{"near":..,"load":..,"direction":"over"|"back","far":..},...],"final":{"near":..,"far":..}}
std::string SolutionJson(const SolutionRows& rows);
// One line of a JSON listing: {"number":N,"crossings":...,"final":...}; number as JSON (JsonCount).
void WriteSolutionJsonLine(std::string_view number, const SolutionRows& rows);

// A count (decimal digits) as a JSON value: a number, or with bigAsString a string where the
// count is beyond 2^53, past which a double (JavaScript, jq) no longer holds every integer.
std::string JsonCount(std::string_view digits, bool bigAsString);

// --stats: the number of solutions by their number of crossings and by their first load.
struct Stats {
  std::string solutions;                                     // decimal
  std::vector<std::pair<int, std::string>> byCrossings;      // ascending, no zero entries
  std::vector<std::pair<std::string, std::string>> byFirst;  // in load order, no zero entries
};
// firstBack: the first crossing comes back (the boat starts on the far bank).
void WriteStatsText(const Stats& stats, int maxCrossings, int boat, bool firstBack = false);
// {"solutions":..,"by_crossings":[..],"by_first_crossing":[..] as members (no braces).
std::string StatsJsonMembers(const Stats& stats, bool bigAsString);

// The JSON text of a string: the quote, the backslash and control characters escaped.
std::string JsonString(std::string_view text);

// "1 crossing", "11 crossings".
std::string CrossingsText(long long n);
