// The rule that keeps a solution from going round in circles: what it may not visit twice.
#pragma once

#include <cstdint>

namespace solver {

enum class NoRepeat : std::uint8_t {
  // No arrangement of the banks twice, whatever side the boat is on: the window's rule, the
  // one its 1560 solutions follow.
  Arrangement,
  // No state twice, a state being the arrangement and the boat's side: the rule of the puzzle
  // literature, under which an arrangement may come back with the boat on the other bank.
  State,
};

// "arrangement" or "state", as the command line and JSON name them.
constexpr const char* NoRepeatName(NoRepeat rule) {
  return rule == NoRepeat::State ? "state" : "arrangement";
}

}  // namespace solver
