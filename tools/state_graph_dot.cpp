// The state graph written as DOT text, with the path asked for in bold.
#include "tools/state_graph_dot.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "solver/state_graph.h"
#include "tools/check.h"
#include "tools/listing.h"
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

// The answer --check reads as loads, up to its first crossing that goes the wrong way or with a
// load the boat cannot take (the graph has no edge for those).
std::vector<std::uint32_t> AnswerPath(const Request& request, const solver::StateSpace& puzzle,
                                      std::size_t& read) {
  const std::vector<AnswerCrossing> answer = ReadAnswer(request, puzzle);
  read = answer.size();
  std::vector<std::uint32_t> path;
  for (const AnswerCrossing& c : answer) {
    // Over on odd crossings, unless the boat starts on the far bank.
    if (c.over != ((path.size() % 2 == 0) != puzzle.Described().boat.startsFar)) break;
    const auto loads = puzzle.Loads();
    const auto at = std::find(loads.begin(), loads.end(), c.load);
    if (at == loads.end()) break;
    path.push_back(static_cast<std::uint32_t>(at - loads.begin()));
  }
  return path;
}

}  // namespace

void PrintDot(const Request& request, const solver::StateSpace& puzzle) {
  solver::StateGraph graph = solver::BuildStateGraph(puzzle);
  // What is in bold, and the line the graph's label gives it.
  std::vector<std::uint32_t> path;
  std::string bold;
  std::size_t answered = 0;
  switch (request.drawn) {
    case Request::Drawn::best:
      path = solver::BestPath(puzzle);
      bold = puzzle.Timed() ? "the first fastest schedule in bold"
                            : "the first shortest solution in bold";
      break;
    case Request::Drawn::nothing: break;
    case Request::Drawn::solution: {
      path = ListedPath(request, puzzle);
      const std::string_view n = request.solution;
      bold = "solution " + std::string(n.substr(std::min(n.find_first_not_of('0'), n.size()))) +
             " in bold";
      break;
    }
    case Request::Drawn::answer:
      path = AnswerPath(request, puzzle, answered);
      bold = "the answer in bold";
      break;
  }
  const std::size_t marked = solver::MarkPath(graph, puzzle, path);
  if (puzzle.Timed() && marked > 0) {
    std::uint32_t minutes = 0;
    for (std::size_t k = 0; k < marked; ++k) minutes += puzzle.LoadTime(path[k]);
    bold += ", " + std::to_string(minutes) + " minutes";
  }
  if (request.drawn == Request::Drawn::answer && marked < answered) {
    bold = marked == 0 ? "the answer's first crossing breaks a rule (see --check)"
                       : bold + " up to crossing " + std::to_string(marked) + "; crossing " +
                             std::to_string(marked + 1) + " breaks a rule (see --check)";
  }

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
      "its bank%s%s\";\n"
      "    labelloc=t;\n"
      "    fontname=\"Liberation Sans\";\n"
      "    rankdir=LR;\n"
      "    node [shape=box, fontname=\"Liberation Sans\"];\n"
      "    edge [fontname=\"Liberation Sans\"];\n",
      comment.c_str(), DotText(name).c_str(), bold.empty() ? "" : ";\\n", DotText(bold).c_str());
  // One column a distance from the start.
  for (std::size_t i = 0; i < graph.nodes.size();) {
    const std::uint32_t distance = graph.nodes[i].fromStart;
    std::string column = "    { rank=same;";
    for (; i < graph.nodes.size() && graph.nodes[i].fromStart == distance; ++i) {
      const solver::StateGraph::Node& node = graph.nodes[i];
      std::printf("    s%zu [label=\"%s\"%s];\n", i,
                  StateLabel(puzzle, node.far, node.boatFar).c_str(),
                  node.onPath ? ", style=bold" : "");
      column += " s" + std::to_string(i) + ";";
    }
    std::printf("%s }\n", column.c_str());
  }
  // Each edge from the state nearer the start, so that the columns run from start to goal.
  for (const solver::StateGraph::Edge& edge : graph.edges) {
    const bool forward = graph.nodes[edge.from].fromStart <= graph.nodes[edge.to].fromStart;
    std::string label = puzzle.Text(puzzle.Loads()[edge.load]);
    if (puzzle.Timed()) label += " (" + std::to_string(puzzle.LoadTime(edge.load)) + " min)";
    std::printf("    s%u -- s%u [label=\"%s\"%s];\n", forward ? edge.from : edge.to,
                forward ? edge.to : edge.from, DotText(label).c_str(),
                edge.onPath ? ", style=bold, penwidth=2.5" : "");
  }
  std::printf("}\n");
  CheckOutput();
}
