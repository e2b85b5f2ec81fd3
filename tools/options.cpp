// The options table of crossings and what is written from it: the help, the README's options
// summary and the bash completion.
#include "tools/options.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "solver/family.h"

namespace {

// Help texts are plain text; the summary makes code of what they quote and the options they
// name. Keep each text one paragraph: the help wraps it.
constexpr OptionRow optionTable[] = {
    {Option::couples, "couples", 0, "N", "", false, Section::puzzle,
     "N jealous couples: husbands A, B, C ..., their wives a, b, c ... ({couples}); no wife may "
     "be with another man unless her husband is there, on either bank or in the boat"},
    {Option::missionaries, "missionaries", 0, "N", "", false, Section::puzzle,
     "N missionaries (M) and N cannibals (C) ({missionaries}); where any missionaries are, the "
     "cannibals may not outnumber them"},
    {Option::puzzle, "puzzle", 0, "FILE", "", true, Section::puzzle,
     "the puzzle described in FILE (- for standard input): persons, boat, rules, crossing "
     "times; see crossings-puzzle(5)"},
    {Option::boat, "boat", 0, "K", "", false, Section::puzzle,
     "the boat holds 1 to K persons (default 2; K from {boats})"},
    {Option::maxCrossings, "max-crossings", 0, "L", "", false, Section::puzzle,
     "list the solutions of at most L crossings (default 20; {maxCrossings})"},
    {Option::noRepeat, "no-repeat", 0, "RULE", "arrangement state", false, Section::puzzle,
     "what a solution may not visit twice: 'arrangement' (the default, the window's rule: no "
     "arrangement of the banks twice, whatever side the boat is on) or 'state' (the usual rule: "
     "an arrangement may come back with the boat on the other side)"},

    {Option::solution, "", 0, "N", "", false, Section::task,
     "list solution number N alone (from 1 to the number --count prints)"},
    {Option::count, "count", 0, "", "", false, Section::task, "print the number of solutions"},
    {Option::stats, "stats", 0, "", "", false, Section::task,
     "print the number of solutions by number of crossings and by first crossing"},
    {Option::shortest, "shortest", 0, "", "", false, Section::task,
     "print the minimum number of crossings, how many shortest crossing sequences there are, how "
     "many of them never repeat (by the rule), and the first of them"},
    {Option::table, "table", 0, "", "", false, Section::task,
     "print the minimum crossings for a grid of puzzles: --couples or --missionaries and --boat "
     "take ranges such as 1-8; - for none"},
    {Option::dot, "dot", 0, "", "", false, Section::task,
     "print the state graph in Graphviz DOT (render it with: dot -Tsvg), in bold the first "
     "shortest solution, or for a timed puzzle the first fastest schedule, each crossing with "
     "its minutes; with N, solution N as listed; with --check FILE, that answer, as far as it "
     "keeps to the rules"},
    {Option::check, "check", 0, "FILE", "", true, Section::task,
     "check proposed solutions (FILE..., - for standard input), one verdict a file, headed by "
     "its name when there are several: valid (every rule of the puzzle kept and the goal "
     "reached; a repeat is only a remark unless --no-repeat is given), shortest, fastest, and "
     "for the program's puzzle its number in the window's order; or the first crossing that "
     "breaks a rule and why. One crossing a line: 'Aa -->', '<-- A' (-> <- and arrows too), "
     "persons by label or by name ('wife a, husband A -->'), rows copied from a listing (their "
     "banks compared), # comments; UTF-8, or UTF-16 with a byte-order mark"},
    {Option::statement, "statement", 0, "", "", false, Section::task,
     "print the puzzle alone, without its answer, as a handout: its name, source and story, "
     "the persons and their labels, the boat, the rules in words and the goal"},

    {Option::format, "format", 0, "FORMAT", "text json", false, Section::output,
     "text (the default) or json: JSON Lines for listings, tables and --check (one object a "
     "file), one object for the other modes; counts are exact integers, which may exceed 2^53 "
     "(where JavaScript and jq round "
     "them)"},
    {Option::bigAsString, "large-as-string", 0, "", "", false, Section::output,
     "with --format json: write each count above 2^53 as a string of digits"},
    {Option::noSolution, "no-solution", 0, "", "", false, Section::output,
     "with --dot: draw the graph alone, giving no solution away"},

    {Option::help, "help", 'h', "", "", false, Section::other, "print this help and exit"},
    {Option::version, "version", 0, "", "", false, Section::other, "print the version and exit"},
};

// Pairs a section with its heading. The help and the Markdown summary both loop over this table
// first and over the option rows second, so the order here sets the order of the sections, and an
// option whose section has no entry here would appear in neither.
struct SectionTitle {
  Section section;
  std::string_view title;
};
constexpr SectionTitle sectionTitles[] = {
    {Section::puzzle, "Puzzle"},
    {Section::task, "What to do (one of these; without any, list every solution)"},
    {Section::output, "Output"},
    {Section::other, "Information"},
};

// At most 79 characters a line, as the rest of the help.
constexpr std::string_view usageLines =
    "Usage: crossings [PUZZLE] [N | --count | --stats | --shortest] [OPTION]...\n"
    "  or:  crossings [PUZZLE] --check FILE... [--no-repeat RULE] [--format json]\n"
    "  or:  crossings [PUZZLE] --dot [N | --check FILE | --no-solution]\n"
    "  or:  crossings [PUZZLE] --statement\n"
    "  or:  crossings --table --couples|--missionaries RANGE [--boat RANGE]\n";

// Unlike the usage lines, which go out as they stand with their own line breaks, this is one
// running paragraph that HelpText passes through Wrap.
constexpr std::string_view introduction =
    "List the solutions of the river-crossing puzzles of jealous couples, of missionaries and "
    "cannibals, or any one described in a file, in a fixed order, count them, find the "
    "shortest (or fastest) ones, tabulate minimum crossings, draw the state graph and check a "
    "proposed solution. Without a puzzle option: the program's own puzzle, three jealous "
    "husbands and their wives with a boat of two.";

// Each element is wrapped as a paragraph of its own, with a blank line ahead of it. The arrows in
// the text rely on Words to stay beside their neighbours: "(-->" is kept with "direction", and
// "<--" with "back)".
constexpr std::string_view closing[] = {
    "Listings show the solutions that never repeat (by the rule above), found depth first with "
    "the largest loads tried first. Each row shows the crossing number, the persons on the near "
    "bank, the boat load with its direction (--> over, <-- back) and the persons on the far "
    "bank; the last row shows both banks at the end. Counts are exact, however large. A long "
    "run shows its progress on standard error when that is a terminal.",
    "Options may be abbreviated as long as the abbreviation is unambiguous; '--' ends the "
    "options. Bad usage is told in one line with a pointer to this help; a problem in a "
    "description or an answer file as FILE:LINE: what is wrong.",
    "Exit status: 0 on success (also when a puzzle has no solution, and for a valid solution "
    "with --check), 1 when the output cannot be written or --check finds a broken rule, 2 on "
    "bad usage or unreadable input (with --check: any answer file that cannot be read or holds "
    "a line that is no crossing), 130 when interrupted. When the reader of the output goes "
    "away (crossings | head), crossings ends quietly, killed by SIGPIPE as other tools are "
    "(status 141 in the shell).",
};

// The help's two columns: options from column 2, their texts from column 25, lines of at most
// 79 characters (an 80-column terminal does not wrap them).
constexpr std::size_t textColumn = 25;
// The limit is inclusive: Wrap lets a line reach column 79 and breaks only when the next word
// would end at 80 or beyond.
constexpr std::size_t lineWidth = 79;

// Both ends are part of the range, so low 1 and high 8 give "1 to 8".
std::string FromTo(solver::Range range) {
  return std::to_string(range.low) + " to " + std::to_string(range.high);
}

// The text with the supported sizes put in.
std::string WithSizes(std::string_view text) {
  using solver::Family;
  // The limits are asked of the solver rather than written into the help texts, so the help and
  // the README summary follow when the supported sizes change.
  const solver::Limits couples = solver::SupportedLimits(Family::Couples);
  const solver::Limits missionaries = solver::SupportedLimits(Family::Missionaries);
  // A field is matched with its braces, exactly as spelt here. A new placeholder in the options
  // table needs an entry in this list, or its braces are printed as they stand.
  const std::pair<std::string_view, std::string> fields[] = {
      {"{couples}", FromTo(couples.n)},
      {"{missionaries}", FromTo(missionaries.n)},
      {"{boats}",
       FromTo(couples.boat) + " with couples, " + FromTo(missionaries.boat) + " with missionaries"},
      {"{maxCrossings}", FromTo(solver::maxCrossingsRange)},
  };
  std::string filled(text);
  for (const auto& [field, value] : fields) {
    // Only the first place of each field is filled, so a help text can use a given field once. A
    // text without the field stays as it is.
    if (const std::size_t at = filled.find(field); at != std::string::npos)
      filled.replace(at, field.size(), value);
  }
  return filled;
}

// The words of text, an arrow kept with the word it points from or to ("Aa -->", "<-- A").
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  // Set by a "<--" to tell the next round that its word belongs on the same line as the arrow.
  bool joinNext = false;
  while (!text.empty()) {
    // With no blank left, find gives npos, and the minimum makes the rest of the text the last
    // word.
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, end);
    // Drops the word and the blank after it. The last word has no blank after it, and removing
    // more than the view holds is undefined, hence the minimum.
    text.remove_prefix(std::min(end + 1, text.size()));
    // Two blanks in a row leave an empty word between them; skipping it makes any run of blanks
    // count as one.
    if (word.empty()) continue;
    // An opening bracket or quote is set aside so that an arrow behind it is still recognised, as
    // in "'<-- A'" or "(-->". The word itself is stored with these characters.
    const std::string_view bare = word.substr(std::min(word.find_first_not_of("('"), word.size()));
    // A right arrow joins the word before it, and the word after a left arrow joins that arrow.
    // For "'Aa -->', '<-- A'" the result is two entries, "'Aa -->'," and "'<-- A'", so Wrap can't
    // break a line inside either. The prefix test lets the arrow carry a closing quote or comma.
    if ((joinNext || bare.starts_with("-->")) && !words.empty())
      words.back().append(" ").append(word);
    else
      words.emplace_back(word);
    joinNext = bare == "<--";
  }
  return words;
}

