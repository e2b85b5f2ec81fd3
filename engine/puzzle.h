// Persons, bank states and boat loads as six-bit sets, and the two constant tables of the puzzle.
#pragma once

#include <cstdint>
#include <string>

// A set of the six persons, one bit each: bit 5 A, 4 a, 3 B, 2 b, 1 C, 0 c (person k of
// A, a, B, b, C, c is bit 6 - k). Bits 6 and 7 stay 0. As a bank state it is the set on the far
// bank (0 start, 63 goal; the near bank is the state xor 63); as a boat load, the set in the
// boat, and a crossing turns state s into s xor load.
using TPersonSet = std::uint8_t;

// safe[s] is 1 when bank state s leaves no wife without her husband in the company of another
// husband, on either bank; 0 otherwise. Written only by BuildSafeTable.
extern std::uint8_t safe[64];

// The allowed boat loads in the order the search tries them, 1-based: loads[1..loadCount].
// loads[0] is the empty set and stands for "no load"; entries above loadCount stay 0.
// Written only by BuildLoads.
extern TPersonSet loads[33];
extern std::uint8_t loadCount;

// Writes all 64 entries of safe from the puzzle's rule.
void BuildSafeTable();

// Rebuilds loads from scratch: the nine pairs that put no husband beside another's wife, in
// order of their persons, then the six single persons. Afterwards loadCount is 15.
void BuildLoads();

// The letters of the persons in set, in the order A, a, B, b, C, c, with nothing between them.
// Bits 6 and 7 are ignored; reads no table.
std::string PartyText(TPersonSet set);
