// Seeded random-input test of the description reader: mutations of the examples (bytes flipped,
// cut, repeated, spliced) and random JSON-ish text. Every input must give a definition or one
// error line with a place inside the text; a definition must build a state space.
// Usage: read_definition_random_inputs EXAMPLES_DIR INPUTS
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "solver/read_definition.h"
#include "solver/state_space.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::vector<std::string> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    seeds.push_back(text.str());
  }
  const long inputs = std::strtol(argv[2], nullptr, 10);
  std::mt19937_64 random(17);  // fixed: a failure repeats
  const std::string alphabet = "{}[]\":,0123456789-+.eE truefalsnul\\\n\tabcxyz\x01\xff";
  auto pick = [&](std::size_t n) { return n == 0 ? 0 : random() % n; };
  for (long i = 0; i < inputs; ++i) {
    std::string text = seeds[pick(seeds.size())];
    const int edits = 1 + static_cast<int>(pick(4));
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = pick(text.size());
      switch (pick(6)) {
        case 0: text[at] = alphabet[pick(alphabet.size())]; break;
        case 1: text.erase(at, 1 + pick(20)); break;
        case 2: text.insert(at, text.substr(pick(text.size()), pick(40))); break;
        case 3: text.insert(at, 1, alphabet[pick(alphabet.size())]); break;
        case 4: text = text.substr(0, at); break;
        default: {  // a number somewhere made large, small or negative
          const char* numbers[] = {"0", "-1", "1000", "99999999999", "64", "1e9", "2.5"};
          text.insert(at, numbers[pick(7)]);
        }
      }
    }
    if (pick(50) == 0) {  // now and then, noise alone
      text.clear();
      for (std::size_t n = pick(200); n > 0; --n) text += alphabet[pick(alphabet.size())];
    }
    const auto result = solver::ReadDefinition(text);
    if (const auto* error = std::get_if<solver::DescriptionError>(&result)) {
      if (error->what.empty() || error->what.find('\n') != std::string::npos || error->line < 1 ||
          error->column < 1) {
        std::fprintf(stderr, "input %ld: a bad error: %d:%d %s\n", i, error->line, error->column,
                     error->what.c_str());
        return 1;
      }
      continue;
    }
    try {
      const solver::StateSpace puzzle(std::get<solver::Definition>(result));
      (void)puzzle.MinimumCrossings();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "input %ld: accepted, then refused: %s\n", i, e.what());
      return 1;
    }
  }
  std::printf("%ld inputs read\n", inputs);
  return 0;
}
