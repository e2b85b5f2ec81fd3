// ReadDefinition: nlohmann's parser reads the JSON; a second, SAX pass over the same text notes
// where each value and key starts, so that every problem found in the values can name its line
// and column.
#include "solver/read_definition.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <set>

#include "solver/rules/allowed.h"
#include "solver/rules/alone.h"
#include "solver/rules/apart.h"
#include "solver/rules/company.h"
#include "solver/rules/forbidden.h"
#include "solver/rules/groups.h"
#include "solver/rules/outnumber.h"
#include "solver/rules/partners.h"
#include "solver/rules/rowers.h"
#include "solver/rules/shifts.h"
#include "solver/rules/weight.h"
#include "solver/rules/weight_change.h"
#include "solver/state_space.h"

namespace solver {

namespace {

using nlohmann::json;

// A character iterator that notes the furthest character the parser has read.
class CountingIterator {
public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // The parser works on its own copies of the iterator, so the progress is kept outside them:
  // every copy writes through the same mark, which must outlive them.
  CountingIterator(const char* start, const char** mark) : at(start), furthest(mark) {}
  reference operator*() const { return *at; }
  CountingIterator& operator++() {
    ++at;
    // The mark moves forward only, and stands one past the last character read. An older copy that
    // is advanced later cannot pull it back.
    if (at > *furthest) *furthest = at;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(const CountingIterator& a, const CountingIterator& b) {
    return a.at == b.at;
  }

private:
  const char* at;
  const char** furthest;
};

// Where each value (by JSON pointer) and each key ("key:" + pointer) starts, as byte offsets.
class Positions final : public nlohmann::json_sax<json> {
public:
  // The source must be the very buffer the iterators walk over, because offsets are taken as the
  // distance of the mark from its start.
  Positions(std::string_view source, const char** mark) : text(source), furthest(mark) {}
  // The document itself is under the empty pointer, the label of the third person under
  // "/persons/2/label", and the key of that label under "key:/persons/2/label".
  std::map<std::string, std::size_t> at;
  // The first key written twice in one object: where the second one starts, and the first.
  std::optional<std::pair<std::size_t, std::size_t>> twice;
  std::string twiceName;

