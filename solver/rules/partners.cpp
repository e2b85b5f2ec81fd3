// Partners: the rule on a group, and the loads that can leave a bank when every person is one
// of a pair (jealous couples), enumerated from the shape of the safe arrangements.
#include "solver/rules/partners.h"

#include <array>
#include <bit>
#include <cstdint>

namespace solver {

Partners::Partners(const Persons& persons, std::vector<std::pair<std::size_t, std::size_t>> p)
    : kindPairs(p) {
  bool units = true;
  for (const Kind& kind : persons.Kinds()) units = units && kind.count == 1;
  for (const auto& [protector, protectedOne] : p) {
    pairs.emplace_back(persons.Unit(protector), persons.Unit(protectedOne));
    protectors |= persons.Unit(protector);
    protectedOnes |= persons.Unit(protectedOne);
  }
  shortcut = units && 2 * pairs.size() == persons.KindCount() && pairs.size() < 32;
  // Couples as the families lay them out (A a B b ...): each protected one's bit one above her
  // partner's, and the rule is two bit operations.
  adjacent = units;
  for (const auto& [protector, protectedOne] : pairs)
    adjacent = adjacent && protectedOne == protector << 1;
  interleaved = adjacent && shortcut;
  for (std::size_t i = 0; i < pairs.size() && interleaved; ++i)
    interleaved = pairs[i].first == Group{1} << (2 * i);
}

namespace {

// Each protected one's bit just above her partner's: no protector, or none of the protected
// ones without her partner.
bool AdjacentObeys(Group group, Group protectors, Group protectedOnes) {
  const Group present = group & protectors;
  return present == 0 || (group & protectedOnes & ~(present << 1)) == 0;
}

}  // namespace

bool Partners::Allows(const Persons& persons, Group group) const {
  if (adjacent) return AdjacentObeys(group, protectors, protectedOnes);
  if (shortcut) {  // kinds of one person each: a kind is a bit
    if ((group & protectors) == 0) return true;
    for (const auto& [protector, protectedOne] : pairs) {
      if ((group & protectedOne) != 0 && (group & protector) == 0) return false;
    }
    return true;
  }
  bool anyProtector = false;
  for (const auto& pair : pairs) anyProtector = anyProtector || persons.Contains(group, pair.first);
  if (!anyProtector) return true;
  for (const auto& [protector, protectedOne] : pairs) {
    if (persons.Contains(group, protectedOne) && !persons.Contains(group, protector)) return false;
  }
  return true;
}

namespace {

using Mask = std::uint32_t;  // one bit a pair

// Bit i of m to bit 2i, and back: pairs laid out A a B b ... in a group. Spread runs on every
// load the shortcut names, so a byte at a time from a table (no bit-deposit instruction on the
// baseline x86-64).
constexpr std::array<std::uint16_t, 256> spreadByte = [] {
  std::array<std::uint16_t, 256> t{};
  for (unsigned b = 0; b < 256; ++b) {
    for (unsigned i = 0; i < 8; ++i) t[b] |= static_cast<std::uint16_t>(((b >> i) & 1U) << (2 * i));
  }
  return t;
}();
Group Spread(Mask m) {
  Group x = 0;
  for (int shift = 0; m != 0; m >>= 8, shift += 16) x |= Group{spreadByte[m & 0xFF]} << shift;
  return x;
}
Mask Gather(Group x) {
  x &= 0x5555555555555555ULL;
  x = (x | x >> 1) & 0x3333333333333333ULL;
  x = (x | x >> 2) & 0x0F0F0F0F0F0F0F0FULL;
  x = (x | x >> 4) & 0x00FF00FF00FF00FFULL;
  x = (x | x >> 8) & 0x0000FFFF0000FFFFULL;
  x = (x | x >> 16) & 0x00000000FFFFFFFFULL;
  return static_cast<Mask>(x);
}

// Calls visit(chosen | subset) for each subset of mask with at most k members, the empty one too.
template <class Visit>
void SubsetsUpTo(Mask mask, int k, Mask chosen, Visit& visit) {
  visit(chosen);
  if (k == 0) return;
  for (Mask rest = mask; rest != 0; rest &= rest - 1) {
    const Mask bit = rest & (~rest + 1);
    SubsetsUpTo(mask & ~((bit << 1) - 1), k - 1, chosen | bit, visit);
  }
}

}  // namespace

// In pair space: h the pairs whose protector is on the bank, w those whose protected one is.
// When both banks obey the rule, one bank has no protector or every pair whole, so what stays on
// the bank is either (1) no protector: every protector leaves, with some protected ones; (2)
// every protector: the bank held them all and only protected ones leave; or (3) some whole pairs
// S, neither none nor all: every person not in S leaves.
bool Partners::LoadsLeavingAllowed(const Persons&, Group bank, int boat,
                                   std::vector<Group>& loads) const {
  if (!shortcut || !onBanks || !inBoat) return false;
  const int n = static_cast<int>(pairs.size());
  const Mask all = n == 0 ? 0 : static_cast<Mask>((std::uint64_t{1} << n) - 1);
  Mask h = 0, w = 0;
  if (interleaved) {
    h = Gather(bank);
    w = Gather(bank >> 1);
  } else {
    for (int i = 0; i < n; ++i) {
      if ((bank & pairs[i].first) != 0) h |= Mask{1} << i;
      if ((bank & pairs[i].second) != 0) w |= Mask{1} << i;
    }
  }
  auto visit = [&loads](Group g) { loads.push_back(g); };
  auto load = [this](Mask hs, Mask ws) {
    if (interleaved) return Spread(hs) | Spread(ws) << 1;  // pair i at bits 2i and 2i + 1
    Group g = 0;
    for (Mask m = hs; m != 0; m &= m - 1) g |= pairs[std::countr_zero(m)].first;
    for (Mask m = ws; m != 0; m &= m - 1) g |= pairs[std::countr_zero(m)].second;
    return g;
  };
  const int hCount = BitCount(h);
  // (1) Protectors in the boat take only protected ones whose partners are in it too.
  if (hCount <= boat) {
    auto take = [&](Mask ws) {
      if (h != 0 || ws != 0) visit(load(h, ws));
    };
    SubsetsUpTo(h != 0 ? w & h : w, boat - hCount, 0, take);
  }
  // (2) Protected ones only.
  if (h == all && n > 0) {
    auto take = [&](Mask ws) {
      if (ws != 0) visit(load(0, ws));
    };
    SubsetsUpTo(w, boat, 0, take);
  }
  // (3) The pairs I whole on the bank; those of T (a part of I, not all of it) leave with every
  // protector and protected one who is there alone.
  const Mask whole = h & w, loneH = h & ~whole, loneW = w & ~whole;
  const int fixed = BitCount(loneH) + BitCount(loneW);
  if (whole != 0 && fixed <= boat) {
    auto take = [&](Mask t) {
      const Mask lh = loneH | t, lw = loneW | t;
      // Safe in the boat: no protector, or every protected one's partner aboard.
      const bool safe = lh == 0 || (lw & ~lh) == 0;
      if (t != whole && (lh | lw) != 0 && safe) visit(load(lh, lw));
    };
    SubsetsUpTo(whole, (boat - fixed) / 2, 0, take);
  }
  return true;
}

std::string Partners::Why(const Words& words, Group group, Place where) const {
  const Persons& persons = words.People();
  for (const auto& [protector, protectedOne] : kindPairs) {
    if (persons.Count(group, protectedOne) == 0 || persons.Count(group, protector) != 0) continue;
    for (const auto& other : kindPairs) {
      if (other.first != protector && persons.Count(group, other.first) != 0)
        return words.The(protectedOne) + " would be with " + words.The(other.first) + " " +
               PlaceWords(where) + " without " + words.The(protector);
    }
  }
  return words.List(group) + " may not be together " + PlaceWords(where);
}

// The families' layout in a loop the compiler can keep tight; else case by case.
void Partners::AllowsEach(const Persons& persons, std::span<const Group> groups,
                          std::uint8_t* allowed) const {
  if (!adjacent) return Rule::AllowsEach(persons, groups, allowed);
  // Locals, since a store through allowed could change any member as far as the compiler knows.
  const Group hs = protectors, ws = protectedOnes;
  for (std::size_t i = 0; i < groups.size(); ++i)
    allowed[i] &= static_cast<std::uint8_t>(AdjacentObeys(groups[i], hs, ws));
}

std::string Partners::Statement(const Words& words) const {
  return words.Kinds(protectedOnes) + " may not be with " + words.Kinds(protectors, true) +
         " unless their own partner is there";
}

}  // namespace solver
