// enumerate N: runs N whole enumerations of the search (reset to exhaustion) and prints the
// solutions found. A tool for counting instructions: under callgrind, the difference in
// instructions between "enumerate 11" and "enumerate 1" is ten enumerations and nothing else.
#include <cstdio>
#include <cstdlib>

#include "engine/puzzle.h"
#include "engine/search.h"

int main(int argc, char** argv) {
  const long rounds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
  ResetSearch();
  BuildSafeTable();
  BuildLoads();
  unsigned long found = 0;
  for (long r = 0; r < rounds; ++r) {
    ResetSearch();
    TSearchStatus status = ssStart;
    while ((status = NextSolution(status)) == ssFound) ++found;
  }
  std::printf("%lu solutions in %ld enumerations\n", found, rounds);
  return EXIT_SUCCESS;
}
