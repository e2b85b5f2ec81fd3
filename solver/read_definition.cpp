// ReadDefinition: nlohmann's parser reads the JSON; a second, SAX pass over the same text notes
// where each value and key starts, so that every problem found in the values can name its line
// and column.
#include "solver/read_definition.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "solver/rules/alone.h"
#include "solver/rules/apart.h"
#include "solver/rules/company.h"
#include "solver/rules/forbidden.h"
#include "solver/rules/outnumber.h"
#include "solver/rules/partners.h"
#include "solver/rules/rowers.h"
#include "solver/rules/weight.h"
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

  CountingIterator(const char* start, const char** mark) : at(start), furthest(mark) {}
  reference operator*() const { return *at; }
  CountingIterator& operator++() {
    ++at;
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
  Positions(std::string_view source, const char** mark) : text(source), furthest(mark) {}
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
  bool key(string_t& name) override {
    frames.back().key.clear();
    std::string path = Path();  // ends in "/" (the key not yet set)
    const auto [place, added] = at.emplace("key:" + path + Escape(name), TokenStart());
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
  struct Frame {
    bool array;
    std::size_t index = 0;
    std::string key;
  };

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
        std::size_t slashes = 0;
        while (i > slashes && text[i - 1 - slashes] == '\\') ++slashes;
        if (slashes % 2 == 0) break;
      }
      return i;
    }
    if (text[i] == '{' || text[i] == '[') return i;
    if (!inNumber(text[i]) && !inWord(text[i]) && i > 0) --i;  // the character read past
    while (i > 0 && (inNumber(text[i - 1]) || inWord(text[i - 1]))) --i;
    return i;
  }
  std::string ValuePath() const { return frames.empty() ? "" : Path(); }
  void After() {
    if (!frames.empty() && frames.back().array) ++frames.back().index;
  }
  bool Scalar() {
    at.emplace(ValuePath(), TokenStart());
    After();
    return true;
  }
  bool Open(bool array) {
    at.emplace(ValuePath(), TokenStart());
    frames.push_back({array, 0, {}});
    return true;
  }
  bool Close() {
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
  std::size_t offset;
  std::string what;
};

DescriptionError At(std::string_view text, std::size_t offset, std::string what) {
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
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  error.what = std::move(what);
  return error;
}

class Reader {
public:
  Reader(const json& document, const std::map<std::string, std::size_t>& places)
      : root(document), at(places) {}

  Definition Read();

private:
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
        Fail("key:" + pointer + "/" + key,
             "unknown key \"" + Cut(key) + "\" (known: " + known + ")");
      }
    }
  }
  static std::string Cut(const std::string& text) {
    return text.size() <= 40 ? text : text.substr(0, 40) + "...";
  }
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
    if (!value.is_number_integer())
      Fail(pointer, std::string(what) + " must be a whole number" + range);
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
  Group GroupOf(const std::vector<std::size_t>& kinds) const {
    Group g = 0;
    for (std::size_t k : kinds) g += persons.Unit(k) * static_cast<Group>(persons.Kinds()[k].count);
    return g;
  }
  struct RuleKind;
  struct BoatKind;
  static const std::vector<RuleKind>& RuleKinds();
  static const std::vector<BoatKind>& BoatKinds();
  Group Load(const json& value, const std::string& pointer, const char* what) const;
  void ReadPersons();
  void ReadBoat(Definition& d);
  void ReadRule(Definition& d, std::size_t index);

  const json& root;
  const std::map<std::string, std::size_t>& at;
  Persons persons;
  std::vector<std::string> partnerOf;  // by kind: the label named by "partner", or empty
};

std::vector<std::size_t> Reader::Select(const json& value, const std::string& pointer,
                                        const char* what) const {
  const json& list = value.is_string() ? json::array({value}) : value;
  if (!value.is_string()) Array(value, pointer, what);
  if (list.empty()) Fail(pointer, std::string(what) + " names nobody");
  std::vector<std::size_t> kinds;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string item = value.is_string() ? pointer : pointer + "/" + std::to_string(i);
    const std::string name = String(list[i], item, "a person (label or role)");
    bool matched = false;
    for (std::size_t k = 0; k < persons.KindCount(); ++k) {
      const Kind& kind = persons.Kinds()[k];
      if (kind.label == name || kind.role == name) {
        matched = true;
        if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
      }
    }
    if (!matched)
      Fail(item, "unknown person \"" + Cut(name) + "\" (no label or role of that name)");
  }
  return kinds;
}

