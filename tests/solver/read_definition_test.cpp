// The description reader called directly: every check it makes, each with its message and the
// place it names, and the descriptions at the edge of those checks that it must accept.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "solver/read_definition.h"
#include "solver/rules/alone.h"
#include "solver/rules/company.h"
#include "solver/rules/forbidden.h"
#include "solver/rules/weight.h"
#include "solver/state_space.h"

using solver::Definition;
using solver::DescriptionError;
using solver::ReadDefinition;

namespace {

// A bad description with '@' where the reader must place its message (the '@' is taken out
// before reading), and the start of that message.
struct Bad {
  // Holds one '@', since Marked takes out the first and leaves any other in the text the reader
  // gets. It may stand at the very end, as in the first case: the text is then `{"persons": [`, 13
  // characters, and the error is expected at column 14, one past the last.
  const char* text;
  // Compared as a prefix of the reader's message, so a case may stop early, for example before the
  // end of a list of known keys. What follows the prefix can change without touching the table.
  const char* message;
};

// The persons and boat most cases build on.
#define TWO R"("persons": [{"label": "F"}, {"label": "W", "rows": false}], )"
// Three kinds of one person each, for the rules that need a third person or an owner. The counts
// matter to the range cases: "at_most" of F and W runs from 0 to 2, "exactly" of F alone from 0 to
// 1. Like TWO it ends in a comma, so another member has to follow it.
#define THREE R"("persons": [{"label": "F"}, {"label": "W"}, {"label": "G", "owner": "F"}], )"
// Has no comma after it and no closing brace: a case goes on with "}" or with a comma and its next
// member. The pieces are joined by the compiler as adjacent string literals, so one raw string has
// to close before a macro and another open after it.
#define BOAT R"("boat": {"capacity": 2})"

// The mark shows which place a kind of mistake is pinned on: the value when the value is wrong,
// the key when the key is unknown, the enclosing object when a member is missing. A missing
// partner or owner is pinned on the person, not on the rule that asks for it, which the message
// names instead. The reader returns a single error, so a new case should hold a single mistake;
// with two, the other one might be reported.
const Bad bad[] = {
    // The JSON itself.
    {R"({"persons": [@)", "syntax error"},
    {"@", "syntax error"},
    {"@[1, 2]", "a description must be an object {...}"},
    {"{" TWO BOAT R"(, @"colour": 1})", "unknown key \"colour\" (known: name, source,"},
    {R"({"name": @3, )" TWO BOAT "}", "\"name\" must be a string"},
    {R"({"source": @[], )" TWO BOAT "}", "\"source\" must be a string"},
    {R"({"comment": @{}, )" TWO BOAT "}", "\"comment\" must be a string"},
    // The persons.
    {"@{" BOAT "}", "the description has no \"persons\""},
    {R"({"persons": @{}, )" BOAT "}", "\"persons\" must be an array [...]"},
    {R"({"persons": @[], )" BOAT "}", "\"persons\" is empty"},
    {R"({"persons": [@"F"], )" BOAT "}", "a person must be an object {...}"},
    {R"({"persons": [{"label": "F", @"age": 3}], )" BOAT "}", "unknown key \"age\" (known: name,"},
    {R"({"persons": [@{"name": "farmer"}], )" BOAT "}", "a person needs a \"label\""},
    {R"({"persons": [{"label": @1}], )" BOAT "}", "\"label\" must be a string"},
    {R"({"persons": [{"label": @""}], )" BOAT "}", "a label is 1 to 12 characters"},
    {R"({"persons": [{"label": @"ABCDEFGHIJKLM"}], )" BOAT "}", "a label is 1 to 12 characters"},
    {R"({"persons": [{"label": @"A B"}], )" BOAT "}", "a label is 1 to 12 characters"},
    {R"({"persons": [{"label": @"A\"B"}], )" BOAT "}", "a label is 1 to 12 characters"},
    {R"({"persons": [{"label": @"A\\B"}], )" BOAT "}", "a label is 1 to 12 characters"},
    {R"({"persons": [{"label": @"A\tB"}], )" BOAT "}", "a label is 1 to 12 characters"},
    {R"({"persons": [{"label": "F"},
                     {"label": @"F"}], )" BOAT "}",
     "duplicate label \"F\""},
    {R"({"persons": [{"label": "F", "name": @2}], )" BOAT "}", "\"name\" must be a string"},
    {R"({"persons": [{"label": "F", "name": "x"}, {"label": "G", "name": @"x"}], )" BOAT "}",
     "duplicate name \"x\""},
    // A name taken from the label still counts.
    {R"({"persons": [{"label": "F"}, {"label": "G", "name": @"F"}], )" BOAT "}",
     "duplicate name \"F\""},
    {R"({"persons": [{"label": "F", "count": @0}], )" BOAT "}",
     "\"count\" must be from 1 to 1000 (not 0)"},
    {R"({"persons": [{"label": "F", "count": @1001}], )" BOAT "}",
     "\"count\" must be from 1 to 1000 (not 1001)"},
    {R"({"persons": [{"label": "F", "count": @1.5}], )" BOAT "}",
     "\"count\" must be a whole number from 1 to 1000"},
    {R"({"persons": [{"label": "F", "weight": @-1}], )" BOAT "}",
     "\"weight\" must be from 0 to 1000000 (not -1)"},
    {R"({"persons": [{"label": "F", "time": @0}], )" BOAT "}",
     "\"time\" must be from 1 to 1000000 (not 0)"},
    {R"({"persons": [{"label": "F", "rows": @1}], )" BOAT "}", "\"rows\" must be true or false"},
    {R"({"persons": [{"label": "F", "role": @true}], )" BOAT "}", "\"role\" must be a string"},
    {R"({"persons": [{"label": "F", "partner": @null}], )" BOAT "}",
     "\"partner\" must be a string"},
    {R"({"persons": [{"label": "F", "owner": @1}], )" BOAT "}", "\"owner\" must be a string"},
    {R"({"persons": [{"label": "F", "start": @"left"}], )" BOAT "}",
     "\"start\" is \"near\" or \"far\" (not \"left\")"},
    {R"({"persons": [{"label": "F", "picture": @3}], )" BOAT "}", "\"picture\" must be a string"},
    {R"({"persons": [{"label": "F", "picture": @"ab"}], )" BOAT "}",
     "a picture is one character as drawn"},
    {R"({"persons": [{"label": "F", "rows_on": @3}], )" BOAT "}",
     "\"rows_on\" must be an object {...}"},
    {R"({"persons": [{"label": "F", "rows_on": @{"every": 2}}], )" BOAT "}",
     "\"rows_on\" has \"every\" (the pattern's length in crossings) and \"crossings\""},
    {R"({"persons": [{"label": "F", "rows_on": {"every": 2, "crossings": [1], @"x": 1}}], )" BOAT
     "}",
     "unknown key \"x\" (known: every, crossings)"},
    {R"({"persons": [{"label": "F", "rows_on": {"every": @0, "crossings": [1]}}], )" BOAT "}",
     "\"every\" must be from 1 to 64 (not 0)"},
    {R"({"persons": [{"label": "F", "rows_on": {"every": 2, "crossings": @[]}}], )" BOAT "}",
     "\"crossings\" names no crossing"},
    {R"({"persons": [{"label": "F", "rows_on": {"every": 2, "crossings": [@3]}}], )" BOAT "}",
     "a crossing of the pattern must be from 1 to 2 (not 3)"},
    {R"({"persons": [{"label": "F", "rows_on": {"every": 64, "crossings": [1]}},
                     {"label": "G", "rows_on": {"every": @63, "crossings": [1]}}], )" BOAT "}",
     "the rowers' patterns together repeat only after more than 720 crossings"},
    {R"({"persons": [{"label": "F", "time": 1}, @{"label": "G"}], )" BOAT "}",
     "every person needs a \"time\" when some have one"},
    {R"({"persons": @[{"label": "M", "count": 1000}, {"label": "C", "count": 1000},
                     {"label": "x", "count": 1000}], )" BOAT "}",
     "too many persons: their arrangements on the banks must number at most"},
    // The boat.
    {"@{" TWO R"("rules": []})", "the description has no \"boat\""},
    {"{" TWO R"("boat": @2})", "\"boat\" must be an object {...}"},
    {"{" TWO R"("boat": {"capacity": 2, @"oars": 2}})", "unknown key \"oars\" (known: capacity,"},
    {"{" TWO R"("boat": @{"needs_rower": true}})",
     "the boat needs a \"capacity\" (persons), or a \"max_weight\" or \"allowed\" loads"},
    {"{" TWO R"("boat": @{"max_weight": 2}})",
     "the boat needs a \"capacity\": some persons weigh nothing"},
    {R"({"persons": [{"label": "F", "weight": 3}], "boat": {"max_weight": @2}})",
     "\"max_weight\" is less than anyone weighs"},
    {"{" TWO R"("boat": {"capacity": 2, "start": @"up"}})",
     "\"start\" is \"near\" or \"far\" (not \"up\")"},
    {"{" TWO R"("boat": {"capacity": 2, "max_weight_change": @-1}})",
     "\"max_weight_change\" must be from 0 to 100000000 (not -1)"},
    {R"({"persons": [{"label": "F", "weight": 1000000}, {"label": "G", "weight": 1000000}],
        "boat": {"capacity": 2, "max_weight_change": @0}})",
     "loads this heavy that follow the last one's weight are too many to search"},
    {"{" TWO R"("boat": {"capacity": 2, "allowed": @{}}})", "\"allowed\" must be an array [...]"},
    {"{" TWO R"("boat": {"capacity": 2, "allowed": @[]}})", "\"allowed\" lists no load"},
    {"{" TWO R"("boat": {"capacity": 2, "allowed": [@3]}})",
     "an allowed load (persons or {\"size\": N}) must be an array [...]"},
    {"{" TWO R"("boat": {"capacity": 2, "allowed": [@[]]}})", "an allowed load names nobody"},
    {"{" TWO R"("boat": {"capacity": 2, "allowed": [[@"Q"]]}})", "unknown person \"Q\""},
    {"{" TWO R"("boat": {"capacity": 2, "allowed": [@{"alike": true}]}})",
     "an allowed load by number has a \"size\""},
    {"{" TWO R"("boat": {"capacity": 2, "allowed": [{"size": 1, @"of": "F"}]}})",
     "unknown key \"of\" (known: size, alike)"},
    {"{" TWO R"("boat": {"capacity": 2, "allowed": [{"size": 1, "alike": @1}]}})",
     "\"alike\" must be true or false"},
    {"{" TWO R"("boat": {"capacity": 1, "allowed": [@["F", "W"]]}})",
     "this load holds 2 persons, more than the boat's capacity of 1"},
    {"{" TWO R"("boat": {"allowed": [@{"size": 3}]}})",
     "this load holds 3 persons, more than there are"},
    {"{" TWO R"("boat": {"capacity": @0}})", "the capacity must be from 1 to 1000 (not 0)"},
    {"{" TWO R"("boat": {"capacity": @"two"}})", "the capacity must be a whole number"},
    {"{" TWO R"("boat": {"capacity": 2, "max_weight": @0}})",
     "\"max_weight\" must be from 1 to 100000000 (not 0)"},
    {"{" TWO R"("boat": {"capacity": 2, "needs_rower": @"yes"}})",
     "\"needs_rower\" must be true or false"},
    {"{" TWO R"("boat": {"capacity": 2, "alone": @{}}})", "\"alone\" must be an array [...]"},
    {"{" TWO R"("boat": {"capacity": 2, "alone": @[]}})", "\"alone\" names nobody"},
    {"{" TWO R"("boat": {"capacity": 2, "alone": [@3]}})",
     "a person (label or role) must be a string"},
    {"{" TWO R"("boat": {"capacity": 2, "alone": [@"Q"]}})",
     "unknown person \"Q\" (no label or role of that name)"},
    {"{" TWO R"("boat": {"capacity": 2, "alone": @"Q"}})", "unknown person \"Q\""},
    {"{" TWO R"("boat": {"capacity": 2, "needs": @{}}})", "\"needs\" must be an array [...]"},
    {"{" TWO R"("boat": {"capacity": 2, "needs": [@"W"]}})",
     "each of \"needs\" must be an object {...}"},
    {"{" TWO R"("boat": {"capacity": 2, "needs": [{"who": "W", "with": "F", @"when": 1}]}})",
     "unknown key \"when\" (known: who, with)"},
    {"{" TWO R"("boat": {"capacity": 2, "needs": [@{"who": "W"}]}})",
     "each of \"needs\" has \"who\" and \"with\""},
    {"{" TWO R"("boat": {"capacity": 2, "needs": [{"who": "W", "with": [@"Q"]}]}})",
     "unknown person \"Q\""},
    {"{" TWO R"("boat": {"capacity": 2, "forbidden": @"F"}})",
     "\"forbidden\" must be an array [...]"},
    {"{" TWO R"("boat": {"capacity": 2, "forbidden": [@3]}})",
     "a forbidden load must be an array [...]"},
    {"{" TWO R"("boat": {"capacity": 2, "forbidden": [[@1]]}})",
     "a person's label must be a string"},
    {"{" TWO R"("boat": {"capacity": 2, "forbidden": [["F", @"Q"]]}})", "unknown person \"Q\""},
    {"{" TWO R"("boat": {"capacity": 2, "forbidden": [["F", @"F"]]}})",
     "more of \"F\" than there are"},
    {R"({"persons": [{"label": "M", "count": 2}], "boat": {"capacity": 3,
        "forbidden": [["M", "M", @"M"]]}})",
     "more of \"M\" than there are"},
    {"{" TWO R"("boat": {"capacity": 2, "forbidden": [@[]]}})", "a forbidden load names nobody"},
    // The rules.
    {"{" TWO BOAT R"(, "rules": @{}})", "\"rules\" must be an array [...]"},
    {"{" TWO BOAT R"(, "rules": [@"apart"]})", "a rule must be an object {...}"},
    {"{" TWO BOAT R"(, "rules": [@{"keep": ["F"]}]})", "a rule is one of {\"apart\": ...}"},
    {"{" TWO BOAT R"(, "rules": [{"apart": ["F", "W"], @"by": ["F"]}]})",
     "unknown key \"by\" (known: apart, where, unless)"},
    {"{" TWO BOAT R"(, "rules": [{"apart": ["W", @"Q"]}]})", "unknown person \"Q\""},
    {"{" TWO BOAT R"(, "rules": [{"apart": ["F", "W"], "unless": @"W"}]})",
     "\"W\" is both kept apart and a protector"},
    {"{" TWO BOAT R"(, "rules": [{"apart": @["W"]}]})",
     "this rule can never hold: it forbids \"W\" anywhere"},
    {"{" TWO BOAT R"(, "rules": [@{"apart": ["F", "W"]}]})",
     "this rule can never hold: everyone together at the start breaks it"},
    {"{" TWO BOAT R"(, "rules": [@{"not_outnumbered": "F"}]})", "\"not_outnumbered\" needs \"by\""},
    {"{" TWO BOAT R"(, "rules": [{"not_outnumbered": "F", "by": @["F", "W"]}]})",
     "\"F\" is on both sides of the count"},
    {"{" TWO BOAT R"(, "rules": [{"not_outnumbered": "F", "by": "W", @"unless": "F"}]})",
     "unknown key \"unless\" (known: not_outnumbered, where, by)"},
    {"{" TWO BOAT R"(, "rules": [{"jealous": "W", @"by": "F"}]})",
     "unknown key \"by\" (known: jealous, where)"},
    {R"({"persons": [{"label": "F"}, @{"label": "W"}], )" BOAT R"(, "rules": [{"jealous": "W"}]})",
     "\"W\" needs a \"partner\" (another person's label) for the rule rules/0"},
    {R"({"persons": [{"label": "F"}, @{"label": "W", "partner": "Q"}], )" BOAT
     R"(, "rules": [{"jealous": "W"}]})",
     "\"W\" needs a \"partner\""},
    {R"({"persons": [{"label": "F"}, @{"label": "W", "partner": "W"}], )" BOAT
     R"(, "rules": [{"jealous": "W"}]})",
     "\"W\" needs a \"partner\""},
    {R"({"persons": [{"label": "F", "count": 2}, {"label": "W", "partner": "F"}], )" BOAT
     R"(, "rules": [{"jealous": @"W"}]})",
     "partners are single persons (count 1)"},
    {R"({"persons": [{"label": "F"}, {"label": "W", "partner": "F", "count": 2}], )" BOAT
     R"(, "rules": [{"jealous": @"W"}]})",
     "partners are single persons (count 1)"},
    {"{" THREE BOAT R"(, "rules": [{"not_left_together": @["F", "W"]}]})",
     "\"not_left_together\" names at least three persons (for two, use \"apart\")"},
    {"{" THREE BOAT R"(, "rules": [{"not_left_together": ["W", "G", "F"], "unless": @"F"}]})",
     "\"F\" is both kept apart and a protector"},
    {"{" THREE BOAT R"(, "rules": [@{"owned": "G"}]})", "\"owned\" needs \"not_with\""},
    {R"({"persons": [{"label": "F"}, @{"label": "W"}], )" BOAT
     R"(, "rules": [{"owned": "W", "not_with": "F"}]})",
     "\"W\" needs an \"owner\" (another person's label) for the rule rules/0"},
    {R"({"persons": [{"label": "F"}, {"label": "W", "owner": "F"}], )" BOAT
     R"(, "rules": [{"owned": "W", "not_with": [@"Q"]}]})",
     "unknown person \"Q\""},
    {"{" THREE BOAT R"(, "rules": [@{"at_most": 1}]})", "\"at_most\" needs \"of\""},
    {"{" THREE BOAT R"(, "rules": [@{"exactly": 1}]})", "\"exactly\" needs \"of\""},
    {"{" THREE BOAT R"(, "rules": [{"at_most": @3, "of": ["F", "W"]}]})",
     "\"at_most\" must be from 0 to 2 (not 3)"},
    {"{" THREE BOAT R"(, "rules": [{"exactly": @-1, "of": "F"}]})",
     "\"exactly\" must be from 0 to 1 (not -1)"},
    {R"({"persons": [{"label": "F", "start": "far"}, {"label": "W", "start": "far"}], )" BOAT
     R"(, "rules": [@{"apart": ["F", "W"]}]})",
     "this rule can never hold: the start breaks it"},
    {"{" TWO BOAT R"(, "rules": [{"apart": ["F", "W"], "where": @1}]})",
     "\"where\" must be a string"},
    {"{" TWO BOAT R"(, "rules": [{"apart": ["F", "W"], "where": @"river"}]})",
     "\"where\" is \"banks\", \"boat\" or \"everywhere\" (not \"river\")"},
    // Everything else.
    {"{" TWO BOAT R"(, "boat_bank_counts": @"no"})", "\"boat_bank_counts\" must be true or false"},
    {"{" TWO BOAT R"(, "time_limit": @10})",
     "a time limit needs crossing times (\"time\" of each person)"},
    {R"({"persons": [{"label": "F", "time": 1}], )" BOAT R"(, "time_limit": @0})",
     "\"time_limit\" must be from 1 to 1000000000 (not 0)"},
    {"{" TWO BOAT R"(, "goal": @[]})", "\"goal\" names nobody"},
    {"{" TWO BOAT R"(, "goal": [@"Q"]})", "unknown person \"Q\""},
    {"{" TWO BOAT R"(, "goal": @{"far": "F", "near": "W"}})",
     "the goal names who ends \"far\" or who ends \"near\" (one of them)"},
    {"{" TWO BOAT R"(, "goal": @{"boat": "far"}})",
     "the goal names who ends \"far\" or who ends \"near\" (one of them)"},
    {"{" TWO BOAT R"(, "goal": {"far": "F", @"when": 1}})",
     "unknown key \"when\" (known: far, near, boat)"},
    {"{" TWO BOAT R"(, "goal": {"far": "F", "boat": @"up"}})",
     "the goal's \"boat\" is \"near\" or \"far\" (not \"up\")"},
    {"{" TWO BOAT R"(, "goal": @{"near": ["F", "W"], "boat": "near"}})",
     "the goal is the start: nobody needs to cross"},
    {R"({"persons": @[{"label": "W", "rows": false}], )" BOAT "}",
     "nobody can row (give someone \"rows\": true)"},
};

