// GroupIndex: numbers for groups (arrangements, loads), for the state space's lookups on every
// crossing: a plain array by group where the range of groups is small, else an open-addressing
// table, either without a heap block per entry.
#pragma once

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "solver/definition.h"

namespace solver {

class GroupIndex {
public:
  static constexpr std::uint32_t none = 0xFFFFFFFF;

  // The number of group, or none.
  std::uint32_t Find(Group group) const {
    if (!direct.empty())
      return group < direct.size() ? direct[static_cast<std::size_t>(group)] : none;
    if (slots.empty()) return none;
    for (std::size_t i = Slot(group);; i = (i + 1) & (slots.size() - 1)) {
      if (slots[i].value == none) return none;
      if (slots[i].group == group) return slots[i].value;
    }
  }
  // The number of group; gives it value first when it has none. Returns it and whether it was
  // added.
  std::pair<std::uint32_t, bool> Insert(Group group, std::uint32_t value) {
    if (!direct.empty() && group < direct.size()) {
      std::uint32_t& v = direct[static_cast<std::size_t>(group)];
      if (v != none) return {v, false};
      v = value;
      return {value, true};
    }
    // At most three quarters full: the table is half the memory it would be kept half full,
    // and its fresh pages cost more than the slightly longer probes (measured on the 1000
    // missionaries: fewer page faults than the family code's, 1.2% more instructions).
    if (4 * (size + 1) > 3 * slots.size()) Grow();
    for (std::size_t i = Slot(group);; i = (i + 1) & (slots.size() - 1)) {
      if (slots[i].value == none) {
        slots[i] = {group, value};
        ++size;
        return {value, true};
      }
      if (slots[i].group == group) return {slots[i].value, false};
    }
  }
  void Reserve(std::size_t count) {
    while (direct.empty() && 4 * count > 3 * slots.size()) Grow();
  }
  // Called while empty: the groups to come are at most largest. Below 2^12 an array indexed by
  // group (16 KiB at most) replaces the hashing; above, the table keeps to the groups that come,
  // which are often few of the range (the safe arrangements of many missionaries), and a larger
  // array costs more in first touches and cache misses than the hashing saves (measured: 8
  // couples' 256 KiB arrays ran slower in user time though they took fewer instructions).
  void Span(Group largest) {
    if (largest < Group{1} << 12) direct.assign(static_cast<std::size_t>(largest) + 1, none);
  }

private:
  struct Entry {
    Group group = 0;
    std::uint32_t value = none;
  };
  std::size_t Slot(Group group) const {
    // Fibonacci hashing: groups differ in few low bits, so spread them over the whole word.
    return static_cast<std::size_t>((group * 0x9E3779B97F4A7C15ULL) >> shift);
  }
  void Grow() {
    std::vector<Entry> old;
    old.swap(slots);
    slots.assign(old.empty() ? 64 : 2 * old.size(), Entry{});
    shift = 64 - std::countr_zero(slots.size());
    for (const Entry& e : old) {  // each group once: straight to the first free slot
      if (e.value == none) continue;
      std::size_t i = Slot(e.group);
      while (slots[i].value != none) i = (i + 1) & (slots.size() - 1);
      slots[i] = e;
    }
  }
  std::vector<std::uint32_t> direct;  // by group, when Span chose it
  std::vector<Entry> slots;
  int shift = 64;
  std::size_t size = 0;
};

}  // namespace solver
