// ReadDefinition: a puzzle definition from its description file (JSON, the format the README and
// crossings-puzzle(5) describe), or the first thing wrong with it and where.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "solver/definition.h"

namespace solver {

// What is wrong with a description and where: line and column from 1 (columns count bytes).
struct DescriptionError {
  int line = 1, column = 1;
  std::string what;  // one line, no position, no trailing newline
};

// Never throws on any text, never hangs: either a definition that StateSpace accepts, or the first
// problem found: a syntax error, an unknown key, a wrong type, an unknown person in a rule,
// capacity 0, duplicate labels or names, a rule that can never hold, too many persons.
std::variant<Definition, DescriptionError> ReadDefinition(std::string_view text);

}  // namespace solver