// The words of text in lines of at most lineWidth characters, each line after the first
// indented by indent; the first line starts after first (already written, of that width).
std::string Wrap(std::string_view text, std::size_t first, std::size_t indent) {
  // Only the text from column first onwards is returned; the caller has written what stands before
  // it. The result ends in a newline, even for an empty text.
  std::string wrapped;
  // Counts bytes, which equals the width on screen only while the help texts are plain ASCII.
  std::size_t column = first;
  bool lineStart = true;
  for (const std::string& word : Words(text)) {
    // The 1 is the blank ahead of the word. At column 74 a word of 4 characters ends at 79 and
    // stays, while one of 5 would end at 80 and moves to the next line. At the start of a line no
    // break is made, so a word too long for any line is written whole instead of leaving an empty
    // line before it.
    if (!lineStart && column + 1 + word.size() > lineWidth) {
      wrapped.append(1, '\n').append(indent, ' ');
      column = indent;
      lineStart = true;
    }
    if (!lineStart) {
      wrapped += ' ';
      ++column;
    }
    wrapped += word;
    column += word.size();
    lineStart = false;
  }
  return wrapped + "\n";
}

// How the help's left column shows an option: "  -h, --help", "      --boat K", "  N".
std::string HelpName(const OptionRow& o) {
  // The operand has no long name, so the name of its value stands in the column alone.
  if (o.name.empty()) return "  " + std::string(o.value);
  // "  -h, " and the blanks used when there is no letter are both six characters wide, which puts
  // the "--" of all long options in the same column.
  std::string shown = o.letter != 0 ? std::string("  -") + o.letter + ", " : std::string(6, ' ');
  shown += "--" + std::string(o.name);
  if (!o.value.empty()) shown.append(" ").append(o.value);
  return shown;
}