// Where the '@' of text stands, as the reader counts: line and column from 1.
DescriptionError Marked(std::string& text) {
  // Counting starts from the default line and column of DescriptionError, which have to be 1 and
  // 1. For a text that begins with '@' the loop below does nothing and these defaults are the
  // answer.
  DescriptionError at;
  // The text must contain an '@', which the caller asserts first. Without one find gives npos and
  // the loop would run past the end of the text.
  const std::size_t mark = text.find('@');
  // Walks over the characters before the mark and not the mark itself. In `{"name": @3` nine
  // characters come before it, so the column goes from 1 to 10, where the 3 stands once the mark
  // is out.
  for (std::size_t i = 0; i < mark; ++i) {
    if (text[i] == '\n') {
      // The newline belongs to the line it ends, so the character after it is column 1 of the next
      // line. The raw strings that run over several source lines contain real newlines and
      // indentation, and both count: reindenting such a case moves its column, but here and in the
      // reader alike.
      ++at.line;
      at.column = 1;
    } else {
      // One column for each char, which is enough while the text before a mark is plain ASCII, as
      // in this table.
      ++at.column;
    }
  }
  // Taking the mark out moves the character after it into its place, so the position just counted
  // now names that character in the text the reader sees.
  text.erase(mark, 1);
  return at;
}

}  // namespace

