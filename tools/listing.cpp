// Listings, counts and statistics: the lister's solutions in its order, counted exactly, with a
// progress line for runs that last.
#include "tools/listing.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "solver/big_count.h"
#include "solver/counter.h"
#include "solver/lister.h"
#include "tools/output.h"
#include "tools/process.h"
#include "tools/puzzle_text.h"

namespace {

// A count of solutions, exact however far it goes.
class Tally {
public:
  void Add() {
    if (++low == UINT64_MAX) {
      high += low;
      low = 0;
    }
  }
  bool IsZero() const { return low == 0 && high.IsZero(); }
  bool Is(std::uint64_t value) const { return high.IsZero() && low == value; }
  std::string Text() const {
    if (high.IsZero()) return std::to_string(low);
    solver::BigCount sum = high;
    sum += low;
    return sum.ToString();
  }

private:
  std::uint64_t low = 0;
  solver::BigCount high;
};

std::string TextOf(const Tally& tally) { return tally.Text(); }
std::string TextOf(const solver::BigCount& count) { return count.ToString(); }

// A line on standard error, rewritten in place, for runs that last: shown only when standard
// error is a terminal, not before the run has taken a second, and not when the listing itself
// goes to that terminal.
class Progress {
public:
  explicit Progress(bool listingToTerminal)
      : enabled(isatty(STDERR_FILENO) == 1 && !(listingToTerminal && isatty(STDOUT_FILENO) == 1)) {}
  ~Progress() { Clear(); }

  // found: a Tally or a BigCount, read only when the line is written.
  template <class Found>
  void Show(const Found& solutions, double share) {
    if (!enabled) return;
    const auto now = Clock::now();
    if (now - start < std::chrono::seconds(1) || now - last < std::chrono::milliseconds(250))
      return;
    last = now;
    std::fprintf(stderr, "\rcrossings: %s solutions so far, about %.1f%% searched\033[K",
                 TextOf(solutions).c_str(), 100 * share);
    std::fflush(stderr);
    progressShown = 1;
  }

  void Clear() {
    if (progressShown == 0) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    progressShown = 0;
  }

private:
  using Clock = std::chrono::steady_clock;
  bool enabled;
  Clock::time_point start = Clock::now(), last = start;
};

// The solutions in listing order, one at a time.
class Solutions {
public:
  Solutions(const solver::StateSpace& p, int maxCrossings, solver::NoRepeat rule)
      : puzzle(p), lister(p, maxCrossings, rule) {}

  // Moves to the next solution; false when there are no more. Searches in slices of work, so
  // that a long search between two solutions can report how far it has come too.
  bool Next(Progress& progress, const Tally& found) {
    for (;;) {
      const solver::Lister::Status status = lister.Next(1u << 22);
      progress.Show(found, lister.Progress());
      if (status != solver::Lister::Status::Paused) return status == solver::Lister::Status::Found;
    }
  }