// Markdown code for what the help quotes ('arrangement') and the options it names (--boat),
// and the table's cell separator escaped.
std::string MarkdownText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Quotes and dashes open a piece of code only at the start of a word, so the apostrophe in
    // "window's" and the hyphen in "depth-first" are left as text.
    const bool wordStart = i == 0 || text[i - 1] == ' ' || text[i - 1] == '(';
    if (c == '\'' && wordStart) {
      const std::size_t close = text.find('\'', i + 1);
      // An opening quote with no partner falls through and is copied as an ordinary character.
      if (close != std::string_view::npos) {
        out.append("`").append(text.substr(i + 1, close - i - 1)).append("`");
        // Leaves i on the closing quote; the loop's own increment then steps past it.
        i = close;
        continue;
      }
    }
    // A lower-case letter must follow the two dashes, which keeps the arrow "-->" and a bare "--"
    // out. The length is tested before text[i + 2] is read.
    if (c == '-' && wordStart && text.substr(i).starts_with("--") && i + 2 < text.size() &&
        text[i + 2] >= 'a' && text[i + 2] <= 'z') {
      // The end of the option, one past its last character. An equals sign is taken in as well, so
      // "--no-repeat=state" becomes one piece of code here, without the lookup below.
      std::size_t end = i + 2;
      while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) ||
                                   text[end] == '-' || text[end] == '='))
        ++end;
      // With one of the words it takes ("--format json") or its value's name ("--check FILE"),
      // the two are one piece of code.
      const std::string_view name = text.substr(i + 2, end - i - 2);
      // The name is at least one letter long, so the operand's row with its empty name can't
      // match. Only the matching row may move end, and only when a blank follows the option.
      for (const OptionRow& o : optionTable) {
        if (o.name != name || end >= text.size() || text[end] != ' ') continue;
        const std::string_view rest = text.substr(end + 1);
        // The candidate word ends at a blank or at punctuation. In "--format json: write" it is
        // "json", which is among the words "text json", so end moves on by 1 + 4 and the code
        // reads "--format json".
        const std::string_view next = rest.substr(0, rest.find_first_of(" ,;:)"));
        for (std::string_view words = o.words; !next.empty() && !words.empty();) {
          const std::string_view word = words.substr(0, words.find(' '));
          words.remove_prefix(std::min(word.size() + 1, words.size()));
          if (word == next) end += 1 + next.size();
        }
        // The value's name is compared exactly: "--check FILE" is taken whole, while in "--boat
        // take ranges" the word "take" is not "K", and only "--boat" becomes code.
        if (!next.empty() && next == o.value) end += 1 + next.size();
      }
      out.append("`").append(text.substr(i, end - i)).append("`");
      // One short of the end, because the loop's increment adds the last step.
      i = end - 1;
      continue;
    }
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