// Runs the table through the reader and compares message, line and column with what the mark says.
// One more case, too many kinds, is built in a loop afterwards because its text would be too long
// for the table.
TEST(ReadDefinition, EveryCheckNamesItsPlace) {
  for (const Bad& c : bad) {
    // A copy, because Marked edits the text in place. The failure messages below then show the
    // text without its mark, just as the reader got it.
    std::string text = c.text;
    // Guards Marked, which relies on finding a mark. Being an ASSERT it ends the whole test, so
    // cases after a badly written one are not run.
    ASSERT_NE(text.find('@'), std::string::npos) << c.text;
    // Has to come before the reading: it also removes the '@', which would otherwise be a syntax
    // error in nearly any case.
    const DescriptionError want = Marked(text);
    const auto read = ReadDefinition(text);
    // An ASSERT and not an EXPECT, because std::get on the next line throws when the variant holds
    // a Definition. The checks after it are EXPECTs, so one wrong message or column does not hide
    // the cases that follow.
    ASSERT_TRUE(std::holds_alternative<DescriptionError>(read)) << "accepted: " << text;
    const DescriptionError& got = std::get<DescriptionError>(read);
    // rfind with position 0 can match at the start alone, so this is a test for a prefix: 0 when
    // the message begins with the expected text, npos otherwise.
    EXPECT_EQ(got.what.rfind(c.message, 0), 0u) << text << "\n  says: " << got.what;
    EXPECT_EQ(got.line, want.line) << text << "\n  says: " << got.what;
    EXPECT_EQ(got.column, want.column) << text << "\n  says: " << got.what;
    // Looks at the whole message, also the part beyond the prefix, so that an error fits on one
    // line even when the description itself has several.
    EXPECT_EQ(got.what.find('\n'), std::string::npos) << got.what;
  }
  // 64 kinds at most.
  std::string many = R"({"boat": {"capacity": 1}, "persons": [)";
  // P0 to P64 make 65 kinds, one over the limit. The labels differ and have two or three
  // characters, so neither the duplicate check nor the length check can answer first.
  for (int i = 0; i < 65; ++i)
    many += (i == 0 ? "" : ", ") + std::string(R"({"label": "P)") + std::to_string(i) + R"("})";
  // The closing "]}" goes into the text that is read and not into `many`. It stands at the end, so
  // positions found in `many` hold for both.
  const auto read = ReadDefinition(many + "]}");
  ASSERT_TRUE(std::holds_alternative<DescriptionError>(read));
  // Compared in full, unlike the table's messages, so the number in it is pinned too.
  EXPECT_EQ(std::get<DescriptionError>(read).what, "too many kinds of persons (at most 64)");
  // The error is placed at the array of persons. The boat's object follows a space, so the first
  // "[{" is where that array opens: index 37, which is column 38 counted from 1. The text has no
  // newline, so index and column differ by just that 1.
  EXPECT_EQ(std::get<DescriptionError>(read).column, static_cast<int>(many.find("[{")) + 1);
}

// Just inside each check: what the reader must accept, and what it makes of it.
TEST(ReadDefinition, AcceptsWhatIsJustInsideEachCheck) {
  // These texts carry no mark and go to the reader as they are. `why` names the edge a case stands
  // on and is printed if the reader refuses it.
  struct Good {
    const char* text;
    const char* why;
  };
  // Many of these are neighbours of a refused case above: a label of 12 characters against 13, or
  // two M forbidden where three were too many. A weight limit of 2 passes because the person of 2
  // can cross, though the one of 3 cannot. Patterns of 64 and 63 crossings repeat together after
  // 4032, over the 720 allowed, but here one belongs to someone who does not row.
  const Good good[] = {
      {R"({"persons": [{"label": "ABCDEFGHIJKL", "count": 1000}], "boat": {"capacity": 1000}})",
       "the largest count, capacity and label"},
      {R"({"persons": [{"label": "F", "weight": 0, "time": 1}], "boat": {"capacity": 1,
          "max_weight": 1}, "time_limit": 1})",
       "the smallest weight, time, weight limit and time limit"},
      {R"({"persons": [{"label": "M", "count": 2}], "boat": {"capacity": 2,
          "forbidden": [["M", "M"]]}})",
       "a forbidden load of every person of a kind"},
      {R"({"persons": [{"label": "F"}, {"label": "W"}], "boat": {"capacity": 2,
          "forbidden": ["F"]}})",
       "a forbidden load of one person by its label alone"},
      {R"({"persons": [{"label": "F", "weight": 2}, {"label": "W", "weight": 3}], "boat": {
          "max_weight": 2, "max_weight_change": 0}})",
       "no capacity where the weight limit bounds it"},
      {R"({"persons": [{"label": "F", "rows_on": {"every": 64, "crossings": [64]}}],
          "boat": {"allowed": [{"size": 1, "alike": true}]}})",
       "the longest pattern, and no capacity where the allowed loads bound it"},
      {R"({"persons": [{"label": "F"}, {"label": "W"}, {"label": "G"}], "boat": {"capacity": 2},
          "rules": [{"not_left_together": ["F", "W", "G"]}, {"exactly": 0, "of": "F",
          "where": "boat"}, {"at_most": 3, "of": ["F", "W", "G"]}], "goal": {"near": "F"}})",
       "a group rule of three, counts at the ends of their range, a goal by who stays"},
      {R"({"persons": [{"label": "F"}, {"label": "W"}], "boat": {"capacity": 2},
          "rules": [{"apart": ["F", "W"], "where": "boat"}]})",
       "a rule in the boat alone that everyone together would break"},
      {R"({"persons": [{"label": "M", "count": 2}], "boat": {"capacity": 1},
          "rules": [{"apart": ["M"], "where": "boat"}]})",
       "apart with one kind of several persons"},
      {R"({"persons": [{"label": "F"}, {"label": "W"}], "boat": {"capacity": 2},
          "rules": [{"apart": ["W"], "unless": ["F"]}]})",
       "apart with one person and a protector"},
      {R"({"persons": [{"label": "F", "rows": false}], "boat": {"capacity": 1,
          "needs_rower": false}})",
       "nobody rows, and nobody needs to"},
      {R"({"persons": [{"label": "F", "rows_on": {"every": 64, "crossings": [1]}},
          {"label": "G", "rows": false, "rows_on": {"every": 63, "crossings": [1]}}],
          "boat": {"capacity": 2}})",
       "a pattern of someone who never rows left out of the rowers' period"},
      {R"({"persons": [{"label": "A"}, {"label": "a", "partner": "A"}], "boat": {"capacity": 2},
          "rules": [{"jealous": "a", "where": "banks"}], "goal": "a"})",
       "a partner, a goal of one"},
  };
  for (const Good& c : good) {
    const auto read = ReadDefinition(c.text);
    // Calling std::get for the error is fine here although success holds a Definition: GoogleTest
    // evaluates what is streamed after an EXPECT only when the check fails, and then the variant
    // holds the error.
    EXPECT_TRUE(std::holds_alternative<Definition>(read))
        << c.why << ": " << std::get<DescriptionError>(read).what;
  }
}

