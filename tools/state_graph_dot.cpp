// The state graph written as DOT text.
#include "tools/state_graph_dot.h"

#include <cstdio>
#include <string>

#include "solver/state_graph.h"
#include "tools/process.h"
#include "tools/puzzle_text.h"

namespace {

// DOT's escapes inside a quoted label: the quote and the backslash.
std::string DotText(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// The boat drawn beside the bank it is at: "AaBb \_/ | Cc".
std::string StateLabel(const solver::StateSpace& puzzle, solver::Group far, bool boatFar) {
  const std::string nearText = DotText(puzzle.Text(puzzle.Everyone() - far)),
                    farText = DotText(puzzle.Text(far));
  return boatFar ? nearText + " | \\\\_/ " + farText : nearText + " \\\\_/ | " + farText;
}

}  // namespace

void PrintDot(const solver::StateSpace& puzzle) {
  const solver::StateGraph graph = solver::BuildStateGraph(puzzle);
  const std::string name = PuzzleText(puzzle);
  // The comment line takes the name as it is, but never a line break.
  std::string comment = name;
  for (char& c : comment) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::printf(
      "// The state graph of %s, written by crossings --dot; render it with dot -Tsvg.\n"
      "graph crossings {\n"
      "    label=\"%s: the safe arrangements reachable from the start, the boat (\\\\_/) beside "
      "its "
      "bank;\\nthe first shortest solution in bold\";\n"
      "    labelloc=t;\n"
      "    fontname=\"Liberation Sans\";\n"
      "    rankdir=LR;\n"
      "    node [shape=box, fontname=\"Liberation Sans\"];\n"
      "    edge [fontname=\"Liberation Sans\"];\n",
      comment.c_str(), DotText(name).c_str());
  // One column a distance from the start.
  for (std::size_t i = 0; i < graph.nodes.size();) {
    const std::uint32_t distance = graph.nodes[i].fromStart;
    std::string column = "    { rank=same;";
    for (; i < graph.nodes.size() && graph.nodes[i].fromStart == distance; ++i) {
      const solver::StateGraph::Node& node = graph.nodes[i];
      std::printf("    s%zu [label=\"%s\"%s];\n", i,
                  StateLabel(puzzle, node.far, node.boatFar).c_str(),
                  node.onFirst ? ", style=bold" : "");
      column += " s" + std::to_string(i) + ";";
    }
    std::printf("%s }\n", column.c_str());
  }
  // Each edge from the state nearer the start, so that the columns run from start to goal.
  for (const solver::StateGraph::Edge& edge : graph.edges) {
    const bool forward = graph.nodes[edge.from].fromStart <= graph.nodes[edge.to].fromStart;
    std::printf("    s%u -- s%u [label=\"%s\"%s];\n", forward ? edge.from : edge.to,
                forward ? edge.to : edge.from,
                DotText(puzzle.Text(puzzle.Loads()[edge.load])).c_str(),
                edge.onFirst ? ", style=bold, penwidth=2.5" : "");
  }
  std::printf("}\n");
  CheckOutput();
}
