// libFuzzer target for the description reader: the bytes are read as `crossings --puzzle FILE`
// reads a file; a description that parses is built into its state space and asked its minimum.
// Any crash, hang, leak or undefined behaviour is a finding; so is an error that is not one line
// with a place inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <variant>

#include "solver/state_space.h"
#include "solver/read_definition.h"

namespace {

// crossings refuses a larger file before reading it.
constexpr std::size_t maxDescriptionBytes = 1 << 20;
// The reader accepts up to StateSpace::maxArrangements arrangements, which takes seconds and hundreds
// of megabytes to build; that size is the benchmarks' business. Larger valid puzzles are read
// and checked here, but only the small ones are built, so that every input stays fast.
constexpr std::uint64_t maxBuiltArrangements = 1 << 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > maxDescriptionBytes) return -1;  // not added to the corpus
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto result = solver::ReadDefinition(text);
  if (const auto* error = std::get_if<solver::DescriptionError>(&result)) {
    // crossings prints "FILE:LINE:COLUMN: what" on one line.
    if (error->what.empty() || error->what.find('\n') != std::string_view::npos ||
        error->line < 1 || error->column < 1)
      std::abort();
    return 0;
  }
  const auto& definition = std::get<solver::Definition>(result);
  if (definition.persons.Arrangements() > maxBuiltArrangements) return 0;
  try {
    const solver::StateSpace puzzle(definition);
    (void)puzzle.MinimumCrossings();
    if (puzzle.Timed()) (void)puzzle.MinimumTime();
  } catch (const std::exception&) {
    std::abort();  // the reader accepted what the puzzle refuses
  }
  return 0;
}