void Reader::ReadPersons() {
  if (!root.contains("persons")) Fail("", "the description has no \"persons\"");
  const json& list = Array(root["persons"], "/persons", "\"persons\"");
  if (list.empty()) Fail("/persons", "\"persons\" is empty");
  if (list.size() > 64) Fail("/persons", "too many kinds of persons (at most 64)");
  std::vector<Kind> kinds;
  std::set<std::string> labels, names;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string p = "/persons/" + std::to_string(i);
    const json& person = Object(list[i], p, "a person");
    OnlyKeys(person, p, {"name", "label", "count", "weight", "time", "rows", "role", "partner"});
    Kind kind;
    if (!person.contains("label")) Fail(p, "a person needs a \"label\"");
    kind.label = String(person["label"], p + "/label", "\"label\"");
    if (kind.label.empty() || kind.label.size() > 12 ||
        kind.label.find_first_of(" \t\"\\") != std::string::npos ||
        std::any_of(kind.label.begin(), kind.label.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
      Fail(p + "/label", "a label is 1 to 12 characters, no blank, quote or backslash");
    if (!labels.insert(kind.label).second)
      Fail(p + "/label", "duplicate label \"" + kind.label + "\"");
    kind.name =
        person.contains("name") ? String(person["name"], p + "/name", "\"name\"") : kind.label;
    if (!names.insert(kind.name).second)
      Fail(p + "/name", "duplicate name \"" + Cut(kind.name) + "\"");
    if (person.contains("count"))
      kind.count = Number(person["count"], p + "/count", "\"count\"", 1, 1000);
    if (person.contains("weight"))
      kind.weight = Number(person["weight"], p + "/weight", "\"weight\"", 0, 1000000);
    if (person.contains("time"))
      kind.time = Number(person["time"], p + "/time", "\"time\"", 1, 1000000);
    if (person.contains("rows")) kind.rows = Boolean(person["rows"], p + "/rows", "\"rows\"");
    if (person.contains("role")) kind.role = String(person["role"], p + "/role", "\"role\"");
    partnerOf.push_back(person.contains("partner")
                            ? String(person["partner"], p + "/partner", "\"partner\"")
                            : std::string());
    kinds.push_back(std::move(kind));
  }
  // Timed puzzles time everyone.
  const bool timed =
      std::any_of(kinds.begin(), kinds.end(), [](const Kind& k) { return k.time > 0; });
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (timed && kinds[i].time == 0)
      Fail("/persons/" + std::to_string(i), "every person needs a \"time\" when some have one");
  }
  persons = Persons(std::move(kinds));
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
  std::shared_ptr<Rule> (*read)(const Reader&, const json& rule, const std::string& pointer);
};
struct Reader::BoatKind {
  const char* key;
  const char* absent;  // the value when the key is missing (JSON), or nullptr: no rule then
  void (*read)(const Reader&, const json& value, const std::string& pointer, Definition& d);
};

const std::vector<Reader::RuleKind>& Reader::RuleKinds() {
  static const std::vector<RuleKind> kinds{
      {"apart",
       {"unless"},
       [](const Reader& r, const json& rule, const std::string& p) -> std::shared_ptr<Rule> {
         const auto together = r.Select(rule["apart"], p + "/apart", "\"apart\"");
         std::vector<std::size_t> unless;
         if (rule.contains("unless"))
           unless = r.Select(rule["unless"], p + "/unless", "\"unless\"");
         for (std::size_t k : unless) {
           if (std::find(together.begin(), together.end(), k) != together.end())
             r.Fail(p + "/unless",
                    "\"" + r.persons.Kinds()[k].label + "\" is both kept apart and a protector");
         }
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
           std::size_t q = 0;
           while (q < r.persons.KindCount() && r.persons.Kinds()[q].label != partner) ++q;
           if (partner.empty() || q == r.persons.KindCount() || q == k)
             r.Fail("/persons/" + std::to_string(k),
                    "\"" + r.persons.Kinds()[k].label +
                        "\" needs a \"partner\" (another person's label) for the rule " +
                        p.substr(1));
           if (r.persons.Kinds()[k].count != 1 || r.persons.Kinds()[q].count != 1)
             r.Fail(p + "/jealous", "partners are single persons (count 1)");
           pairs.emplace_back(q, k);
         }
         return std::make_shared<Partners>(r.persons, std::move(pairs));
       }},
  };
  return kinds;
}

