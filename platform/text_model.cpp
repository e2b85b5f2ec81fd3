// TTextModel: which texts the surface still shows, and how those inside an area read as lines and columns.
#include "platform/text_model.h"

#include <algorithm>
#include <cstddef>

namespace {

bool Touches(const TTextRun& run, int left, int top, int right, int bottom) {
  return run.left < right && left < run.right && run.top < bottom && top < run.bottom;
}

std::string Trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

void TTextModel::SetOnChange(std::function<void()> onChange) {
  onChange_ = std::move(onChange);
  changed_ = false;
}

void TTextModel::Changed() {
  ++version_;
  if (changed_) return;
  changed_ = true;
  if (onChange_) onChange_();
}

void TTextModel::Text(int left, int top, int right, int bottom, const std::string& text) {
  if (right <= left || bottom <= top) return;  // nothing of it shows
  Cover(left, top, right, bottom);
  if (text.empty()) return;
  runs_.push_back({left, top, right, bottom, text});
  Changed();
}

void TTextModel::Cover(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top || runs_.empty()) return;
  const auto gone = std::remove_if(runs_.begin(), runs_.end(), [&](const TTextRun& run) {
    return Touches(run, left, top, right, bottom);
  });
  if (gone == runs_.end()) return;
  runs_.erase(gone, runs_.end());
  Changed();
}

void TTextModel::Clear() {
  if (runs_.empty()) return;
  runs_.clear();
  Changed();
}

TTextGrid TTextModel::Grid(int left, int top, int right, int bottom) const {
  std::vector<TTextRun> inside;
  for (const TTextRun& run : runs_) {
    if (!Touches(run, left, top, right, bottom)) continue;
    inside.push_back({std::max(run.left, left) - left, std::max(run.top, top) - top,
                      std::min(run.right, right) - left, std::min(run.bottom, bottom) - top,
                      run.text});
  }
  TTextGrid grid;
  if (inside.empty()) return grid;

  // Columns: the bands of x that the texts cover, overlapping extents merged.
  std::vector<std::pair<int, int>> bands;
  for (const TTextRun& run : inside) bands.emplace_back(run.left, run.right);
  std::sort(bands.begin(), bands.end());
  std::vector<std::pair<int, int>> columns;
  for (const auto& band : bands) {
    if (!columns.empty() && band.first < columns.back().second)
      columns.back().second = std::max(columns.back().second, band.second);
    else
      columns.push_back(band);
  }
  for (const auto& column : columns) grid.columns.push_back(column.first);
  auto columnOf = [&](const TTextRun& run) {
    const auto it =
        std::upper_bound(columns.begin(), columns.end(), run.left,
                         [](int x, const std::pair<int, int>& c) { return x < c.first; });
    return static_cast<std::size_t>(it - columns.begin()) - 1;
  };

  // Lines: texts that share most of their height, top to bottom; within a line, left to right.
  std::stable_sort(inside.begin(), inside.end(), [](const TTextRun& a, const TTextRun& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
  std::vector<std::vector<const TTextRun*>> lines;
  for (const TTextRun& run : inside) {
    if (!lines.empty()) {
      TTextGrid::Line& line = grid.lines.back();
      const int overlap = std::min(line.bottom, run.bottom) - std::max(line.top, run.top);
      if (2 * overlap >= std::min(line.bottom - line.top, run.bottom - run.top)) {
        line.top = std::min(line.top, run.top);
        line.bottom = std::max(line.bottom, run.bottom);
        lines.back().push_back(&run);
        continue;
      }
    }
    grid.lines.push_back({run.top, run.bottom, {}});
    lines.push_back({&run});
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::vector<const TTextRun*>& runs = lines[i];
    std::stable_sort(runs.begin(), runs.end(),
                     [](const TTextRun* a, const TTextRun* b) { return a->left < b->left; });
    std::vector<std::string>& cells = grid.lines[i].cells;
    cells.assign(columns.size(), std::string());
    for (const TTextRun* run : runs) {
      std::string& cell = cells[columnOf(*run)];
      const std::string text = Trimmed(run->text);
      if (text.empty()) continue;
      if (!cell.empty()) cell += ' ';
      cell += text;
    }
  }
  return grid;
}
