// Writers of crossings' listings and statistics, as text and as JSON.
#include "tools/output.h"

#include <algorithm>
#include <cstdio>

namespace {

void Write(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void Pad(std::string& line, std::string_view text, std::size_t width, bool right) {
  const std::size_t blanks = text.size() < width ? width - text.size() : 0;
  if (right) line.append(blanks, ' ');
  line += text;
  if (!right) line.append(blanks, ' ');
}

// One row: number, near bank, crossing text and far bank two blanks apart; trailing blanks dropped.
void WriteRow(const Layout& layout, std::string_view number, std::string_view nearBank,
              std::string_view crossing, std::string_view farBank) {
  std::string row;
  // One allocation: long banks (a thousand missionaries) would otherwise regrow the row.
  row.reserve(std::max(number.size(), layout.number) + std::max(nearBank.size(), layout.nearBank) +
              std::max(crossing.size(), layout.crossing) + farBank.size() + 7);
  Pad(row, number, layout.number, true);
  row += "  ";
  Pad(row, nearBank, layout.nearBank, false);
  row += "  ";
  Pad(row, crossing, layout.crossing, false);
  row += "  ";
  row += farBank;
  row.erase(row.find_last_not_of(' ') + 1);
  row += '\n';
  Write(row);
}

std::size_t Digits(long long value) { return std::to_string(value).size(); }

}  // namespace

Layout Layout::For(std::size_t everyoneLength, int boat, int maxCrossings) {
  return {std::max<std::size_t>(2, Digits(maxCrossings)), everyoneLength,
          static_cast<std::size_t>(boat) + 5};
}

void WriteRows(const Layout& layout, const SolutionRows& rows) {
  for (std::size_t k = 0; k < rows.Crossings(); ++k) {
    const std::string crossing = rows.Over(k) ? rows.loads[k] + " -->" : " <-- " + rows.loads[k];
    WriteRow(layout, std::to_string(k + 1), rows.near[k], crossing, rows.far[k]);
  }
  WriteRow(layout, "", rows.near.back(), "", rows.far.back());
}

void WriteSolutionText(std::string_view number, const Layout& layout, const SolutionRows& rows) {
  Write("Solution " + std::string(number) + " (" +
        CrossingsText(static_cast<long long>(rows.Crossings())) +
        (rows.minutes ? ", " + std::to_string(*rows.minutes) + " minutes" : "") + ")\n");
  WriteRows(layout, rows);
}

std::string CrossingsText(long long n) {
  return std::to_string(n) + (n == 1 ? " crossing" : " crossings");
}

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
      json += escape;
      continue;
    }
    if (c == '"' || c == '\\') json += '\\';
    json += c;
  }
  return json + '"';
}

std::string SolutionJson(const SolutionRows& rows) {
  std::string json = rows.minutes
                         ? "{\"minutes\":" + std::to_string(*rows.minutes) + ",\"crossings\":["
                         : "{\"crossings\":[";
  for (std::size_t k = 0; k < rows.Crossings(); ++k) {
    json += k == 0 ? "{" : ",{";
    json += "\"near\":" + JsonString(rows.near[k]) + ",\"load\":" + JsonString(rows.loads[k]) +
            ",\"direction\":" + (rows.Over(k) ? "\"over\"" : "\"back\"") +
            ",\"far\":" + JsonString(rows.far[k]) + "}";
  }
  json += "],\"final\":{\"near\":" + JsonString(rows.near.back()) +
          ",\"far\":" + JsonString(rows.far.back()) + "}}";
  return json;
}

void WriteSolutionJsonLine(std::string_view number, const SolutionRows& rows) {
  Write("{\"number\":" + std::string(number) + "," + SolutionJson(rows).substr(1) + "\n");
}

void WriteStatsText(const Stats& stats, int maxCrossings, int boat, bool firstBack) {
  Write("Solutions: " + stats.solutions + "\n\nBy number of crossings:\n");
  const std::size_t lengthWidth = std::max<std::size_t>(2, Digits(maxCrossings));
  for (const auto& [crossings, count] : stats.byCrossings) {
    std::string line = "  ";
    Pad(line, std::to_string(crossings), lengthWidth, true);
    line += crossings == 1 ? " crossing   " : " crossings  ";
    Pad(line, count, 4, true);
    Write(line + "\n");
  }
  Write("\nBy first crossing:\n");
  for (const auto& [load, count] : stats.byFirst) {
    std::string line = "  ";
    Pad(line, load, std::max(2, boat), false);
    line += firstBack ? " back       " : " over       ";
    Pad(line, count, 4, true);
    Write(line + "\n");
  }
}

std::string JsonCount(std::string_view digits, bool bigAsString) {
  constexpr std::string_view exactLimit = "9007199254740992";  // 2^53
  const bool big = digits.size() > exactLimit.size() ||
                   (digits.size() == exactLimit.size() && digits > exactLimit);
  std::string json;
  if (big && bigAsString) json += '"';
  json += digits;
  if (big && bigAsString) json += '"';
  return json;
}

std::string StatsJsonMembers(const Stats& stats, bool bigAsString) {
  std::string json =
      "\"solutions\":" + JsonCount(stats.solutions, bigAsString) + ",\"by_crossings\":[";
  for (std::size_t i = 0; i < stats.byCrossings.size(); ++i) {
    json += (i == 0 ? "{\"crossings\":" : ",{\"crossings\":") +
            std::to_string(stats.byCrossings[i].first) +
            ",\"solutions\":" + JsonCount(stats.byCrossings[i].second, bigAsString) + "}";
  }
  json += "],\"by_first_crossing\":[";
  for (std::size_t i = 0; i < stats.byFirst.size(); ++i) {
    json += (i == 0 ? "{\"load\":" : ",{\"load\":") + JsonString(stats.byFirst[i].first) +
            ",\"solutions\":" + JsonCount(stats.byFirst[i].second, bigAsString) + "}";
  }
  return json + "]";
}