const std::vector<Reader::BoatKind>& Reader::BoatKinds() {
  static const std::vector<BoatKind> kinds{
      {"max_weight", nullptr,
       [](const Reader& r, const json& value, const std::string& p, Definition& d) {
         d.boatRules.push_back(
             std::make_shared<MaxWeight>(r.Number(value, p, "\"max_weight\"", 1, 100000000)));
       }},
      {"needs_rower", "true",
       [](const Reader& r, const json& value, const std::string& p, Definition& d) {
         if (!r.Boolean(value, p, "\"needs_rower\"")) return;
         Group rowers = 0;
         for (std::size_t k = 0; k < r.persons.KindCount(); ++k) {
           if (r.persons.Kinds()[k].rows)
             rowers += r.persons.Unit(k) * static_cast<Group>(r.persons.Kinds()[k].count);
         }
         if (rowers == 0) r.Fail("/persons", "nobody can row (give someone \"rows\": true)");
         if (rowers != r.persons.Everyone())
           d.boatRules.push_back(std::make_shared<Rowers>(rowers));
       }},
      {"forbidden", nullptr,
       [](const Reader& r, const json& value, const std::string& p, Definition& d) {
         std::vector<Group> forbidden;
         const json& list = r.Array(value, p, "\"forbidden\"");
         for (std::size_t i = 0; i < list.size(); ++i)
           forbidden.push_back(r.Load(list[i], p + "/" + std::to_string(i), "a forbidden load"));
         d.boatRules.push_back(std::make_shared<ForbiddenLoads>(std::move(forbidden)));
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
    if (persons.Count(g, k) == persons.Kinds()[k].count)
      Fail(q, "more of \"" + label + "\" than there are");
    g += persons.Unit(k);
  }
  if (load.empty()) Fail(p, std::string(what) + " names nobody");
  return g;
}

void Reader::ReadBoat(Definition& d) {
  if (!root.contains("boat")) Fail("", "the description has no \"boat\"");
  const json& boat = Object(root["boat"], "/boat", "\"boat\"");
  std::vector<const char*> keys{"capacity"};
  for (const BoatKind& kind : BoatKinds()) keys.push_back(kind.key);
  OnlyKeys(boat, "/boat", keys);
  if (!boat.contains("capacity")) Fail("/boat", "the boat needs a \"capacity\" (persons)");
  d.boat.capacity = Number(boat["capacity"], "/boat/capacity", "the capacity", 1, 1000);
  for (const BoatKind& kind : BoatKinds()) {
    const std::string p = std::string("/boat/") + kind.key;
    if (boat.contains(kind.key))
      kind.read(*this, boat[kind.key], p, d);
    else if (kind.absent != nullptr)
      kind.read(*this, json::parse(kind.absent), p, d);
  }
}

void Reader::ReadRule(Definition& d, std::size_t index) {
  const std::string p = "/rules/" + std::to_string(index);
  const json& rule = Object(root["rules"][index], p, "a rule");
  const RuleKind* kind = nullptr;
  for (const RuleKind& k : RuleKinds()) {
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
    if (where == "banks")
      made->inBoat = false;
    else if (where == "boat")
      made->onBanks = false;
    else if (where != "everywhere")
      Fail(p + "/where",
           "\"where\" is \"banks\", \"boat\" or \"everywhere\" (not \"" + Cut(where) + "\")");
  }
  // Everyone starts on one bank: a bank rule that the whole company breaks can never hold.
  if (made->onBanks && !made->Allows(persons, persons.Everyone()))
    Fail(p, "this rule can never hold: everyone together at the start breaks it");
  d.rules.push_back(std::move(made));
}

Definition Reader::Read() {
  Object(root, "", "a description");
  OnlyKeys(root, "",
           {"name", "source", "comment", "persons", "boat", "rules", "boat_bank_counts",
            "time_limit", "goal"});
  Definition d;
  d.name = root.contains("name") ? String(root["name"], "/name", "\"name\"") : "puzzle";
  if (root.contains("source")) String(root["source"], "/source", "\"source\"");
  if (root.contains("comment")) String(root["comment"], "/comment", "\"comment\"");
  ReadPersons();
  d.persons = persons;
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
  d.goal = root.contains("goal") ? GroupOf(Select(root["goal"], "/goal", "\"goal\""))
                                 : persons.Everyone();
  if (d.goal == 0) Fail("/goal", "the goal moves nobody");
  const bool needsRower =
      !root["boat"].contains("needs_rower") || root["boat"]["needs_rower"] == true;
  bool rower = !needsRower;
  for (const Kind& kind : persons.Kinds()) rower = rower || kind.rows;
  if (!rower) Fail("/persons", "nobody can row (give someone \"rows\": true)");
  return d;
}

}  // namespace

std::variant<Definition, DescriptionError> ReadDefinition(std::string_view text) {
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    // nlohmann: "[json.exception.parse_error.101] parse error at line 1, column 2: what"
    std::string what = e.what();
    if (const std::size_t colon = what.find(": "); colon != std::string::npos)
      what = what.substr(colon + 2);
    const std::size_t byte = e.byte == 0 ? 0 : e.byte - 1;
    return At(text, byte, what);
  } catch (const json::exception& e) {
    return At(text, 0, e.what());
  }
  const char* furthest = text.data();
  Positions positions(text, &furthest);
  json::sax_parse(CountingIterator(text.data(), &furthest),
                  CountingIterator(text.data() + text.size(), &furthest), &positions);
  if (positions.twice) {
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
