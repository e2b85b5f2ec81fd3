// crossings: the request and its exit codes. Reads the command line and the puzzle (a family's, or
// a description file's), then hands over to the listing, the reports or the state graph; every
// mode runs on the solver library.
#include <malloc.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <variant>

#include "solver/read_definition.h"
#include "solver/state_space.h"
#include "tools/check.h"
#include "tools/command_line.h"
#include "tools/listing.h"
#include "tools/options.h"
#include "tools/process.h"
#include "tools/reports.h"
#include "tools/state_graph_dot.h"
#include "tools/statement.h"

namespace {

// Descriptions are small; a larger file is surely not one.
constexpr std::size_t maxDescriptionBytes = 1 << 20;

// The puzzle described in the file (standard input for "-").
solver::Definition ReadDescription(std::string_view file) {
  const bool stdinGiven = file == "-";
  std::ifstream stream;
  if (!stdinGiven) {
    stream.open(std::string(file), std::ios::binary);
    if (!stream) DataError(file, 0, 0, std::string("cannot read it: ") + std::strerror(errno));
  }
  std::istream& in = stdinGiven ? std::cin : stream;
  std::string text;
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > maxDescriptionBytes)
      DataError(file, 0, 0,
                "larger than " + std::to_string(maxDescriptionBytes) +
                    " bytes; not a puzzle description");
  }
  if (in.bad()) DataError(file, 0, 0, "cannot read it");
  auto result = solver::ReadDefinition(text);
  if (const auto* error = std::get_if<solver::DescriptionError>(&result)) {
    DataError(file, static_cast<std::size_t>(error->line), static_cast<std::size_t>(error->column),
              error->what);
  }
  return std::get<solver::Definition>(std::move(result));
}

}  // namespace

int main(int argc, char** argv) {
  // Die quietly of SIGPIPE when the reader goes away, even if our parent ignored the signal.
  std::signal(SIGPIPE, SIG_DFL);

  const Request request = ReadRequest(argc, argv);
  if (request.task == Task::help) {
    std::fputs(HelpText().c_str(), stdout);
    CheckOutput();
    return exitDone;
  }
  if (request.task == Task::version) {
    std::printf("crossings (River Crossing) %s\n", RC_VERSION);
    CheckOutput();
    return exitDone;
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
    return exitDone;
  }
  const solver::StateSpace puzzle = request.puzzleGiven
                                        ? solver::StateSpace(ReadDescription(request.puzzleFile))
                                        : solver::StateSpace(request.OnePuzzle());
  switch (request.task) {
    case Task::check: return RunCheck(request, puzzle);
    case Task::shortest: PrintShortest(puzzle, request); break;
    case Task::dot: PrintDot(request, puzzle); break;
    case Task::statement: PrintStatement(puzzle); break;
    default: RunListing(request, puzzle); break;
  }
  return exitDone;
}
