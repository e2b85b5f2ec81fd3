// crossings_docs: the build's writer of what crossings' options table documents outside the
// program, the README's options summary and the bash completion.
//   crossings_docs readme README.md             rewrite the block between the markers
//   crossings_docs check-readme README.md       exit 1, naming the first line that differs, when
//                                               the block is not what the table gives
//   crossings_docs completion TEMPLATE OUTPUT   the completion with the table's options filled in
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "tools/options.h"

namespace {

constexpr std::string_view beginMarker = "<!-- options:begin -->\n";
constexpr std::string_view endMarker = "<!-- options:end -->";

// Everything from the line after the begin marker to the end marker.
std::string Block() {
  return "<!-- Written from the options table in tools/options.cpp by `ninja -C build "
         "readme_options`; edit the table, not this. -->\n\n" +
         OptionsMarkdown() + "\n";
}

bool Read(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return static_cast<bool>(in);
}

bool Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "crossings_docs: %s\n", message.c_str());
  return 1;
}

// The first line number (from 1) at which a and b differ.
std::size_t FirstDifference(const std::string& a, const std::string& b) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i) {
    if (a[i] == '\n') ++line;
  }
  return line;
}

int Readme(const std::string& path, bool rewrite) {
  std::string text;
  if (!Read(path, text)) return Fail("cannot read " + path);
  const std::size_t begin = text.find(beginMarker);
  const std::size_t end = begin == std::string::npos ? begin : text.find(endMarker, begin);
  if (end == std::string::npos)
    return Fail(path + ": no block between '" + std::string(beginMarker.substr(0, 22)) + "' and '" +
                std::string(endMarker) + "'");
  const std::size_t from = begin + beginMarker.size();
  const std::string current = text.substr(from, end - from), wanted = Block();
  if (current == wanted) return 0;
  if (!rewrite) {
    const std::size_t lineOfBlock =
        static_cast<std::size_t>(
            std::count(text.begin(), text.begin() + static_cast<long>(from), '\n')) +
        1;
    return Fail(path + ":" + std::to_string(lineOfBlock + FirstDifference(current, wanted) - 1) +
                ": the options summary differs from the options table; write it again with "
                "`ninja -C build readme_options`");
  }
  text.replace(from, end - from, wanted);
  return Write(path, text) ? 0 : Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if ((mode == "readme" || mode == "check-readme") && argc == 3)
    return Readme(argv[2], mode == "readme");
  if (mode == "completion" && argc == 4) {
    std::string scriptTemplate;
    if (!Read(argv[2], scriptTemplate)) return Fail(std::string("cannot read ") + argv[2]);
    return Write(argv[3], CompletionScript(scriptTemplate))
               ? 0
               : Fail(std::string("cannot write ") + argv[3]);
  }
  return Fail("usage: crossings_docs readme|check-readme README.md, or completion TEMPLATE OUTPUT");
}
