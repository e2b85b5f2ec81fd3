// BigCount: an exact unsigned integer for counts that outgrow 64 bits (shortest sequences, listings).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace solver {

// A non-negative integer of any size. Only what counting needs: adding, comparing, decimal text.
// Starts at 0. Limbs are 32-bit, least significant first, with no leading zero limb, so that two
// equal values have equal limbs.
class BigCount {
public:
  BigCount() = default;
  BigCount(std::uint64_t value);  // NOLINT: a count is naturally made from a plain number

  BigCount& operator+=(const BigCount& other);
  BigCount& operator+=(std::uint64_t value);

  // The value when it fits in 64 bits.
  bool FitsIn64() const { return limbs.size() <= 2; }
  std::uint64_t Low64() const;  // the value modulo 2^64

  bool IsZero() const { return limbs.empty(); }

  // Decimal digits, no sign, no separators; "0" for zero.
  std::string ToString() const;

  friend bool operator==(const BigCount&, const BigCount&) = default;
  friend bool operator<(const BigCount& a, const BigCount& b);
  friend bool operator<=(const BigCount& a, const BigCount& b) { return !(b < a); }
  friend bool operator>(const BigCount& a, const BigCount& b) { return b < a; }

private:
  std::vector<std::uint32_t> limbs;
};

}  // namespace solver
