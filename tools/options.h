// crossings' options as one table: getopt_long reads the command line from it, and the help, the
// README's options summary and the bash completion are written from it.
#pragma once

#include <span>
#include <string>
#include <string_view>

enum class Option {
  solution,  // the operand N, not an option: listed for the help only
  help,
  version,
  count,
  stats,
  shortest,
  table,
  dot,
  check,
  statement,
  couples,
  missionaries,
  puzzle,
  boat,
  maxCrossings,
  noRepeat,
  format,
  bigAsString,
  noSolution,
};

// Where the help lists an option.
enum class Section { puzzle, task, output, other };

struct OptionRow {
  Option option;
  std::string_view name;   // the long name without "--"; empty for the operand
  char letter;             // the short option ('h' for -h), 0 for none
  std::string_view value;  // the name of its value in the help ("N", "FILE"); empty: none
  std::string_view words;  // the values the completion offers, blank-separated
  bool file;               // the value is a file name (the completion offers files)
  Section section;
  // One paragraph; the help wraps it. {couples}, {missionaries}, {boats} and {maxCrossings}
  // stand for the supported sizes.
  std::string_view help;
};

// Every option, in the order the help lists them.
std::span<const OptionRow> Options();

// The option a getopt_long code stands for (Options()[code - firstCode]).
constexpr int firstCode = 256;

// --help: usage lines, the options by section aligned in two columns, wrapped to 80 columns.
std::string HelpText();

// The options summary of the README: one Markdown table a section, the options' names and
// values as code.
std::string OptionsMarkdown();

// The bash completion: the template with @OPTIONS@ (every long option), @VALUES@ (an
// associative array's members: option to the words it takes) and @FILE_OPTIONS@ (the options
// that take a file name) filled in.
std::string CompletionScript(std::string_view scriptTemplate);