// What the reader makes of the values: the fields of the definition, the groups that roles and
// labels name, the goal, and which rules hold where.
TEST(ReadDefinition, ReadsEveryValueIntoTheDefinition) {
  // One description that sets many members at once, mostly to values that differ from one another,
  // so that a value read into the wrong field shows. The party is one A, two B and one k, and the
  // checks below count on the kinds keeping this order.
  const auto read = ReadDefinition(R"({
    "name": "test",
    "persons": [{"label": "A", "role": "adult", "weight": 7, "time": 3},
                {"label": "B", "role": "adult", "count": 2, "time": 5, "rows": false},
                {"label": "k", "name": "kid", "partner": "A", "time": 1}],
    "boat": {"capacity": 3, "max_weight": 20, "needs_rower": false, "alone": "k",
             "needs": [{"who": "B", "with": ["A", "k"]}], "forbidden": [["B", "k"], ["A"]]},
    "rules": [{"jealous": "k", "where": "boat"}, {"not_outnumbered": "B", "by": ["A", "k"],
               "where": "banks"}, {"apart": "adult", "unless": "k"}],
    "boat_bank_counts": false, "time_limit": 30, "goal": ["adult"]})");
  ASSERT_TRUE(std::holds_alternative<Definition>(read)) << std::get<DescriptionError>(read).what;
  // A reference into `read`, as `p` is into the definition, so `read` has to stay alive and
  // unchanged to the end of the test.
  const Definition& d = std::get<Definition>(read);
  const solver::Persons& p = d.persons;
  // Kinds, not persons: the two B are one kind with a count of 2, so four persons give three
  // kinds.
  ASSERT_EQ(p.KindCount(), 3u);
  EXPECT_EQ(d.name, "test");
  EXPECT_EQ(p.Kinds()[0].weight, 7);
  EXPECT_EQ(p.Kinds()[1].count, 2);
  EXPECT_FALSE(p.Kinds()[1].rows);
  EXPECT_EQ(p.Kinds()[2].name, "kid");
  EXPECT_EQ(p.Kinds()[0].name, "A");  // the label when no name is given
  EXPECT_EQ(d.boat.capacity, 3);
  EXPECT_FALSE(d.boat.needsRower);
  // The boat's rules in the reader's order (no rowers' rule: nobody needs to row), each read
  // through what it allows.
  ASSERT_EQ(d.boatRules.size(), 4u);
  // The order is the reader's own: the text gives alone, needs and forbidden, while here forbidden
  // comes before both. dynamic_cast gives null when another type of rule stands at that place,
  // which the ASSERT below catches before a pointer is used. The definition goes on owning the
  // rules.
  const auto* weight = dynamic_cast<const solver::MaxWeight*>(d.boatRules[0].get());
  const auto* forbidden = dynamic_cast<const solver::ForbiddenLoads*>(d.boatRules[1].get());
  const auto* alone = dynamic_cast<const solver::CrossesAlone*>(d.boatRules[2].get());
  const auto* needs = dynamic_cast<const solver::NeedsCompany*>(d.boatRules[3].get());
  ASSERT_TRUE(weight && forbidden && alone && needs);
  // Asks a rule about a load alone: the rest of the step keeps its defaults. That suits the three
  // rules it is used for, whose answers here depend on who is aboard.
  const auto allows = [&p](const solver::LoadRule* rule, solver::Group load) {
    solver::Step step;
    step.load = load;
    return rule->Allows(p, step);
  };
  // Unit(i) is one person of kind i, and groups add up like numbers: 2 * B + k is two B and one k.
  // The indexes follow the order of "persons" in the text.
  const solver::Group A = p.Unit(0), B = p.Unit(1), k = p.Unit(2);
  // The weight limit is 20: a person of 20 may cross, one of 21 may not.
  {
    // The party read above cannot reach the limit, as A's 7 is the only weight it gives. So two
    // persons made for this are weighed by the same rule, which takes the weights from the Persons
    // it is handed and not from those it was read with.
    solver::Kind heavy, light;
    heavy.label = "x";
    heavy.weight = 20;
    light.label = "y";
    light.weight = 1;
    const solver::Persons scale({heavy, light});
    solver::Step step;
    step.load = scale.Unit(0);
    EXPECT_TRUE(weight->Allows(scale, step));
    // 20 + 1 = 21, one over the limit, while the 20 just before is exactly on it. Together they
    // pin the limit as inclusive.
    step.load = scale.Unit(0) + scale.Unit(1);
    EXPECT_FALSE(weight->Allows(scale, step));
  }
  // k crosses only alone; nobody else has to.
  EXPECT_TRUE(allows(alone, k));
  // A has no such restriction, yet the load is refused because k is in it and is not alone.
  EXPECT_FALSE(allows(alone, A + k));
  EXPECT_FALSE(allows(alone, B + k));
  // Three persons and no k: the rule says nothing about how many others cross together.
  EXPECT_TRUE(allows(alone, A + 2 * B));
  // Every B (not only one of them) needs A or k aboard.
  EXPECT_FALSE(allows(needs, B));
  // A second B is no company for the first; it has to be one of those named in "with".
  EXPECT_FALSE(allows(needs, 2 * B));
  EXPECT_TRUE(allows(needs, A + B));
  // One k is enough for both B, so company is not counted per person.
  EXPECT_TRUE(allows(needs, 2 * B + k));
  // Without a B aboard the rule has nothing to ask.
  EXPECT_TRUE(allows(needs, A));
  // Exactly the loads listed: one B with k (a load, not the kind), and A alone.
  EXPECT_FALSE(allows(forbidden, B + k));
  EXPECT_FALSE(allows(forbidden, A));
  // Contains B + k but is not equal to it, so it passes. A test for "contains" in place of
  // "equals" would fail here and on A + k, which contains the forbidden A.
  EXPECT_TRUE(allows(forbidden, 2 * B + k));
  EXPECT_TRUE(allows(forbidden, A + k));
  EXPECT_TRUE(allows(forbidden, B));
  EXPECT_FALSE(d.boatBankCounts);
  EXPECT_EQ(d.timeLimit, 30);
  // The goal was written as the role "adult", which A and B share. It takes in the whole count of
  // each kind, A + 2 * B, and leaves out k.
  EXPECT_EQ(d.goal, p.Unit(0) + 2 * p.Unit(1));  // a role names every kind that has it
  ASSERT_EQ(d.rules.size(), 3u);
  // The rules keep the order of the text. This one has "where": "boat", the next has "banks", and
  // the third gives no "where" and so holds in both.
  EXPECT_FALSE(d.rules[0]->onBanks);
  EXPECT_TRUE(d.rules[0]->inBoat);
  EXPECT_TRUE(d.rules[1]->onBanks);
  EXPECT_FALSE(d.rules[1]->inBoat);
  EXPECT_TRUE(d.rules[2]->onBanks && d.rules[2]->inBoat);
  // The rules as read: the B may not be outnumbered by A and k together; the adults may not be
  // together without k.
  EXPECT_FALSE(d.rules[1]->Allows(p, A + B + k));
  // Two B against A and k is 2 to 2, and an equal number is not outnumbered. With a single B, just
  // before, it is 1 to 2 and refused.
  EXPECT_TRUE(d.rules[1]->Allows(p, A + 2 * B + k));
  // No B at all passes although 0 is less than 2: where none of them is present, there is nobody
  // to outnumber.
  EXPECT_TRUE(d.rules[1]->Allows(p, A + k));
  EXPECT_FALSE(d.rules[2]->Allows(p, A + B));
  // The same A and B that were refused without k; the protector's presence lifts the rule.
  EXPECT_TRUE(d.rules[2]->Allows(p, A + B + k));
  // Both B are adults and have no k with them, yet they may be together: the role names two kinds,
  // and it is A meeting B that breaks the rule, not two persons of the same kind.
  EXPECT_TRUE(d.rules[2]->Allows(p, 2 * B));
}
