// BigCount: schoolbook addition on 32-bit limbs and decimal conversion by repeated division.
#include "solver/big_count.h"

#include <algorithm>

namespace solver {

// Starts from no limbs, so a value of 0 stores none and keeps the rule against a leading zero
// limb.
BigCount::BigCount(std::uint64_t value) { *this += value; }

BigCount& BigCount::operator+=(const BigCount& other) {
  if (other.limbs.size() > limbs.size()) limbs.resize(other.limbs.size(), 0);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < limbs.size(); ++i) {
    // Past other's last limb only a carry can change anything, so the higher limbs stay as they
    // are.
    if (i >= other.limbs.size() && carry == 0) break;
    const std::uint64_t add = i < other.limbs.size() ? other.limbs[i] : 0;
    const std::uint64_t sum = std::uint64_t{limbs[i]} + add + carry;
    limbs[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  // The carry is at most 1, and as a new top limb it is never zero.
  if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
  return *this;
}

BigCount& BigCount::operator+=(std::uint64_t value) {
  std::uint64_t carry = value;
  for (std::size_t i = 0; carry != 0; ++i) {
    if (i == limbs.size()) limbs.push_back(0);
    const std::uint64_t sum = std::uint64_t{limbs[i]} + (carry & 0xFFFFFFFFu);
    limbs[i] = static_cast<std::uint32_t>(sum);
    // Carry starts as the whole value, so its upper half moves on to the next limb along with the
    // sum's overflow: adding 2^32 + 5 to the single limb 0xFFFFFFFF leaves 4 and carries 1 + 1 =
    // 2.
    carry = (carry >> 32) + (sum >> 32);
  }
  return *this;
}

std::uint64_t BigCount::Low64() const {
  std::uint64_t value = 0;
  if (!limbs.empty()) value = limbs[0];
  if (limbs.size() > 1) value |= std::uint64_t{limbs[1]} << 32;
  return value;
}

bool operator<(const BigCount& a, const BigCount& b) {
  // More limbs means a larger value only because no number has a leading zero limb.
  if (a.limbs.size() != b.limbs.size()) return a.limbs.size() < b.limbs.size();
  return std::lexicographical_compare(a.limbs.rbegin(), a.limbs.rend(), b.limbs.rbegin(),
                                      b.limbs.rend());
}

std::string BigCount::ToString() const {
  if (limbs.empty()) return "0";
  // Divide by 10^9 repeatedly; each remainder gives nine digits, least significant first.
  std::vector<std::uint32_t> rest = limbs;
  std::vector<std::uint32_t> chunks;
  while (!rest.empty()) {
    std::uint64_t remainder = 0;
    for (std::size_t i = rest.size(); i-- > 0;) {
      const std::uint64_t current = (remainder << 32) | rest[i];
      // The remainder brought down is below 10^9, so the quotient fits in 32 bits.
      rest[i] = static_cast<std::uint32_t>(current / 1'000'000'000u);
      remainder = current % 1'000'000'000u;
    }
    chunks.push_back(static_cast<std::uint32_t>(remainder));
    while (!rest.empty() && rest.back() == 0) rest.pop_back();
  }
  std::string text = std::to_string(chunks.back());
  for (std::size_t i = chunks.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(chunks[i]);
    // Lower chunks need their leading zeros: 5000000007 gives chunks 7 and 5, joined as "5" and
    // "000000007".
    text.append(9 - part.size(), '0');
    text += part;
  }
  return text;
}

}  // namespace solver
