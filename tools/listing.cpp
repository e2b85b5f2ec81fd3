// Listings, counts and statistics: the lister's solutions in its order, counted exactly, with a
// progress line for runs that last.
#include "tools/listing.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tools/output.h"
#include "tools/process.h"
#include "tools/puzzle_head.h"
#include "variants/big_count.h"
#include "variants/lister.h"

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
    variants::BigCount sum = high;
    sum += low;
    return sum.ToString();
  }

private:
  std::uint64_t low = 0;
  variants::BigCount high;
};

// A line on standard error, rewritten in place, for runs that last: shown only when standard
// error is a terminal, not before the run has taken a second, and not when the listing itself
// goes to that terminal.
class Progress {
public:
  explicit Progress(bool listingToTerminal)
      : enabled(isatty(STDERR_FILENO) == 1 && !(listingToTerminal && isatty(STDOUT_FILENO) == 1)) {}
  ~Progress() { Clear(); }

  void Show(const Tally& solutions, double share) {
    if (!enabled) return;
    const auto now = Clock::now();
    if (now - start < std::chrono::seconds(1) || now - last < std::chrono::milliseconds(250))
      return;
    last = now;
    std::fprintf(stderr, "\rcrossings: %s solutions so far, about %.1f%% searched\033[K",
                 solutions.Text().c_str(), 100 * share);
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
  Solutions(const variants::Puzzle& p, int maxCrossings) : puzzle(p), lister(p, maxCrossings) {}

  // Moves to the next solution; false when there are no more. Searches in slices of work, so
  // that a long search between two solutions can report how far it has come too.
  bool Next(Progress& progress, const Tally& found) {
    for (;;) {
      const variants::Lister::Status status = lister.Next(1u << 22);
      progress.Show(found, lister.Progress());
      if (status != variants::Lister::Status::Paused)
        return status == variants::Lister::Status::Found;
    }
  }

  SolutionRows Rows() const { return RowsOf(puzzle, lister.Path()); }
  std::size_t Crossings() const { return lister.Path().size(); }
  std::size_t LoadCount() const { return puzzle.Loads().size(); }
  std::size_t FirstLoad() const { return lister.Path()[0]; }
  std::string LoadText(std::size_t load) const { return puzzle.Text(puzzle.Loads()[load]); }

private:
  const variants::Puzzle& puzzle;
  variants::Lister lister;
};

struct Listing {
  const variants::Puzzle& puzzle;
  int maxCrossings;
  Layout layout;
};

// Why a listing is empty, in one line.
std::string WhyEmpty(const Listing& listing) {
  const variants::Puzzle& puzzle = listing.puzzle;
  const std::optional<int> minimum = puzzle.MinimumCrossings();
  const std::string most = std::to_string(listing.maxCrossings);
  if (!minimum) return "this puzzle has no solution";
  const std::string shortest = " (the shortest takes " + std::to_string(*minimum) + " crossings)";
  if (*minimum > listing.maxCrossings)
    return "no solution has at most " + most + " crossings" + shortest;
  const auto limit = puzzle.Define().timeLimit;
  if (limit && puzzle.MinimumTime() > limit)
    return "no solution is within the time limit of " + std::to_string(*limit) +
           " minutes (the fastest takes " + std::to_string(*puzzle.MinimumTime()) + ")";
  return "no solution of at most " + most +
         " crossings keeps from repeating an arrangement of the banks, and listings show only "
         "those" +
         shortest;
}

void ListAll(const Listing& listing, bool json, Solutions& source) {
  Progress progress(true);
  Tally number;
  while (source.Next(progress, number)) {
    number.Add();
    if (json) {
      WriteSolutionJsonLine(number.Text(), source.Rows());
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

void ListOne(const Listing& listing, bool json, Solutions& source, std::string_view asGiven) {
  // Leading zeros are allowed; a number beyond 64 bits names no solution any run could reach.
  std::string_view digits =
      asGiven.substr(std::min(asGiven.find_first_not_of('0'), asGiven.size()));
  std::uint64_t wanted = 0;
  const bool reachable = digits.size() <= 19;
  for (char c : reachable ? digits : std::string_view())
    wanted = wanted * 10 + static_cast<unsigned>(c - '0');

  Progress progress(false);
  Tally number;
  bool found = false;
  while (!found && wanted != 0 && reachable && source.Next(progress, number)) {
    number.Add();
    found = number.Is(wanted);
  }
  if (!found) {
    while (source.Next(progress, number))  // the message names the last number
      number.Add();
    progress.Clear();
    UsageError("there is no solution " + Shown(asGiven) +
               (number.IsZero() ? " (this puzzle has no solution of at most " +
                                      std::to_string(listing.maxCrossings) + " crossings)"
                                : " (the solutions are numbered 1 to " + number.Text() + ")"));
  }
  progress.Clear();
  if (json)
    WriteSolutionJsonLine(number.Text(), source.Rows());
  else
    WriteSolutionText(number.Text(), listing.layout, source.Rows());
  CheckOutput();
}

void Count(const Listing& listing, bool json, Solutions& source) {
  Progress progress(false);
  Tally number;
  while (source.Next(progress, number)) number.Add();
  progress.Clear();
  if (json)
    std::printf("{%s,\"max_crossings\":%d,\"solutions\":%s}\n", PuzzleJson(listing.puzzle).c_str(),
                listing.maxCrossings, number.Text().c_str());
  else
    std::printf("%s\n", number.Text().c_str());
  CheckOutput();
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
  if (!json) {
    WriteStatsText(stats, listing.maxCrossings, listing.puzzle.Define().boat.capacity);
  } else {
    std::string line = "{";
    line += PuzzleJson(listing.puzzle);
    line += ",\"max_crossings\":" + std::to_string(listing.maxCrossings);
    line += ",\"solutions\":" + stats.solutions + ",\"by_crossings\":[";
    for (std::size_t i = 0; i < stats.byCrossings.size(); ++i) {
      line += (i == 0 ? "{\"crossings\":" : ",{\"crossings\":") +
              std::to_string(stats.byCrossings[i].first) +
              ",\"solutions\":" + stats.byCrossings[i].second + "}";
    }
    line += "],\"by_first_crossing\":[";
    for (std::size_t i = 0; i < stats.byFirst.size(); ++i) {
      line += (i == 0 ? "{\"load\":" : ",{\"load\":") + JsonString(stats.byFirst[i].first) +
              ",\"solutions\":" + stats.byFirst[i].second + "}";
    }
    std::fputs((line + "]}\n").c_str(), stdout);
  }
  CheckOutput();
}

}  // namespace

void RunListing(const Request& request, const variants::Puzzle& puzzle) {
  Solutions source(puzzle, request.maxCrossings);
  const Listing listing{puzzle, request.maxCrossings, LayoutOf(puzzle, request.maxCrossings)};
  switch (request.task) {
    case Task::listOne: ListOne(listing, request.json, source, request.solution); break;
    case Task::count: Count(listing, request.json, source); break;
    case Task::stats: PrintStats(listing, request.json, source); break;
    default: ListAll(listing, request.json, source); break;
  }
}
