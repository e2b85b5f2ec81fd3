// Words: articles, plurals and lists for naming persons in sentences.
#include "solver/words.h"

#include <cctype>
#include <string_view>
#include <vector>

namespace solver {

// Only n == 1 keeps the noun as given, so 0 takes the plural too ("0 boxes"). The plural is formed
// from the noun's last letters alone.
std::string CountOf(int n, const std::string& noun) {
  std::string text = std::to_string(n) + " " + noun;
  if (n == 1 || noun.empty()) return text;
  const char last = noun.back();
  // A y after a consonant becomes "ies" ("missionary", "missionaries"), while "boy" just gets an
  // s. The size test keeps noun.size() - 2 in range for a one-letter noun.
  const bool consonantY =
      last == 'y' && noun.size() > 1 &&
      std::string_view("aeiou").find(noun[noun.size() - 2]) == std::string_view::npos;
  if (consonantY) return text.substr(0, text.size() - 1) + "ies";
  if (last == 's' || last == 'x' || noun.ends_with("ch") || noun.ends_with("sh"))
    return text + "es";
  return text + "s";
}

namespace {

// A name of its own is written as it is: it has a capital or a digit ("husband A", "Mr.
// Softleigh"), starts with an article ("the fastest"), or holds the kind's label as a word
// ("wife a"). Any other name is a common noun and takes "the" ("goat").
bool OwnName(const std::string& name, const std::string& label) {
  for (const char c : name) {
    // The casts matter: isupper and isdigit are undefined for a negative char.
    if (std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)))
      return true;
  }
  if (name.starts_with("the ") || name.starts_with("a ") || name.starts_with("an ")) return true;
  // Compares word by word, so label "a" is found in "wife a" (words 0..4 and 5..6) but not inside
  // "goat". The min turns npos into the end of the name for the last word.
  std::size_t at = 0;
  while (at < name.size()) {
    const std::size_t end = std::min(name.find(' ', at), name.size());
    if (name.compare(at, end - at, label) == 0 && end - at == label.size()) return true;
    at = end + 1;
  }
  return false;
}

std::string Joined(const std::vector<std::string>& parts, const char* last) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The word in last replaces the comma before the final part: "x, y and z". A single part gets
    // no separator, and no parts give an empty text.
    if (i > 0) text += i + 1 == parts.size() ? last : ", ";
    text += parts[i];
  }
  return text;
}

}  // namespace

std::string Words::The(std::size_t k) const {
  const Kind& kind = persons.Kinds()[k];
  if (kind.count > 1) {
    const bool vowel = !kind.name.empty() &&
                       std::string_view("aeiou").find(kind.name[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + kind.name;
  }
  return OwnName(kind.name, kind.label) ? kind.name : "the " + kind.name;
}

std::string Words::Counted(std::size_t k, int n) const {
  // For a kind of one, n is ignored.
  return persons.Kinds()[k].count == 1 ? The(k) : CountOf(n, persons.Kinds()[k].name);
}

std::string Words::List(Group group) const {
  std::string text;
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    const int count = persons.Count(group, k);
    if (count == 0) continue;
    text += (text.empty() ? "" : ", ") + (persons.Kinds()[k].count == 1
                                              ? persons.Kinds()[k].name
                                              : CountOf(count, persons.Kinds()[k].name));
  }
  return text;
}

std::string Words::Phrase(Group group, bool orJoined) const {
  std::vector<std::string> parts;
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    if (const int count = persons.Count(group, k); count > 0) parts.push_back(Counted(k, count));
  }
  return Joined(parts, orJoined ? " or " : " and ");
}

std::string Words::Kinds(Group group, bool orJoined) const {
  std::vector<std::string> parts;
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    const int count = persons.Count(group, k), all = persons.Kinds()[k].count;
    if (count == 0) continue;
    const std::string counted = Counted(k, count);
    // Cuts the count off at the first space: "2 raccoons" becomes "raccoons". Without all > 1, a
    // kind of one would lose its first word, "the goat" becoming "goat".
    parts.push_back(all > 1 && count == all ? counted.substr(counted.find(' ') + 1) : counted);
  }
  return Joined(parts, orJoined ? " or " : " and ");
}

Group Words::OfKinds(Group group, Group part) const {
  Group kept = 0;
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    // part only selects the kinds; the number kept comes from group. With 3 cannibals in group and
    // 1 in part, all 3 are kept.
    if (persons.Count(part, k) > 0)
      kept += persons.Unit(k) * static_cast<Group>(persons.Count(group, k));
  }
  return kept;
}

bool Words::Meet(Group a, Group b) const {
  // The bit test serves only single persons. Otherwise a group holds counts, and counts of 1 and 2
  // may share no bit though both groups hold the kind, hence the loop over kinds.
  if (persons.SinglePersons()) return (a & b) != 0;
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    if (persons.Count(a, k) > 0 && persons.Count(b, k) > 0) return true;
  }
  return false;
}

}  // namespace solver
