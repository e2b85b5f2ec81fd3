// crossings: lists, counts and tabulates the solutions of the river-crossing puzzles (the program's
// own on its engine, the rest of the family on the variants library), and draws their state graph.
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/puzzle.h"
#include "engine/search.h"
#include "tools/check.h"
#include "tools/command_line.h"
#include "tools/output.h"
#include "variants/big_count.h"
#include "variants/counter.h"
#include "variants/lister.h"
#include "variants/puzzle.h"
#include "variants/shortest.h"
#include "variants/state_graph.h"

namespace {

// Output goes through stdio's buffer; a failed write shows up in the stream's error flag.
// A reader that went away (crossings | head) ends the program quietly, as other tools do;
// any other failure (a full disk) is reported.
void CheckOutput() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
  const int error = errno;
  if (error != EPIPE)
    std::fprintf(stderr, "crossings: cannot write the output: %s\n", std::strerror(error));
  std::exit(EXIT_FAILURE);
}

// --- Interruption and progress

volatile std::sig_atomic_t progressShown = 0;  // a progress line stands on the terminal

// Ctrl-C ends the run at once, whatever the search is doing: the progress line is wiped and the
// program dies of the signal, so that the shell sees status 130 and a script around it stops too.
extern "C" void Interrupted(int signal) {
  if (progressShown != 0) {
    const char wipe[] = "\r\033[K";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, wipe, sizeof wipe - 1);
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void CatchInterrupt() {
  struct sigaction current = {};
  sigaction(SIGINT, nullptr, &current);
  if (current.sa_handler == SIG_IGN)  // started in the background by a shell: stay immune
    return;
  struct sigaction action = {};
  action.sa_handler = Interrupted;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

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

std::string TextOf(const Tally& tally) { return tally.Text(); }
std::string TextOf(const variants::BigCount& count) { return count.ToString(); }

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

// The JSON members that name a puzzle: "family":..,"n":..,"boat":..
std::string PuzzleJson(const variants::Description& puzzle) {
  return "\"family\":" + JsonString(variants::FamilyName(puzzle.family)) +
         ",\"n\":" + std::to_string(puzzle.n) + ",\"boat\":" + std::to_string(puzzle.boat);
}

// "3 couples, a boat of 2", "1 missionary and 1 cannibal, a boat of 2"
std::string PuzzleText(const variants::Description& puzzle) {
  const std::string n = std::to_string(puzzle.n);
  const bool one = puzzle.n == 1;
  std::string text = puzzle.family == variants::Family::Couples
                         ? n + (one ? " couple" : " couples")
                         : n + (one ? " missionary and " : " missionaries and ") + n +
                               (one ? " cannibal" : " cannibals");
  return text + ", a boat of " + std::to_string(puzzle.boat);
}

// --- Listings, counts and statistics: what every source of solutions shares

// The puzzle a listing is for, and its columns. The routines below take a Source of solutions
// in listing order: Next(progress, found) moves to the next one (false when there are no more),
// Rows() builds the rows of the one held, Crossings() and FirstLoad() describe it for --stats,
// LoadCount() and LoadText(i) name the loads.
struct Listing {
  variants::Description puzzle;
  int maxCrossings;
  Layout layout;
  variants::NoRepeat rule = variants::NoRepeat::Arrangement;
  bool bigAsString = false;
  // An upper bound on the number of solutions up to cap (0: none), for a solution number
  // that cannot be one to be answered at once.
  std::function<std::uint64_t(std::uint64_t cap)> bound;
};

// The members that say what a count is of: the puzzle, the crossing limit and the rule.
std::string ListingJson(const Listing& listing) {
  return PuzzleJson(listing.puzzle) + ",\"max_crossings\":" + std::to_string(listing.maxCrossings) +
         ",\"no_repeat\":" + JsonString(variants::NoRepeatName(listing.rule));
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
    WriteStatsText(stats, listing.maxCrossings, listing.puzzle.boat);
  CheckOutput();
}

template <class Source>
void ListAll(const Listing& listing, bool json, Source& source) {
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
}

template <class Source>
void ListOne(const Listing& listing, bool json, Source& source, std::string_view asGiven) {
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
  const std::string none = " (this puzzle has no solution of at most " +
                           std::to_string(listing.maxCrossings) + " crossings)";
  if (wanted == 0 && !beyond64)
    UsageError("there is no solution " + Shown(asGiven) + " (solutions are numbered from 1)");
  const std::uint64_t bound = listing.bound(beyond64 ? UINT64_MAX : wanted);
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
  if (json)
    WriteSolutionJsonLine(JsonCount(number.Text(), listing.bigAsString), source.Rows());
  else
    WriteSolutionText(number.Text(), listing.layout, source.Rows());
  CheckOutput();
}

template <class Source>
void Count(const Listing& listing, bool json, Source& source) {
  Progress progress(false);
  Tally number;
  while (source.Next(progress, number)) number.Add();
  progress.Clear();
  WriteCount(listing, json, number.Text());
}

template <class Source>
void PrintStats(const Listing& listing, bool json, Source& source) {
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

// --count and --stats on the variants library: one uninterrupted search, no stop per solution.
void CountAll(const Listing& listing, bool json, bool stats, const variants::Puzzle& puzzle) {
  Progress progress(false);
  variants::Counter counter(puzzle, listing.maxCrossings, listing.rule);
  counter.Run(
      [&progress](const variants::BigCount& found, double share) { progress.Show(found, share); });
  progress.Clear();
  if (!stats) {
    WriteCount(listing, json, counter.Total().ToString());
    return;
  }
  Stats figures{counter.Total().ToString(), {}, {}};
  for (int length = 1; length <= listing.maxCrossings; ++length) {
    const variants::BigCount count = counter.WithCrossings(length);
    if (!count.IsZero()) figures.byCrossings.emplace_back(length, count.ToString());
  }
  for (std::size_t load = 0; load < puzzle.Loads().size(); ++load) {
    const variants::BigCount& count = counter.WithFirstLoad(load);
    if (!count.IsZero())
      figures.byFirst.emplace_back(puzzle.Text(puzzle.Loads()[load]), count.ToString());
  }
  WriteStats(listing, json, figures);
}

template <class Source>
void RunListing(const Request& request, const Listing& listing, Source& source) {
  switch (request.task) {
    case Task::listOne: ListOne(listing, request.json, source, request.solution); break;
    case Task::count: Count(listing, request.json, source); break;
    case Task::stats: PrintStats(listing, request.json, source); break;
    default: ListAll(listing, request.json, source); break;
  }
}

// --- The program's own puzzle, on its engine, as the window's GO button runs it

class EngineSource {
public:
  EngineSource() {
    ResetSearch();
    BuildSafeTable();
    BuildLoads();
  }

  bool Next(Progress&, const Tally&) {
    return (searchStatus = NextSolution(searchStatus)) == ssFound;
  }

  // The rows rebuilt from the start state along path.
  SolutionRows Rows() const {
    SolutionRows rows;
    TPersonSet farBank = 0;
    for (std::uint8_t m = 1; m <= depth; ++m) {
      rows.near.push_back(PartyText(farBank ^ 63));
      rows.far.push_back(PartyText(farBank));
      rows.loads.push_back(PartyText(loads[path[m]]));
      farBank ^= loads[path[m]];
    }
    rows.near.push_back(PartyText(farBank ^ 63));
    rows.far.push_back(PartyText(farBank));
    return rows;
  }

  std::size_t Crossings() const { return depth; }
  std::size_t LoadCount() const { return loadCount; }
  std::size_t FirstLoad() const { return path[1] - 1u; }
  std::string LoadText(std::size_t load) const { return PartyText(loads[load + 1]); }
};

// --- The rest of the family, on the variants library

SolutionRows RowsOf(const variants::Puzzle& puzzle, std::span<const std::uint32_t> path) {
  SolutionRows rows;
  variants::Group far = 0;
  for (std::size_t k = 0; k < path.size(); ++k) {
    const variants::Group load = puzzle.Loads()[path[k]];
    rows.near.push_back(puzzle.Text(puzzle.Everyone() - far));
    rows.far.push_back(puzzle.Text(far));
    rows.loads.push_back(puzzle.Text(load));
    far = k % 2 == 0 ? far + load : far - load;
  }
  rows.near.push_back(puzzle.Text(puzzle.Everyone() - far));
  rows.far.push_back(puzzle.Text(far));
  return rows;
}

class VariantSource {
public:
  VariantSource(const variants::Puzzle& p, int maxCrossings, variants::NoRepeat rule)
      : puzzle(p), lister(p, maxCrossings, rule) {}

  // Searches in slices of work, so that a long search between two solutions can report how
  // far it has come too.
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

// --- Shortest answers, tables, the state graph

void PrintShortest(const variants::Puzzle& puzzle, const Request& request) {
  const variants::Description& d = puzzle.Describe();
  const variants::ShortestAnswer answer =
      variants::Shortest(puzzle, variants::defaultCountLimit, request.noRepeat);
  const SolutionRows first = RowsOf(puzzle, answer.first);
  const bool state = request.noRepeat == variants::NoRepeat::State;
  const std::string notCounted =
      "more than " + std::to_string(variants::defaultCountLimit) + " shortest solutions";
  if (request.json) {
    const auto count = [&request](const variants::BigCount& n) {
      return JsonCount(n.ToString(), request.bigAsString);
    };
    std::printf(
        "{%s,\"no_repeat\":%s,\"minimum_crossings\":%s,\"shortest_solutions\":%s,"
        "\"shortest_without_repeats\":%s,\"not_counted_because\":%s,\"first\":%s}\n",
        PuzzleJson(d).c_str(), JsonString(variants::NoRepeatName(request.noRepeat)).c_str(),
        answer.minimumCrossings ? std::to_string(*answer.minimumCrossings).c_str() : "null",
        count(answer.shortestSolutions).c_str(),
        answer.withoutRepeats ? count(*answer.withoutRepeats).c_str() : "null",
        answer.withoutRepeats ? "null" : JsonString(notCounted).c_str(),
        answer.minimumCrossings ? SolutionJson(first).c_str() : "null");
  } else if (!answer.minimumCrossings) {
    std::printf("%s\nno solution\n", PuzzleText(d).c_str());
  } else {
    std::printf("%s\nMinimum crossings: %d\nShortest solutions: %s\n", PuzzleText(d).c_str(),
                *answer.minimumCrossings, answer.shortestSolutions.ToString().c_str());
    const char* without = state ? "Without a repeated state" : "Without a repeated arrangement";
    if (answer.withoutRepeats)
      std::printf("%s: %s\n", without, answer.withoutRepeats->ToString().c_str());
    else
      std::printf("%s: not counted (%s)\n", without, notCounted.c_str());
    std::printf("First shortest solution%s:\n",
                answer.firstRepeats ? " (it repeats an arrangement)" : "");
    WriteRows(Layout::For(puzzle.Text(puzzle.Everyone()).size(), d.boat, *answer.minimumCrossings),
              first);
  }
  CheckOutput();
}

void PrintTable(const Request& request) {
  const std::string familyName = variants::FamilyName(request.family);
  const std::size_t nWidth = std::max(familyName.size(), std::to_string(request.n.high).size());
  std::string heading = std::string(nWidth - familyName.size(), ' ') + familyName;
  std::vector<std::size_t> widths;
  for (int boat = request.boat.low; boat <= request.boat.high; ++boat) {
    const std::string title = "boat " + std::to_string(boat);
    widths.push_back(title.size());
    heading += "  " + title;
  }
  if (!request.json) std::printf("%s\n", heading.c_str());
  for (int n = request.n.low; n <= request.n.high; ++n) {
    std::string row = std::to_string(n);
    row.insert(0, nWidth - row.size(), ' ');
    for (int boat = request.boat.low; boat <= request.boat.high; ++boat) {
      const variants::Description d{request.family, n, boat};
      const std::optional<int> minimum = variants::Puzzle(d).MinimumCrossings();
      const std::string cell = minimum ? std::to_string(*minimum) : "-";
      if (request.json)
        std::printf("{%s,\"minimum_crossings\":%s}\n", PuzzleJson(d).c_str(),
                    minimum ? cell.c_str() : "null");
      row += "  " +
             std::string(widths[static_cast<std::size_t>(boat - request.boat.low)] - cell.size(),
                         ' ') +
             cell;
    }
    if (!request.json) std::printf("%s\n", row.c_str());
    CheckOutput();  // each row as it is done
  }
}

// The boat drawn beside the bank it is at: "AaBb \_/ | Cc".
std::string StateLabel(const variants::Puzzle& puzzle, variants::Group far, bool boatFar) {
  const std::string nearText = puzzle.Text(puzzle.Everyone() - far), farText = puzzle.Text(far);
  return boatFar ? nearText + " | \\\\_/ " + farText : nearText + " \\\\_/ | " + farText;
}

void PrintDot(const variants::Puzzle& puzzle) {
  const variants::StateGraph graph = variants::BuildStateGraph(puzzle);
  std::printf(
      "// The state graph of %s, written by crossings --dot; render it with dot -Tsvg.\n"
      "graph crossings {\n"
      "    label=\"%s: the safe arrangements reachable from the start, the boat (\\\\_/) beside "
      "its "
      "bank;\\nthe first shortest solution in bold\";\n"
      "    labelloc=t;\n"
      "    fontname=\"Liberation Sans\";\n"
      "    rankdir=LR;\n"
      "    node [shape=box, fontname=\"Liberation Sans\"];\n"
      "    edge [fontname=\"Liberation Sans\"];\n",
      PuzzleText(puzzle.Describe()).c_str(), PuzzleText(puzzle.Describe()).c_str());
  // One column a distance from the start.
  for (std::size_t i = 0; i < graph.nodes.size();) {
    const std::uint32_t distance = graph.nodes[i].fromStart;
    std::string column = "    { rank=same;";
    for (; i < graph.nodes.size() && graph.nodes[i].fromStart == distance; ++i) {
      const variants::StateGraph::Node& node = graph.nodes[i];
      std::printf("    s%zu [label=\"%s\"%s];\n", i,
                  StateLabel(puzzle, node.far, node.boatFar).c_str(),
                  node.onFirst ? ", style=bold" : "");
      column += " s" + std::to_string(i) + ";";
    }
    std::printf("%s }\n", column.c_str());
  }
  // Each edge from the state nearer the start, so that the columns run from start to goal.
  for (const variants::StateGraph::Edge& edge : graph.edges) {
    const bool forward = graph.nodes[edge.from].fromStart <= graph.nodes[edge.to].fromStart;
    std::printf("    s%u -- s%u [label=\"%s\"%s];\n", forward ? edge.from : edge.to,
                forward ? edge.to : edge.from, puzzle.Text(puzzle.Loads()[edge.load]).c_str(),
                edge.onFirst ? ", style=bold, penwidth=2.5" : "");
  }
  std::printf("}\n");
  CheckOutput();
}

}  // namespace

int main(int argc, char** argv) {
  // Die quietly of SIGPIPE when the reader goes away, even if our parent ignored the signal.
  std::signal(SIGPIPE, SIG_DFL);

  const Request request = ReadRequest(argc, argv);
  if (request.task == Task::help) {
    std::fputs(Usage().c_str(), stdout);
    CheckOutput();
    return EXIT_SUCCESS;
  }
  if (request.task == Task::version) {
    std::printf("crossings (River Crossing) %s\n", RC_VERSION);
    CheckOutput();
    return EXIT_SUCCESS;
  }
  CatchInterrupt();

  if (request.task == Task::table) {
    // Each puzzle of a grid builds its state space and frees it again. glibc would hand the
    // freed top of the heap back to the kernel every time and fault it in again for the next
    // puzzle (thousands of brk calls, more system time than search time over a large grid);
    // keeping it lets every puzzle reuse the memory of the one before.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    PrintTable(request);
    return EXIT_SUCCESS;
  }
  if (request.task == Task::check) return RunCheck(request);
  const variants::Description description = request.OnePuzzle();
  const variants::Puzzle puzzle(description);
  Listing listing{
      description,
      request.maxCrossings,
      Layout::For(puzzle.Text(puzzle.Everyone()).size(), description.boat, request.maxCrossings),
      request.noRepeat,
      request.bigAsString,
      [&](std::uint64_t cap) {
        return variants::SolutionBound(puzzle, request.maxCrossings, cap);
      }};
  if (request.IsProgramPuzzle() && request.task != Task::shortest && request.task != Task::dot) {
    EngineSource source;
    listing.layout = Layout{};
    RunListing(request, listing, source);
    return EXIT_SUCCESS;
  }
  switch (request.task) {
    case Task::shortest: PrintShortest(puzzle, request); break;
    case Task::dot: PrintDot(puzzle); break;
    case Task::count:
    case Task::stats: CountAll(listing, request.json, request.task == Task::stats, puzzle); break;
    default: {
      VariantSource source(puzzle, request.maxCrossings, request.noRepeat);
      RunListing(request, listing, source);
    }
  }
  return EXIT_SUCCESS;
}