// The search resumes behind the inserted value, so a value that contains the field is not expanded
// again and the loop ends. The field must not be empty: an empty one is found at every position,
// and the loop would not stop.
void ReplaceAll(std::string& text, std::string_view field, const std::string& value) {
  for (std::size_t at = 0; (at = text.find(field, at)) != std::string::npos; at += value.size())
    text.replace(at, field.size(), value);
}

}  // namespace

// The span views a constant of static storage, so it stays valid for the whole run and callers
// need not copy the rows.
std::span<const OptionRow> Options() { return optionTable; }

std::string HelpText() {
  std::string text(usageLines);
  text += Wrap(introduction, 0, 0);
  // The whole options table is scanned once for each section, so a row is listed under its own
  // title wherever it stands in the table; among the rows of one section the table's order holds.
  for (const SectionTitle& s : sectionTitles) {
    text.append("\n").append(s.title).append(":\n");
    for (const OptionRow& o : optionTable) {
      if (o.section != s.section) continue;
      std::string line = HelpName(o);
      // At least two blanks must separate the columns, so a name may take 23 characters.
      // "--max-crossings L" with its six leading blanks is exactly 23 and keeps its text beside
      // it; one character more would put the text on the next line.
      if (line.size() + 2 > textColumn) {  // too wide: its text starts on the next line
        text += line + "\n";
        line.clear();
      }
      // Fills the name up to the text column, or makes a line of 25 blanks when the name has just
      // been written on its own. Wrap is then told that this much of the line is used.
      line.resize(textColumn, ' ');
      text += line + Wrap(WithSizes(o.help), textColumn, textColumn);
    }
  }
  for (const std::string_view paragraph : closing) text.append("\n").append(Wrap(paragraph, 0, 0));
  return text;
}

// Takes the same sections, rows and filled-in sizes as HelpText, but leaves the lines unwrapped,
// since a Markdown table row has to stay on one line.
std::string OptionsMarkdown() {
  std::string text;
  for (const SectionTitle& s : sectionTitles) {
    if (!text.empty()) text += "\n";
    text += "**" + std::string(s.title) + "**\n\n| Option | What |\n|---|---|\n";
    for (const OptionRow& o : optionTable) {
      if (o.section != s.section) continue;
      std::string name = o.name.empty() ? std::string(o.value) : "--" + std::string(o.name);
      if (!o.name.empty() && !o.value.empty()) name.append(" ").append(o.value);
      // The name is put between backquotes below, so the ones in the middle close the first piece
      // of code and open a second: the letter and the long name come out as two.
      if (o.letter != 0) name = std::string("-") + o.letter + "`, `" + name;
      text += "| `" + name + "` | " + MarkdownText(WithSizes(o.help)) + " |\n";
    }
  }
  return text;
}

// Builds three lists in one pass over the table and then puts them into the template. Short
// letters are not offered, and the operand is skipped because it has no name to complete.
std::string CompletionScript(std::string_view scriptTemplate) {
  std::string options, values, files;
  for (const OptionRow& o : optionTable) {
    if (o.name.empty()) continue;
    const std::string name = "--" + std::string(o.name);
    options += (options.empty() ? "" : " ") + name;
    // Each member has the form [--format]='text json', parted by blanks. The words stand in single
    // quotes in the script, so a word in the table must not contain one.
    if (!o.words.empty())
      values += (values.empty() ? "[" : " [") + name + "]='" + std::string(o.words) + "'";
    if (o.file) files += (files.empty() ? "" : " ") + name;
  }
  std::string script(scriptTemplate);
  // A marker may occur more than once in the template, and each occurrence is filled. The
  // replacements run one after another over the same text, so an option name or word must not
  // itself spell a later marker.
  ReplaceAll(script, "@OPTIONS@", options);
  ReplaceAll(script, "@VALUES@", values);
  ReplaceAll(script, "@FILE_OPTIONS@", files);
  return script;
}