  SolutionRows Rows() const { return RowsOf(puzzle, lister.Path()); }
  std::vector<std::uint32_t> Path() const { return {lister.Path().begin(), lister.Path().end()}; }
  std::size_t Crossings() const { return lister.Path().size(); }
  std::size_t LoadCount() const { return puzzle.Loads().size(); }
  std::size_t FirstLoad() const { return lister.Path()[0]; }
  std::string LoadText(std::size_t load) const { return puzzle.Text(puzzle.Loads()[load]); }

private:
  const solver::StateSpace& puzzle;
  solver::Lister lister;
};

struct Listing {
  const solver::StateSpace& puzzle;
  int maxCrossings;
  Layout layout;
  solver::NoRepeat rule;
  bool bigAsString;
};

// The members that say what a count is of: the puzzle, the crossing limit and the rule.
std::string ListingJson(const Listing& listing) {
  return PuzzleJson(listing.puzzle) + ",\"max_crossings\":" + std::to_string(listing.maxCrossings) +
         ",\"no_repeat\":" + JsonString(solver::NoRepeatName(listing.rule));
}

void WriteCount(const Listing& listing, bool json, const std::string& total) {
  if (json)
    std::printf("{%s,\"solutions\":%s}\n", ListingJson(listing).c_str(),
                JsonCount(total, listing.bigAsString).c_str());
  else
    std::printf("%s\n", total.c_str());
  CheckOutput();
}

void WriteStats(const Listing& listing, bool json, const Stats& stats) {
  if (json)
    std::printf("{%s,%s}\n", ListingJson(listing).c_str(),
                StatsJsonMembers(stats, listing.bigAsString).c_str());
  else
    WriteStatsText(stats, listing.maxCrossings, listing.puzzle.Described().boat.capacity,
                   listing.puzzle.Described().boat.startsFar);
  CheckOutput();
}

// Why a listing is empty, in one line.
std::string WhyEmpty(const Listing& listing) {
  const solver::StateSpace& puzzle = listing.puzzle;
  const std::optional<int> minimum = puzzle.MinimumCrossings();
  if (!minimum) return "this puzzle has no solution";
  const std::string shortest = " (the shortest takes " + CrossingsText(*minimum) + ")";
  if (*minimum > listing.maxCrossings)
    return "no solution has at most " + CrossingsText(listing.maxCrossings) + shortest;
  const auto limit = puzzle.Described().timeLimit;
  if (limit && puzzle.MinimumTime() > limit)
    return "no solution is within the time limit of " + std::to_string(*limit) +
           " minutes (the fastest takes " + std::to_string(*puzzle.MinimumTime()) + ")";
  if (listing.rule == solver::NoRepeat::State)
    return "no solution of at most " + CrossingsText(listing.maxCrossings) +
           " keeps from repeating a state, and listings show only those" + shortest;
  return "no solution of at most " + CrossingsText(listing.maxCrossings) +
         " keeps from repeating an arrangement of the banks, and listings show only "
         "those (--no-repeat=state allows an arrangement back with the boat on the other side)" +
         shortest;
}

void ListAll(const Listing& listing, bool json, Solutions& source) {
  Progress progress(true);
  Tally number;
  while (source.Next(progress, number)) {
    number.Add();
    if (json) {
      WriteSolutionJsonLine(JsonCount(number.Text(), listing.bigAsString), source.Rows());
    } else {
      if (!number.Is(1)) std::fputc('\n', stdout);
      WriteSolutionText(number.Text(), listing.layout, source.Rows());
    }
    if (std::ferror(stdout))  // stop early once the output is lost
      break;
  }
  progress.Clear();
  CheckOutput();
  if (number.IsZero()) std::fprintf(stderr, "crossings: %s\n", WhyEmpty(listing).c_str());
}

// Moves source to solution asGiven (decimal digits) and returns its number; a number that is
// no solution ends the program as bad usage, naming the reason.
Tally FindListed(const Listing& listing, Solutions& source, std::string_view asGiven) {
  // Leading zeros are allowed. A number that no listing reaches is answered before any search:
  // 0, more than 64 bits (no run could count that far), or more than the crossing sequences of
  // at most L crossings (repeats allowed), of which the solutions are a part.
  const std::string_view digits =
      asGiven.substr(std::min(asGiven.find_first_not_of('0'), asGiven.size()));
  constexpr std::string_view most = "18446744073709551615";  // 2^64 - 1
  const bool beyond64 =
      digits.size() > most.size() || (digits.size() == most.size() && digits > most);
  std::uint64_t wanted = 0;
  for (char c : beyond64 ? std::string_view() : digits)
    wanted = wanted * 10 + static_cast<unsigned>(c - '0');
  const std::string none =
      " (this puzzle has no solution of at most " + CrossingsText(listing.maxCrossings) + ")";
  if (wanted == 0 && !beyond64)
    UsageError("there is no solution " + Shown(asGiven) + " (solutions are numbered from 1)");
  const std::uint64_t bound =
      solver::SolutionBound(listing.puzzle, listing.maxCrossings, beyond64 ? UINT64_MAX : wanted);
  if (bound == 0) UsageError("there is no solution " + Shown(asGiven) + none);
  if (beyond64 && bound == UINT64_MAX)
    UsageError("solution " + Shown(asGiven) + " is out of reach (a listing cannot count past " +
               std::string(most) + ")");
  if (beyond64 || bound < wanted)
    UsageError("there is no solution " + Shown(asGiven) + " (this puzzle has fewer solutions)");

  Progress progress(false);
  Tally number;
  bool found = false;
  while (!found && source.Next(progress, number)) {
    number.Add();
    found = number.Is(wanted);
  }
  progress.Clear();
  if (!found) {  // the search went to the end: the last number is known
    UsageError(
        "there is no solution " + Shown(asGiven) +
        (number.IsZero() ? none : " (the solutions are numbered 1 to " + number.Text() + ")"));
  }
  return number;
}

void ListOne(const Listing& listing, bool json, Solutions& source, std::string_view asGiven) {
  const Tally number = FindListed(listing, source, asGiven);
  if (json)
    WriteSolutionJsonLine(JsonCount(number.Text(), listing.bigAsString), source.Rows());
  else
    WriteSolutionText(number.Text(), listing.layout, source.Rows());
  CheckOutput();
}

void Count(const Listing& listing, bool json, Solutions& source) {
  Progress progress(false);
  Tally number;
  while (source.Next(progress, number)) number.Add();
  progress.Clear();
  WriteCount(listing, json, number.Text());
}

void PrintStats(const Listing& listing, bool json, Solutions& source) {
  Progress progress(false);
  Tally total;
  std::vector<Tally> byCrossings(static_cast<std::size_t>(listing.maxCrossings) + 1);
  std::vector<Tally> byFirst(source.LoadCount());
  while (source.Next(progress, total)) {
    total.Add();
    byCrossings[source.Crossings()].Add();
    byFirst[source.FirstLoad()].Add();
  }
  progress.Clear();

  Stats stats{total.Text(), {}, {}};
  for (std::size_t length = 1; length < byCrossings.size(); ++length) {
    if (!byCrossings[length].IsZero())
      stats.byCrossings.emplace_back(static_cast<int>(length), byCrossings[length].Text());
  }
  for (std::size_t load = 0; load < byFirst.size(); ++load) {
    if (!byFirst[load].IsZero())
      stats.byFirst.emplace_back(source.LoadText(load), byFirst[load].Text());
  }
  WriteStats(listing, json, stats);
}

// --count and --stats where the counter can take the puzzle: one uninterrupted search, no stop
// per solution.
void CountAll(const Listing& listing, bool json, bool stats) {
  const solver::StateSpace& puzzle = listing.puzzle;
  Progress progress(false);
  solver::Counter counter(puzzle, listing.maxCrossings, listing.rule);
  counter.Run(
      [&progress](const solver::BigCount& found, double share) { progress.Show(found, share); });
  progress.Clear();
  if (!stats) {
    WriteCount(listing, json, counter.Total().ToString());
    return;
  }
  Stats figures{counter.Total().ToString(), {}, {}};
  for (int length = 1; length <= listing.maxCrossings; ++length) {
    const solver::BigCount count = counter.WithCrossings(length);
    if (!count.IsZero()) figures.byCrossings.emplace_back(length, count.ToString());
  }
  for (std::size_t load = 0; load < puzzle.Loads().size(); ++load) {
    const solver::BigCount& count = counter.WithFirstLoad(load);
    if (!count.IsZero())
      figures.byFirst.emplace_back(puzzle.Text(puzzle.Loads()[load]), count.ToString());
  }
  WriteStats(listing, json, figures);
}

}  // namespace

void RunListing(const Request& request, const solver::StateSpace& puzzle) {
  const Listing listing{puzzle, request.maxCrossings, LayoutOf(puzzle, request.maxCrossings),
                        request.noRepeat, request.bigAsString};
  const bool counting = request.task == Task::count || request.task == Task::stats;
  if (counting && solver::Counter::Handles(puzzle, request.noRepeat)) {
    CountAll(listing, request.json, request.task == Task::stats);
    return;
  }
  Solutions source(puzzle, request.maxCrossings, request.noRepeat);
  switch (request.task) {
    case Task::listOne: ListOne(listing, request.json, source, request.solution); break;
    case Task::count: Count(listing, request.json, source); break;
    case Task::stats: PrintStats(listing, request.json, source); break;
    default: ListAll(listing, request.json, source); break;
  }
}

std::vector<std::uint32_t> ListedPath(const Request& request, const solver::StateSpace& puzzle) {
  const Listing listing{puzzle, request.maxCrossings, LayoutOf(puzzle, request.maxCrossings),
                        request.noRepeat, request.bigAsString};
  Solutions source(puzzle, request.maxCrossings, request.noRepeat);
  FindListed(listing, source, request.solution);
  return source.Path();
}
