// The safe-state and boat-load tables and the text form of a person set.
#include "engine/puzzle.h"

std::uint8_t safe[64];
TPersonSet loads[33];
std::uint8_t loadCount;

namespace {

// Bit of person k (1..6, in the order A, a, B, b, C, c).
constexpr TPersonSet Person(std::uint8_t k) { return static_cast<TPersonSet>(1u << (6 - k)); }

constexpr TPersonSet husbandA = Person(1), wifeA = Person(2);
constexpr TPersonSet husbandB = Person(3), wifeB = Person(4);
constexpr TPersonSet husbandC = Person(5), wifeC = Person(6);

// Persons 1, 3 and 5 are husbands; the wife of husband k is person k + 1.
constexpr bool IsHusband(std::uint8_t k) { return k % 2 == 1; }

}  // namespace

void BuildSafeTable() {
  for (std::uint8_t s = 0; s < 64; ++s) {
    auto far = [s](TPersonSet p) { return (s & p) != 0; };
    auto near = [s](TPersonSet p) { return (s & p) == 0; };
    const bool unsafe =
        // A wife on the far bank without her husband while another husband is there...
        (far(wifeA) && near(husbandA) && (far(husbandB) || far(husbandC))) ||
        (far(wifeB) && near(husbandB) && (far(husbandA) || far(husbandC))) ||
        (far(wifeC) && near(husbandC) && (far(husbandA) || far(husbandB))) ||
        // ...or the same on the near bank.
        (near(wifeA) && far(husbandA) && (near(husbandB) || near(husbandC))) ||
        (near(wifeB) && far(husbandB) && (near(husbandA) || near(husbandC))) ||
        (near(wifeC) && far(husbandC) && (near(husbandA) || near(husbandB)));
    safe[s] = unsafe ? 0 : 1;
  }
}

void BuildLoads() {
  loadCount = 0;
  loads[0] = 0;
  // Pairs first: a husband may share the boat only with his own wife (or another husband).
  for (std::uint8_t i = 1; i <= 5; ++i) {
    for (std::uint8_t j = i + 1; j <= 6; ++j) {
      const bool husbandWithOthersWife =
          (IsHusband(i) && !IsHusband(j) && j != i + 1) ||
          (!IsHusband(i) && IsHusband(j));  // wife i and husband j > i: never hers
      if (husbandWithOthersWife) continue;
      loads[++loadCount] = static_cast<TPersonSet>(Person(i) | Person(j));
    }
  }
  for (std::uint8_t i = 1; i <= 6; ++i) loads[++loadCount] = Person(i);
}

std::string PartyText(TPersonSet set) {
  static constexpr char letters[] = "AaBbCc";
  std::string text;
  for (std::uint8_t k = 1; k <= 6; ++k) {
    if (set & Person(k)) text += letters[k - 1];
  }
  return text;
}