  bool null() override { return Scalar(); }
  bool boolean(bool) override { return Scalar(); }
  bool number_integer(number_integer_t) override { return Scalar(); }
  bool number_unsigned(number_unsigned_t) override { return Scalar(); }
  bool number_float(number_float_t, const string_t&) override { return Scalar(); }
  bool string(string_t&) override { return Scalar(); }
  bool binary(binary_t&) override { return Scalar(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  // Runs when the key's string has just been read and before its value. The old key is cleared to
  // build the parent's path, and the new one is set at the end so that the value that follows is
  // filed under it.
  bool key(string_t& name) override {
    frames.back().key.clear();
    std::string path = Path();  // ends in "/" (the key not yet set)
    const auto [place, added] = at.emplace("key:" + path + Escape(name), TokenStart());
    // emplace leaves the first place standing, so a failed insertion means a repeated key. In
    // {"a":1,"a":2} the second key starts at 7 and the first at 1, which gives the pair (7, 1).
    // Later repeats are not recorded.
    if (!added && !twice) {
      twice.emplace(TokenStart(), place->second);
      twiceName = name;
    }
    frames.back().key = name;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

private:
  // One frame for each object or array still open, outermost first. An array uses index, the place
  // of its next or current element; an object uses key, the last key read.
  struct Frame {
    bool array;
    std::size_t index = 0;
    std::string key;
  };

  // The escapes of JSON Pointer: a key "a/b" becomes "a~1b" and cannot be taken for a key b inside
  // an object a. The tilde is escaped too, so that a key holding "~1" stays distinct from one
  // holding a slash.
  static std::string Escape(const std::string& key) {
    std::string escaped;
    for (char c : key) {
      if (c == '~')
        escaped += "~0";
      else if (c == '/')
        escaped += "~1";
      else
        escaped += c;
    }
    return escaped;
  }
  std::string Path() const {
    std::string path;
    for (const Frame& frame : frames) {
      path += '/';
      path += frame.array ? std::to_string(frame.index) : Escape(frame.key);
    }
    return path;
  }
  // The start of the token just read: back from the last character read (a number's lexer
  // reads one character past it) over the token.
  std::size_t TokenStart() const {
    // The mark is one past the last character read, so the token, or the one character read after
    // a number, ends at end - 1.
    std::size_t end = static_cast<std::size_t>(*furthest - text.data());
    if (end == 0) return 0;
    std::size_t i = end - 1;
    auto inNumber = [](char c) {
      return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    };
    auto inWord = [](char c) { return c >= 'a' && c <= 'z'; };
    if (text[i] == '"') {  // back to the opening quote: one not escaped by a backslash
      while (i > 0) {
        --i;
        if (text[i] != '"') continue;
        // A quote belongs to the string when an odd number of backslashes stands before it, and
        // opens the string when the number is even. In "a\"b" the middle quote has one backslash
        // and is passed over.
        std::size_t slashes = 0;
        while (i > slashes && text[i - 1 - slashes] == '\\') ++slashes;
        if (slashes % 2 == 0) break;
      }
      return i;
    }
    if (text[i] == '{' || text[i] == '[') return i;
    // For [12, read up to the comma, i starts at 3, steps back to the 2 at offset 2, and the loop
    // below ends on the 1 at offset 1. A number that ends the text has nothing read past it, and
    // no step is taken.
    if (!inNumber(text[i]) && !inWord(text[i]) && i > 0) --i;  // the character read past
    while (i > 0 && (inNumber(text[i - 1]) || inWord(text[i - 1]))) --i;
    return i;
  }
  std::string ValuePath() const { return frames.empty() ? "" : Path(); }
  // Moves on to the next element once a value is complete. In an object nothing needs to move,
  // since the next key event renames the frame.
  void After() {
    if (!frames.empty() && frames.back().array) ++frames.back().index;
  }
  bool Scalar() {
    // The place is noted before After() advances the index; the other way round, each array
    // element would be filed under its successor's number.
    at.emplace(ValuePath(), TokenStart());
    After();
    return true;
  }
  bool Open(bool array) {
    // Filed before the new frame is pushed, so that the path is that of the container itself and
    // not of something inside it.
    at.emplace(ValuePath(), TokenStart());
    frames.push_back({array, 0, {}});
    return true;
  }
  bool Close() {
    // The closed container's frame goes first, because it is the enclosing array, if there is one,
    // whose index After() has to advance.
    frames.pop_back();
    After();
    return true;
  }

  std::string_view text;
  const char** furthest;
  std::vector<Frame> frames;
};

// A problem found in the values, thrown to the top with its place.
struct Fault {
  // A byte offset into the text; it becomes a line and column only when ReadDefinition reports the
  // fault through At().
  std::size_t offset;
  std::string what;
};

// Turns a byte offset into a line and column by counting from the start of the text. For "a\nbc"
// and offset 3, the newline starts a new line at column 1 and the b moves it to column 2. Columns
// count bytes, so a character of two UTF-8 bytes advances the column by two.
DescriptionError At(std::string_view text, std::size_t offset, std::string what) {
  // An offset past the end, as for text that breaks off, points at the end.
  offset = std::min(offset, text.size());
  DescriptionError error;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++error.line;
      error.column = 1;
    } else {
      ++error.column;
    }
  }
  // One line, whatever the text quoted in it holds.
  for (char& c : what) {
    // Compared as unsigned: where char is signed, the bytes of UTF-8 characters are negative and
    // would be replaced as control characters too.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  error.what = std::move(what);
  return error;
}

// Turns the parsed document into a Definition, checking each value as it goes. A problem leaves by
// way of Fail(), which throws, so the code after a check can rely on it. The members below are
// filled step by step: the persons first, since lists of labels are resolved against them, then
// the boat's limits, which the capacity and the phase check need.
class Reader {
public:
  // Both are kept by reference and must outlive the reader.
  Reader(const json& document, const std::map<std::string, std::size_t>& places)
      : root(document), at(places) {}

  Definition Read();

private:
  // The pointer is one of a value, or "key:" and a pointer to mean the key itself. For a missing
  // key the callers pass the object that should hold it. A pointer with no place recorded is
  // reported at the start of the text.
  [[noreturn]] void Fail(const std::string& pointer, const std::string& what) const {
    const auto found = at.find(pointer);
    throw Fault{found != at.end() ? found->second : 0, what};
  }
  // Only the keys named may appear in the object at pointer.
  void OnlyKeys(const json& object, const std::string& pointer,
                const std::vector<const char*>& keys) const {
    for (const auto& item : object.items()) {
      // A name, not a structured binding: clang before 16 cannot capture one in the lambda.
      const std::string& key = item.key();
      if (std::find_if(keys.begin(), keys.end(), [&](const char* k) { return key == k; }) ==
          keys.end()) {
        std::string known;
        for (const char* k : keys) known += std::string(known.empty() ? "" : ", ") + k;
        // Points at the key rather than at its value, since it is the key that is not known.
        Fail("key:" + pointer + "/" + key,
             "unknown key \"" + Cut(key) + "\" (known: " + known + ")");
      }
    }
  }
  static std::string Cut(const std::string& text) {
    return text.size() <= 40 ? text : text.substr(0, 40) + "...";
  }
  // This and the helpers after it check the type and hand the value on, so that a call can stand
  // where the value is needed. The text in what is put at the front of the message.
  const json& Object(const json& value, const std::string& pointer, const char* what) const {
    if (!value.is_object()) Fail(pointer, std::string(what) + " must be an object {...}");
    return value;
  }
  const json& Array(const json& value, const std::string& pointer, const char* what) const {
    if (!value.is_array()) Fail(pointer, std::string(what) + " must be an array [...]");
    return value;
  }
  std::string String(const json& value, const std::string& pointer, const char* what) const {
    if (!value.is_string()) Fail(pointer, std::string(what) + " must be a string");
    return value.get<std::string>();
  }
  bool Boolean(const json& value, const std::string& pointer, const char* what) const {
    if (!value.is_boolean()) Fail(pointer, std::string(what) + " must be true or false");
    return value.get<bool>();
  }
  int Number(const json& value, const std::string& pointer, const char* what, int low,
             int high) const {
    const std::string range = " from " + std::to_string(low) + " to " + std::to_string(high);
    // Judged by how the number is written: 3 is accepted, 3.0 is not.
    if (!value.is_number_integer())
      Fail(pointer, std::string(what) + " must be a whole number" + range);
    // Read wider than int so that the range test comes before any narrowing. An integer too large
    // for long long turns negative here, and since the callers' low is 0 or 1 it is refused as
    // well.
    const auto number = value.get<long long>();
    if (number < low || number > high)
      Fail(pointer,
           std::string(what) + " must be" + range + " (not " + std::to_string(number) + ")");
    return static_cast<int>(number);
  }
  // The kinds a list of labels or roles names: a label names its kind, a role every kind with
  // that role.
  std::vector<std::size_t> Select(const json& value, const std::string& pointer,
                                  const char* what) const;
  // The group of all persons of the given kinds. A kind must not be listed twice: its count would
  // be added again and could spill into the next kind's field. Select() returns each kind once.
  Group GroupOf(const std::vector<std::size_t>& kinds) const {
    Group g = 0;
    for (std::size_t k : kinds) g += persons.Unit(k) * static_cast<Group>(persons.Kinds()[k].count);
    return g;
  }
  // The tables of rule and boat keys have their row types inside Reader, so that the functions in
  // the rows may use its private helpers and members.
  struct RuleKind;
  struct BoatKind;
  static const std::vector<RuleKind>& RuleKinds();
  static const std::vector<BoatKind>& BoatKinds();
  Group Load(const json& value, const std::string& pointer, const char* what) const;
  // "near" (false) or "far" (true).
  bool Bank(const json& value, const std::string& pointer, const char* what) const {
    const std::string bank = String(value, pointer, what);
    if (bank != "near" && bank != "far")
      Fail(pointer, std::string(what) + " is \"near\" or \"far\" (not \"" + Cut(bank) + "\")");
    return bank == "far";
  }
  static bool OneCluster(const std::string& text);
  void ReadPattern(const json& value, const std::string& pointer, Kind& kind) const;
  std::vector<AllowedLoad> ReadAllowed(const json& value, const std::string& pointer,
                                       std::optional<int> capacity) const;
  void ReadCapacity(const json& boat, Definition& d) const;
  void ReadGoal(Definition& d) const;
  void CheckPhases(const Definition& d) const;
  void ReadPersons();
  void ReadBoat(Definition& d);
  void ReadRule(Definition& d, std::size_t index);

  const json& root;
  const std::map<std::string, std::size_t>& at;
  // Empty until ReadPersons has run; Select, GroupOf and Load give meaningful results only after
  // that.
  Persons persons;
  std::vector<std::string> partnerOf;  // by kind: the label named by "partner", or empty
  std::vector<std::string> ownerOf;    // by kind: the label named by "owner", or empty
  // What the boat's rows read that other checks need.
  int maxWeight = 0;         // 0: no limit
  // The key accepts 0 as a limit, so its absence needs a value below 0, whereas max_weight starts
  // at 1 and can use 0 for absence.
  int maxWeightChange = -1;  // negative: none
};

// One grapheme cluster as a font draws one picture: a character with what attaches to it
// (combining marks, variation selectors, skin tones, keycaps, tags), characters joined by
// zero-width joiners (emoji sequences), or a pair of regional indicators (a flag). Not the
// whole of Unicode's segmentation, but every picture a puzzle needs; nothing else passes.
bool Reader::OneCluster(const std::string& text) {
  // First the UTF-8 text is decoded into code points, refusing malformed sequences; then the
  // points are matched from the front as one base, or one flag, with what attaches or is joined to
  // it.
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0xE2 >> 4 is 14, hence three bytes. A continuation byte in
    // this place matches no case and gives 0.
    const int length = c < 0x80         ? 1
                       : (c >> 5) == 6  ? 2
                       : (c >> 4) == 14 ? 3
                       : (c >> 3) == 30 ? 4
                                        : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return false;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    // E2 9A A0 starts with 2, then becomes 0x9A and finally 0x26A0.
    char32_t point = length == 1 ? c : c & (0x7F >> length);
    for (int j = 1; j < length; ++j) {
      const auto more = static_cast<unsigned char>(text[i + static_cast<std::size_t>(j)]);
      // Each byte after the lead must be of the form 10xxxxxx; its low six bits are appended.
      if ((more >> 6) != 2) return false;
      point = point << 6 | (more & 0x3F);
    }
    points.push_back(point);
    i += static_cast<std::size_t>(length);
  }
  auto attaches = [](char32_t p) {
    return (p >= 0x300 && p <= 0x36F) || (p >= 0x1AB0 && p <= 0x1AFF) ||
           (p >= 0x1DC0 && p <= 0x1DFF) || (p >= 0x20D0 && p <= 0x20FF) ||
           (p >= 0xFE00 && p <= 0xFE0F) || (p >= 0xFE20 && p <= 0xFE2F) ||
           (p >= 0x1F3FB && p <= 0x1F3FF) || (p >= 0xE0020 && p <= 0xE007F) ||
           (p >= 0xE0100 && p <= 0xE01EF);
  };
  auto regional = [](char32_t p) { return p >= 0x1F1E6 && p <= 0x1F1FF; };
  // What a picture, or the part after a joiner, may start with: no control character, no joiner,
  // and nothing that needs a character before it.
  auto base = [&](char32_t p) { return p >= 0x20 && p != 0x7F && p != 0x200D && !attaches(p); };
  if (points.empty() || !base(points[0])) return false;
  std::size_t i = 1;
  // A second regional indicator completes the flag. A third one fits no case of the loop below and
  // makes the text fail, as does a second plain letter.
  if (regional(points[0]) && i < points.size() && regional(points[i])) ++i;
  while (i < points.size()) {
    if (attaches(points[i])) {
      ++i;
    } else if (points[i] == 0x200D && i + 1 < points.size() && base(points[i + 1]) &&
               !regional(points[i + 1])) {
      // The joiner and the character it joins are taken together; a joiner at the end of the text
      // has no partner and is refused.
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

// Reads a rower's pattern into the period and bit set that Kind::RowsOn uses. "every" 3 with
// "crossings" [1, 3] sets bits 0 and 2, the value 5, so the kind rows on crossings 1, 3, 4, 6 and
// so on.
void Reader::ReadPattern(const json& value, const std::string& p, Kind& kind) const {
  const json& pattern = Object(value, p, "\"rows_on\"");
  OnlyKeys(pattern, p, {"every", "crossings"});
  if (!pattern.contains("every") || !pattern.contains("crossings"))
    Fail(p, "\"rows_on\" has \"every\" (the pattern's length in crossings) and \"crossings\"");
  // Read before the crossings, whose upper bound it is. The limit of 64 is the number of bits in
  // rowCrossings, which keeps the shift below within 0 to 63.
  kind.rowPeriod = Number(pattern["every"], p + "/every", "\"every\"", 1, 64);
  const json& list = Array(pattern["crossings"], p + "/crossings", "\"crossings\"");
  if (list.empty()) Fail(p + "/crossings", "\"crossings\" names no crossing");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int c = Number(list[i], p + "/crossings/" + std::to_string(i),
                         "a crossing of the pattern", 1, kind.rowPeriod);
    // A crossing named twice sets the same bit again and changes nothing.
    kind.rowCrossings |= std::uint64_t{1} << (c - 1);
  }
}

// The state space must be able to number the phases (see StateSpace): a pattern's length, and
// the loads' weights where a load follows the last one's.
void Reader::CheckPhases(const Definition& d) const {
  // Only the patterns of those who row count, as for the rule (RowersByCrossing), and none
  // where nobody needs to row.
  std::uint64_t period = 1;
  for (std::size_t k = 0; k < persons.KindCount() && d.boat.needsRower; ++k) {
    const Kind& kind = persons.Kinds()[k];
    if (!kind.rows || kind.rowPeriod == 0) continue;
    // All patterns are back at their start together after the least common multiple of their
    // lengths: 4 and 6 give 12. Testing after each step keeps the number small, at most 720 times
    // 64 before it is refused.
    period = std::lcm(period, static_cast<std::uint64_t>(kind.rowPeriod));
    if (period > 720)
      Fail("/persons/" + std::to_string(k) + "/rows_on/every",
           "the rowers' patterns together repeat only after more than 720 crossings");
  }
  std::uint64_t weights = 1;
  if (maxWeightChange >= 0) {
    // At most one weight a total up to the heaviest load's.
    std::vector<int> each;
    // No load takes more of a kind than the boat holds, so at most capacity copies of each weight
    // are listed.
    for (const Kind& kind : persons.Kinds())
      each.insert(each.end(), static_cast<std::size_t>(std::min(kind.count, d.boat.capacity)),
                  kind.weight);
    // The reverse iterators sort the heaviest to the front, and the first capacity entries then
    // add up to the heaviest load by number. Other rules are left out of account, so the result is
    // an upper bound.
    std::sort(each.rbegin(), each.rend());
    std::uint64_t heaviest = 0;
    for (std::size_t i = 0; i < each.size() && i < static_cast<std::size_t>(d.boat.capacity); ++i)
      heaviest += static_cast<std::uint64_t>(each[i]);
    // With weights 90, 60 and 60 and a capacity of 2 the heaviest load is 150, and weights becomes
    // 152; a max_weight of 100 lowers this to 100 and 102.
    if (maxWeight > 0)
      heaviest = std::min<std::uint64_t>(heaviest, static_cast<std::uint64_t>(maxWeight));
    weights = heaviest + 2;
  }
  // Besides the limit on phases, the bits of an arrangement and those of a phase number must fit
  // into 64 together.
  if (period * weights > StateSpace::maxPhases ||
      std::bit_width(persons.Everyone()) + std::bit_width(period * weights) > 64)
    Fail("/boat/max_weight_change",
         "loads this heavy that follow the last one's weight are too many to search "
         "(the heaviest load's weight times the rowers' pattern must be at most " +
             std::to_string(StateSpace::maxPhases) + ")");
}

// Needs the start group and the boat's side in the definition, so it runs after ReadPersons and
// ReadBoat.
void Reader::ReadGoal(Definition& d) const {
  // Without a "goal", everyone ends on the far bank. The boat's default is the bank opposite to
  // its start, and it also holds for a goal that does not name the boat.
  d.goal = persons.Everyone();
  d.goalBoatFar = !d.boat.startsFar;
  if (root.contains("goal")) {
    const json& goal = root["goal"];
    if (goal.is_object()) {
      OnlyKeys(goal, "/goal", {"far", "near", "boat"});
      // Equal answers mean that both keys are there or neither is.
      if (goal.contains("far") == goal.contains("near"))
        Fail("/goal", "the goal names who ends \"far\" or who ends \"near\" (one of them)");
      if (goal.contains("far")) {
        d.goal = GroupOf(Select(goal["far"], "/goal/far", "\"far\""));
      } else {
        // The definition keeps the goal as the far bank's group, so those who end near are taken
        // away from everyone. With everyone = 11 and a near group of 8, the goal is 3.
        d.goal = persons.Everyone() - GroupOf(Select(goal["near"], "/goal/near", "\"near\""));
      }
      if (goal.contains("boat"))
        d.goalBoatFar = Bank(goal["boat"], "/goal/boat", "the goal's \"boat\"");
    } else {
      // A plain label or list is short for {"far": ...}.
      d.goal = GroupOf(Select(goal, "/goal", "\"goal\""));
    }
  }
  // Both the arrangement and the boat's side must agree to make this the start; the same
  // arrangement with the boat on the other bank is a goal to search for.
  if (d.goal == d.start && d.goalBoatFar == d.boat.startsFar)
    Fail(root.contains("goal") ? "/goal" : "", "the goal is the start: nobody needs to cross");
}

// Resolves names to kind indices, in the order of the list and, for a role, in the order of the
// persons. The result is not empty and holds no kind twice, on which GroupOf relies.
std::vector<std::size_t> Reader::Select(const json& value, const std::string& pointer,
                                        const char* what) const {
  // A single string is treated as a list of one. The reference keeps the temporary made here alive
  // to the end of the function.
  const json& list = value.is_string() ? json::array({value}) : value;
  if (!value.is_string()) Array(value, pointer, what);
  if (list.empty()) Fail(pointer, std::string(what) + " names nobody");
  std::vector<std::size_t> kinds;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A lone string has no element number, so a fault in it is placed at the value itself.
    const std::string item = value.is_string() ? pointer : pointer + "/" + std::to_string(i);
    const std::string name = String(list[i], item, "a person (label or role)");
    bool matched = false;
    for (std::size_t k = 0; k < persons.KindCount(); ++k) {
      const Kind& kind = persons.Kinds()[k];
      if (kind.label == name || kind.role == name) {
        matched = true;
        // A kind can be named by its label and again by its role; it is kept once. The loop goes
        // on after a match because a role may stand for several kinds.
        if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
      }
    }
    if (!matched)
      Fail(item, "unknown person \"" + Cut(name) + "\" (no label or role of that name)");
  }
  return kinds;
}

// Builds persons, partnerOf and ownerOf from the list. Partners and owners are stored here as bare
// labels and looked up when a rule needs them, so a person may name one who comes later in the
// list.
void Reader::ReadPersons() {
  if (!root.contains("persons")) Fail("", "the description has no \"persons\"");
  const json& list = Array(root["persons"], "/persons", "\"persons\"");
  if (list.empty()) Fail("/persons", "\"persons\" is empty");
  // Each kind needs at least one bit of a 64-bit group.
  if (list.size() > 64) Fail("/persons", "too many kinds of persons (at most 64)");
  std::vector<Kind> kinds;
  std::set<std::string> labels, names;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string p = "/persons/" + std::to_string(i);
    const json& person = Object(list[i], p, "a person");
    OnlyKeys(person, p,
             {"name", "label", "count", "weight", "time", "rows", "role", "partner", "owner",
              "start", "picture", "rows_on"});
    Kind kind;
    if (!person.contains("label")) Fail(p, "a person needs a \"label\"");
    kind.label = String(person["label"], p + "/label", "\"label\"");
    // Persons::Text puts blanks between longer labels, so a blank inside a label would make its
    // listings ambiguous.
    if (kind.label.empty() || kind.label.size() > 12 ||
        kind.label.find_first_of(" \t\"\\") != std::string::npos ||
        std::any_of(kind.label.begin(), kind.label.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
      Fail(p + "/label", "a label is 1 to 12 characters, no blank, quote or backslash");
    // Labels are how rules, loads, partners and owners find a person, so two persons cannot share
    // one.
    if (!labels.insert(kind.label).second)
      Fail(p + "/label", "duplicate label \"" + kind.label + "\"");
    kind.name =
        person.contains("name") ? String(person["name"], p + "/name", "\"name\"") : kind.label;
    // A missing name falls back to the label and is entered in the same set, so a name may not
    // equal the label of an unnamed person either.
    if (!names.insert(kind.name).second)
      Fail(p + "/name", "duplicate name \"" + Cut(kind.name) + "\"");
    if (person.contains("count"))
      kind.count = Number(person["count"], p + "/count", "\"count\"", 1, 1000);
    if (person.contains("weight"))
      kind.weight = Number(person["weight"], p + "/weight", "\"weight\"", 0, 1000000);
    // Starts at 1 because 0 is the mark of an untimed kind, which the check after this loop looks
    // for.
    if (person.contains("time"))
      kind.time = Number(person["time"], p + "/time", "\"time\"", 1, 1000000);
    if (person.contains("rows")) kind.rows = Boolean(person["rows"], p + "/rows", "\"rows\"");
    if (person.contains("role")) kind.role = String(person["role"], p + "/role", "\"role\"");
    // One entry is pushed for each person, empty when the key is missing, so that the index of a
    // kind also fits these two lists.
    partnerOf.push_back(person.contains("partner")
                            ? String(person["partner"], p + "/partner", "\"partner\"")
                            : std::string());
    ownerOf.push_back(person.contains("owner") ? String(person["owner"], p + "/owner", "\"owner\"")
                                               : std::string());
    if (person.contains("start")) kind.startsFar = Bank(person["start"], p + "/start", "\"start\"");
    if (person.contains("picture")) {
      kind.picture = String(person["picture"], p + "/picture", "\"picture\"");
      if (!OneCluster(kind.picture))
        Fail(p + "/picture",
             "a picture is one character as drawn (one grapheme cluster: an emoji or symbol "
             "with its modifiers), not \"" +
                 Cut(kind.picture) + "\"");
    }
    if (person.contains("rows_on")) ReadPattern(person["rows_on"], p + "/rows_on", kind);
    kinds.push_back(std::move(kind));
  }
  // Timed puzzles time everyone.
  const bool timed =
      std::any_of(kinds.begin(), kinds.end(), [](const Kind& k) { return k.time > 0; });
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    // A 0 here can only be a missing "time", since the key itself does not accept 0.
    if (timed && kinds[i].time == 0)
      Fail("/persons/" + std::to_string(i), "every person needs a \"time\" when some have one");
  }
  persons = Persons(std::move(kinds));
  // 0 is the sign of Persons that the groups do not fit into 64 bits. The refusal must come here,
  // before anything uses the units. With three kinds of count 1 and one of count 3 the number is 2
  // * 2 * 2 * 4 = 32.
  if (persons.Arrangements() == 0 || persons.Arrangements() > StateSpace::maxArrangements)
    Fail("/persons", "too many persons: their arrangements on the banks must number at most " +
                         std::to_string(StateSpace::maxArrangements) +
                         " (the product of each kind's count plus one)");
}

// The kinds of rule a description may hold, one row each: the key that names the kind, the
// other keys its object may have, and how its values become the rule (solver/rules/). The
// boat's keys in the order their rules are checked and reported; "where" applies to every rule
// of the "rules" list.
struct Reader::RuleKind {
  const char* key;
  std::vector<const char*> keys;
  // A plain function pointer: the functions in the table capture nothing and receive the reader as
  // an argument. The pointer is that of the rule's object, from which they build the places of
  // faults.
  std::shared_ptr<Rule> (*read)(const Reader&, const json& rule, const std::string& pointer);
};
struct Reader::BoatKind {
  const char* key;
  const char* absent;  // the value when the key is missing (JSON), or nullptr: no rule then
  // Adds to the definition itself, because a boat key may produce no rule, one, or several.
  void (*read)(const Reader&, const json& value, const std::string& pointer, Definition& d);
};

// Built once, at the first call. To add a kind of rule, add a row: ReadRule takes the accepted
// keys and the list in its error message from here.
const std::vector<Reader::RuleKind>& Reader::RuleKinds() {
  static const std::vector<RuleKind> kinds{
      {"apart",
       {"unless"},
       [](const Reader& r, const json& rule, const std::string& p) -> std::shared_ptr<Rule> {
         const auto together = r.Select(rule["apart"], p + "/apart", "\"apart\"");
         std::vector<std::size_t> unless;
         if (rule.contains("unless"))
           unless = r.Select(rule["unless"], p + "/unless", "\"unless\"");
         // A protector who is also one of those kept apart would make the rule contradict itself,
         // so the overlap is refused. The not_left_together row makes the same check.
         for (std::size_t k : unless) {
           if (std::find(together.begin(), together.end(), k) != together.end())
             r.Fail(p + "/unless",
                    "\"" + r.persons.Kinds()[k].label + "\" is both kept apart and a protector");
         }
         // One single person with no protector leaves nobody to be kept apart from. A lone kind of
         // two or more persons passes this test.
         if (together.size() == 1 && r.persons.Kinds()[together[0]].count == 1 && unless.empty())
           r.Fail(p + "/apart", "this rule can never hold: it forbids \"" +
                                    r.persons.Kinds()[together[0]].label + "\" anywhere");
         return std::make_shared<Apart>(together, r.GroupOf(unless));
       }},
      {"not_outnumbered",
       {"by"},
       [](const Reader& r, const json& rule, const std::string& p) -> std::shared_ptr<Rule> {
         if (!rule.contains("by"))
           r.Fail(p, "\"not_outnumbered\" needs \"by\" (who may not outnumber them)");
         const auto weaker =
             r.Select(rule["not_outnumbered"], p + "/not_outnumbered", "\"not_outnumbered\"");
         const auto stronger = r.Select(rule["by"], p + "/by", "\"by\"");
         for (std::size_t k : stronger) {
           if (std::find(weaker.begin(), weaker.end(), k) != weaker.end())
             r.Fail(p + "/by",
                    "\"" + r.persons.Kinds()[k].label + "\" is on both sides of the count");
         }
         return std::make_shared<NotOutnumbered>(r.persons, weaker, stronger);
       }},
      {"jealous",
       {},
       [](const Reader& r, const json& rule, const std::string& p) -> std::shared_ptr<Rule> {
         std::vector<std::pair<std::size_t, std::size_t>> pairs;
         for (std::size_t k : r.Select(rule["jealous"], p + "/jealous", "\"jealous\"")) {
           const std::string& partner = r.partnerOf[k];
           // Searches for the kind with the partner's label; q ends at KindCount() when there is
           // none.
           std::size_t q = 0;
           while (q < r.persons.KindCount() && r.persons.Kinds()[q].label != partner) ++q;
           // The fault is placed at the person, where the "partner" key belongs, while the message
           // names the rule that needs it; p.substr(1) drops the leading slash, as in rules/0.
           if (partner.empty() || q == r.persons.KindCount() || q == k)
             r.Fail("/persons/" + std::to_string(k),
                    "\"" + r.persons.Kinds()[k].label +
                        "\" needs a \"partner\" (another person's label) for the rule " +
                        p.substr(1));
           if (r.persons.Kinds()[k].count != 1 || r.persons.Kinds()[q].count != 1)
             r.Fail(p + "/jealous", "partners are single persons (count 1)");
           // The partner comes first and the person named by the rule second. If A is kind 0 and a
           // is kind 1 with partner A, "jealous": ["a"] gives the pair (0, 1).
           pairs.emplace_back(q, k);
         }
         return std::make_shared<Partners>(r.persons, std::move(pairs));
       }},
      {"not_left_together",
       {"unless"},
       [](const Reader& r, const json& rule, const std::string& p) -> std::shared_ptr<Rule> {
         const auto members =
             r.Select(rule["not_left_together"], p + "/not_left_together", "\"not_left_together\"");
         // Persons are counted, not kinds, so a single kind with count 3 is enough.
         if (r.persons.Size(r.GroupOf(members)) < 3)
           r.Fail(p + "/not_left_together",
                  "\"not_left_together\" names at least three persons (for two, use \"apart\")");
         std::vector<std::size_t> unless;
         if (rule.contains("unless"))
           unless = r.Select(rule["unless"], p + "/unless", "\"unless\"");
         for (std::size_t k : unless) {
           if (std::find(members.begin(), members.end(), k) != members.end())
             r.Fail(p + "/unless",
                    "\"" + r.persons.Kinds()[k].label + "\" is both kept apart and a protector");
         }
         return std::make_shared<NotLeftTogether>(r.persons, r.GroupOf(members), r.GroupOf(unless));
       }},
      {"owned",
       {"not_with"},
       [](const Reader& r, const json& rule, const std::string& p) -> std::shared_ptr<Rule> {
         if (!rule.contains("not_with"))
           r.Fail(p, "\"owned\" needs \"not_with\" (who may not be with them without their owner)");
         std::vector<std::pair<std::size_t, std::size_t>> owned;
         for (std::size_t k : r.Select(rule["owned"], p + "/owned", "\"owned\"")) {
           // The same lookup as for partners, but in the labels given by "owner", and without the
           // demand that both are single persons.
           const std::string& owner = r.ownerOf[k];
           std::size_t q = 0;
           while (q < r.persons.KindCount() && r.persons.Kinds()[q].label != owner) ++q;
           if (owner.empty() || q == r.persons.KindCount() || q == k)
             r.Fail("/persons/" + std::to_string(k),
                    "\"" + r.persons.Kinds()[k].label +
                        "\" needs an \"owner\" (another person's label) for the rule " +
                        p.substr(1));
           // The owned kind comes first and its owner second, the reverse of the order in the
           // jealous row.
           owned.emplace_back(k, q);
         }
         return std::make_shared<Owned>(
             std::move(owned),
             r.GroupOf(r.Select(rule["not_with"], p + "/not_with", "\"not_with\"")));
       }},
      {"at_most",
       {"of"},
       [](const Reader& r, const json& rule, const std::string& p) -> std::shared_ptr<Rule> {
         if (!rule.contains("of")) r.Fail(p, "\"at_most\" needs \"of\" (whom it counts)");
         const Group set = r.GroupOf(r.Select(rule["of"], p + "/of", "\"of\""));
         // The bound runs from 0 to the size of the counted set: for a set of three persons, 0 to
         // 3. The last argument separates this rule from "exactly", which passes true.
         return std::make_shared<NumberOf>(
             set, r.Number(rule["at_most"], p + "/at_most", "\"at_most\"", 0, r.persons.Size(set)),
             false);
       }},
      {"exactly",
       {"of"},
       [](const Reader& r, const json& rule, const std::string& p) -> std::shared_ptr<Rule> {
         if (!rule.contains("of")) r.Fail(p, "\"exactly\" needs \"of\" (whom it counts)");
         const Group set = r.GroupOf(r.Select(rule["of"], p + "/of", "\"of\""));
         return std::make_shared<NumberOf>(
             set, r.Number(rule["exactly"], p + "/exactly", "\"exactly\"", 0, r.persons.Size(set)),
             true);
       }},
  };
  return kinds;
}

// ReadBoat walks these rows in table order, whatever order the keys have in the description, so
// the order here is also the order in which the rules are added.
const std::vector<Reader::BoatKind>& Reader::BoatKinds() {
  static const std::vector<BoatKind> kinds{
      {"max_weight", nullptr,
       [](const Reader& r, const json& value, const std::string& p, Definition& d) {
         // ReadBoat has read this number before, for the capacity; the range there must stay the
         // same as here. The same goes for max_weight_change below.
         d.boatRules.push_back(
             std::make_shared<MaxWeight>(r.Number(value, p, "\"max_weight\"", 1, 100000000)));
       }},
      {"max_weight_change", nullptr,
       [](const Reader& r, const json& value, const std::string& p, Definition& d) {
         d.boatRules.push_back(std::make_shared<WeightChange>(
             r.Number(value, p, "\"max_weight_change\"", 0, 100000000)));
       }},
      {"needs_rower", "true",
       [](const Reader& r, const json& value, const std::string& p, Definition& d) {
         d.boat.needsRower = r.Boolean(value, p, "\"needs_rower\"");
         // With nobody needed at the oars, neither the rowers nor their crossing patterns become
         // rules.
         if (!d.boat.needsRower) return;
         Group rowers = 0;
         for (std::size_t k = 0; k < r.persons.KindCount(); ++k) {
           if (r.persons.Kinds()[k].rows)
             rowers += r.persons.Unit(k) * static_cast<Group>(r.persons.Kinds()[k].count);
         }
         if (rowers == 0) r.Fail("/persons", "nobody can row (give someone \"rows\": true)");
         // When everyone can row, any load has a rower and the rule would refuse nothing, so it is
         // left out.
         if (rowers != r.persons.Everyone())
           d.boatRules.push_back(std::make_shared<Rowers>(rowers));
         // Rowers by the crossing's number, from the persons' "rows_on".
         for (const Kind& kind : r.persons.Kinds()) {
           // One person with a pattern who can row is enough to add the rule, once, for all the
           // persons. A pattern on someone who does not row has no effect.
           if (kind.rows && kind.rowPeriod > 0) {
             d.boatRules.push_back(std::make_shared<RowersByCrossing>(r.persons));
             break;
           }
         }
       }},
      {"forbidden", nullptr,
       [](const Reader& r, const json& value, const std::string& p, Definition& d) {
         std::vector<Group> forbidden;
         const json& list = r.Array(value, p, "\"forbidden\"");
         for (std::size_t i = 0; i < list.size(); ++i)
           forbidden.push_back(r.Load(list[i], p + "/" + std::to_string(i), "a forbidden load"));
         d.boatRules.push_back(std::make_shared<ForbiddenLoads>(std::move(forbidden)));
       }},
      {"allowed", nullptr,
       [](const Reader& r, const json& value, const std::string& p, Definition& d) {
         // The capacity is known by now, because ReadBoat settles it before it walks this table;
         // each listed load is checked against it.
         d.boatRules.push_back(
             std::make_shared<AllowedLoads>(r.ReadAllowed(value, p, d.boat.capacity)));
       }},
      {"alone", nullptr,
       [](const Reader& r, const json& value, const std::string& p, Definition& d) {
         d.boatRules.push_back(
             std::make_shared<CrossesAlone>(r.GroupOf(r.Select(value, p, "\"alone\""))));
       }},
      {"needs", nullptr,
       [](const Reader& r, const json& value, const std::string& p, Definition& d) {
         const json& list = r.Array(value, p, "\"needs\"");
         for (std::size_t i = 0; i < list.size(); ++i) {
           const std::string q = p + "/" + std::to_string(i);
           const json& item = r.Object(list[i], q, "each of \"needs\"");
           r.OnlyKeys(item, q, {"who", "with"});
           if (!item.contains("who") || !item.contains("with"))
             r.Fail(q, "each of \"needs\" has \"who\" and \"with\"");
           // Each entry becomes a rule of its own, so all of them have to hold for a load.
           d.boatRules.push_back(std::make_shared<NeedsCompany>(
               r.GroupOf(r.Select(item["who"], q + "/who", "\"who\"")),
               r.GroupOf(r.Select(item["with"], q + "/with", "\"with\""))));
         }
       }},
  };
  return kinds;
}

// A load as a list of labels, one a person ("forbidden": [["A", "b"]]), or a single label.
Group Reader::Load(const json& value, const std::string& p, const char* what) const {
  const json& load = value.is_string() ? json::array({value}) : Array(value, p, what);
  Group g = 0;
  for (std::size_t j = 0; j < load.size(); ++j) {
    const std::string q = value.is_string() ? p : p + "/" + std::to_string(j);
    const std::string label = String(load[j], q, "a person's label");
    std::size_t k = 0;
    while (k < persons.KindCount() && persons.Kinds()[k].label != label) ++k;
    if (k == persons.KindCount()) Fail(q, "unknown person \"" + Cut(label) + "\"");
    // Tested before adding, so that the kind's field never counts beyond the persons there are.
    if (persons.Count(g, k) == persons.Kinds()[k].count)
      Fail(q, "more of \"" + label + "\" than there are");
    g += persons.Unit(k);
  }
  if (load.empty()) Fail(p, std::string(what) + " names nobody");
  return g;
}

// The capacity as given, or else as the allowed loads or the weight limit bound it: the largest
// allowed load, or the most persons the limit lets aboard, the lightest first.
void Reader::ReadCapacity(const json& boat, Definition& d) const {
  // A capacity that is given wins over the bounds below.
  if (boat.contains("capacity")) {
    d.boat.capacity = Number(boat["capacity"], "/boat/capacity", "the capacity", 1, 1000);
    return;
  }
  // There is no capacity yet to hold the loads against, so nullopt skips that test. The list is
  // read again with the capacity found here when its rule is made.
  if (boat.contains("allowed")) {
    d.boat.capacity = 1;
    for (const AllowedLoad& load : ReadAllowed(boat["allowed"], "/boat/allowed", std::nullopt))
      d.boat.capacity = std::max(d.boat.capacity, load.size);
    return;
  }
  if (maxWeight == 0)
    Fail("/boat",
         "the boat needs a \"capacity\" (persons), or a \"max_weight\" or \"allowed\" loads "
         "that bound it");
  std::vector<int> weights;
  for (const Kind& kind : persons.Kinds())
    weights.insert(weights.end(), static_cast<std::size_t>(kind.count), kind.weight);
  // Taking the lightest first gets the most persons under the limit. With weights 40, 60 and 80
  // and a limit of 110, 40 + 60 = 100 fits and 180 does not, so the capacity is 2.
  std::sort(weights.begin(), weights.end());
  long long total = 0;
  int aboard = 0;
  for (int w : weights) {
    if (total + w > maxWeight) break;
    total += w;
    ++aboard;
  }
  if (aboard == 0) Fail("/boat/max_weight", "\"max_weight\" is less than anyone weighs");
  // The weights are sorted, so the first one tells whether anybody weighs nothing.
  if (weights.front() == 0)
    Fail("/boat",
         "the boat needs a \"capacity\": some persons weigh nothing, so \"max_weight\" "
         "does not bound how many it holds");
  // Held to the same upper bound as a capacity written in the description.
  d.boat.capacity = std::min(aboard, 1000);
}

// A load has one of two forms: an object that gives a number of persons, optionally alike, or a
// list with one entry for each place, each naming who may take it. Without a capacity the loads
// are still checked against the number of persons.
std::vector<AllowedLoad> Reader::ReadAllowed(const json& value, const std::string& where,
                                             std::optional<int> capacity) const {
  const json& list = Array(value, where, "\"allowed\"");
  if (list.empty()) Fail(where, "\"allowed\" lists no load");
  std::vector<AllowedLoad> loads;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string p = where + "/" + std::to_string(i);
    AllowedLoad load;
    if (list[i].is_object()) {
      OnlyKeys(list[i], p, {"size", "alike"});
      if (!list[i].contains("size")) Fail(p, "an allowed load by number has a \"size\"");
      load.size = Number(list[i]["size"], p + "/size", "\"size\"", 1, 1000);
      if (list[i].contains("alike"))
        load.alike = Boolean(list[i]["alike"], p + "/alike", "\"alike\"");
    } else {
      const json& names = Array(list[i], p, "an allowed load (persons or {\"size\": N})");
      if (names.empty()) Fail(p, "an allowed load names nobody");
      for (std::size_t j = 0; j < names.size(); ++j) {
        // A role here yields every kind that may fill this place; the name as written is kept
        // beside it.
        load.slots.push_back(Select(names[j], p + "/" + std::to_string(j), "a person"));
        load.names.push_back(names[j].get<std::string>());
      }
      // For {"size": 2} the size is as given and slots stays empty; for a list of three places it
      // is 3.
      load.size = static_cast<int>(load.slots.size());
    }
    if (load.size > persons.Size(persons.Everyone()))
      Fail(p, "this load holds " + std::to_string(load.size) + " persons, more than there are");
    if (capacity && load.size > *capacity)
      Fail(p, "this load holds " + std::to_string(load.size) +
                  " persons, more than the boat's capacity of " + std::to_string(*capacity));
    loads.push_back(std::move(load));
  }
  return loads;
}

void Reader::ReadBoat(Definition& d) {
  if (!root.contains("boat")) Fail("", "the description has no \"boat\"");
  const json& boat = Object(root["boat"], "/boat", "\"boat\"");
  std::vector<const char*> keys{"capacity", "start"};
  // The accepted keys come from the table, so a new row there is accepted here without further
  // change.
  for (const BoatKind& kind : BoatKinds()) keys.push_back(kind.key);
  OnlyKeys(boat, "/boat", keys);
  if (boat.contains("start")) d.boat.startsFar = Bank(boat["start"], "/boat/start", "\"start\"");
  if (boat.contains("max_weight"))
    maxWeight = Number(boat["max_weight"], "/boat/max_weight", "\"max_weight\"", 1, 100000000);
  if (boat.contains("max_weight_change"))
    maxWeightChange = Number(boat["max_weight_change"], "/boat/max_weight_change",
                             "\"max_weight_change\"", 0, 100000000);
  // After the two limits, since max_weight may decide the capacity, and before the table, whose
  // "allowed" row uses it.
  ReadCapacity(boat, d);
  for (const BoatKind& kind : BoatKinds()) {
    const std::string p = std::string("/boat/") + kind.key;
    // A missing key with a default runs through the same function as a written one: without
    // "needs_rower" the value is true and the rowers' rules are made.
    if (boat.contains(kind.key))
      kind.read(*this, boat[kind.key], p, d);
    else if (kind.absent != nullptr)
      kind.read(*this, json::parse(kind.absent), p, d);
  }
}

// Needs the persons and d.start; the rule is tried against the starting banks before it is added.
void Reader::ReadRule(Definition& d, std::size_t index) {
  const std::string p = "/rules/" + std::to_string(index);
  const json& rule = Object(root["rules"][index], p, "a rule");
  const RuleKind* kind = nullptr;
  for (const RuleKind& k : RuleKinds()) {
    // The first row in table order decides the kind. If the object holds the key of a second kind,
    // OnlyKeys below refuses that one as unknown.
    if (rule.contains(k.key) && kind == nullptr) kind = &k;
  }
  if (kind == nullptr) {
    std::string known;
    for (const RuleKind& k : RuleKinds())
      known += std::string(known.empty() ? "" : ", ") + "{\"" + k.key + "\": ...}";
    Fail(p, "a rule is one of " + known);
  }
  std::vector<const char*> keys{kind->key, "where"};
  keys.insert(keys.end(), kind->keys.begin(), kind->keys.end());
  OnlyKeys(rule, p, keys);
  std::shared_ptr<Rule> made = kind->read(*this, rule, p);
  if (rule.contains("where")) {
    const std::string where = String(rule["where"], p + "/where", "\"where\"");
    // A rule is made without regard to place; "banks" and "boat" each switch off the other side,
    // and "everywhere" leaves the rule as it was made.
    if (where == "banks")
      made->inBoat = false;
    else if (where == "boat")
      made->onBanks = false;
    else if (where != "everywhere")
      Fail(p + "/where",
           "\"where\" is \"banks\", \"boat\" or \"everywhere\" (not \"" + Cut(where) + "\")");
  }
  // A bank rule that the start breaks can never hold.
  if (made->onBanks &&
      !(made->Allows(persons, persons.Everyone() - d.start) && made->Allows(persons, d.start))) {
    // No one starting far means the near bank holds everyone, which allows the more exact message.
    if (d.start == 0) Fail(p, "this rule can never hold: everyone together at the start breaks it");
    Fail(p, "this rule can never hold: the start breaks it");
  }
  d.rules.push_back(std::move(made));
}

// The order of the steps matters: persons before anything that names them, the start before the
// rules that are tried on it, the boat before the goal that defaults to its other bank, and the
// phase check after the limits and capacity are known.
Definition Reader::Read() {
  Object(root, "", "a description");
  OnlyKeys(root, "",
           {"name", "source", "comment", "persons", "boat", "rules", "boat_bank_counts",
            "time_limit", "goal"});
  Definition d;
  d.name = root.contains("name") ? String(root["name"], "/name", "\"name\"") : "puzzle";
  if (root.contains("source")) d.source = String(root["source"], "/source", "\"source\"");
  if (root.contains("comment")) d.comment = String(root["comment"], "/comment", "\"comment\"");
  ReadPersons();
  d.persons = persons;
  // A kind starts as a whole on one bank, so its full count goes into the far group.
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    if (persons.Kinds()[k].startsFar)
      d.start += persons.Unit(k) * static_cast<Group>(persons.Kinds()[k].count);
  }
  ReadBoat(d);
  if (root.contains("rules")) {
    Array(root["rules"], "/rules", "\"rules\"");
    for (std::size_t i = 0; i < root["rules"].size(); ++i) ReadRule(d, i);
  }
  if (root.contains("boat_bank_counts"))
    d.boatBankCounts =
        Boolean(root["boat_bank_counts"], "/boat_bank_counts", "\"boat_bank_counts\"");
  if (root.contains("time_limit")) {
    if (!d.Timed())
      Fail("/time_limit", "a time limit needs crossing times (\"time\" of each person)");
    d.timeLimit = Number(root["time_limit"], "/time_limit", "\"time_limit\"", 1, 1000000000);
  }
  ReadGoal(d);
  CheckPhases(d);
  const bool needsRower =
      !root["boat"].contains("needs_rower") || root["boat"]["needs_rower"] == true;
  bool rower = !needsRower;
  for (const Kind& kind : persons.Kinds()) rower = rower || kind.rows;
  if (!rower) Fail("/persons", "nobody can row (give someone \"rows\": true)");
  return d;
}

}  // namespace

// Works in three steps: the parser builds the document or reports a syntax error, the second pass
// collects the places and repeated keys, and Reader checks the values. Whatever goes wrong in a
// step is returned as a DescriptionError with a line and column.
std::variant<Definition, DescriptionError> ReadDefinition(std::string_view text) {
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    // nlohmann: "[json.exception.parse_error.101] parse error at line 1, column 2: what"
    std::string what = e.what();
    // Drops everything up to the first ": ", since At() supplies the line and column itself.
    if (const std::size_t colon = what.find(": "); colon != std::string::npos)
      what = what.substr(colon + 2);
    // The library counts bytes from 1 and uses 0 when it has no position, while At() counts from
    // 0.
    const std::size_t byte = e.byte == 0 ? 0 : e.byte - 1;
    return At(text, byte, what);
  } catch (const json::exception& e) {
    return At(text, 0, e.what());
  }
  // The single mark shared by the two iterators, which move it, and by positions, which reads it
  // at each event.
  const char* furthest = text.data();
  Positions positions(text, &furthest);
  // The text has already been parsed without error, so this pass is run for the places it collects
  // and its result is not needed.
  json::sax_parse(CountingIterator(text.data(), &furthest),
                  CountingIterator(text.data() + text.size(), &furthest), &positions);
  // Checked before the reader runs, because the document keeps just one value for a repeated key
  // and the reader could not notice.
  if (positions.twice) {
    // Called with an empty message, just for the line and column of the first key.
    const DescriptionError first = At(text, positions.twice->second, "");
    return At(text, positions.twice->first,
              "\"" + positions.twiceName.substr(0, 40) +
                  "\" is written twice in one object (first at line " + std::to_string(first.line) +
                  ", column " + std::to_string(first.column) + ")");
  }
  try {
    return Reader(root, positions.at).Read();
  } catch (const Fault& fault) {
    return At(text, fault.offset, fault.what);
  } catch (const json::exception& e) {  // a value of an unexpected type slipped through
    return At(text, 0, e.what());
  }
}

}  // namespace solver
