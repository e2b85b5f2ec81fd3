// The accessible table of a paint box, read from its form's text model.
#include "platform/accessible_table.h"

#include <vector>

// Answers questions about one paint box as a table, from the grid the text model makes of the
// box's rectangle. Rows, columns, cells and row descriptions all go through Grid, which asks the
// model again only when its version has moved. The reference it returns is to that cache, so a
// later refill overwrites it.
const TTextGrid& TAccessibleTable::Grid() const {
  if (!read_ || version_ != texts_->Version()) {
    grid_ = texts_->Grid(box_->Left(), box_->Top(), box_->Left() + box_->Width(),
                         box_->Top() + box_->Height());
    version_ = texts_->Version();
    read_ = true;
  }
  return grid_;
}

std::string TAccessibleTable::Name() const {
  return box_->AccessibleName.empty() ? box_->Name() : box_->AccessibleName;
}

std::string TAccessibleTable::ColumnName(int column) const {
  if (!HasHeaders() || column < 0 || column >= Columns()) return {};
  return box_->NameColumn(Grid().columns[static_cast<std::size_t>(column)]);
}

std::string TAccessibleTable::Cell(int row, int column) const {
  if (row < 0 || row >= Rows() || column < 0 || column >= Columns()) return {};
  return Grid().lines[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
}

// Empty cells are left out, so each text carries its column's left edge: with columns at 0, 80 and
// 160 and nothing in the middle, the callback gets 0 and 160.
std::string TAccessibleTable::RowDescription(int row) const {
  if (!box_->DescribeLine || row < 0 || row >= Rows()) return {};
  const TTextGrid& grid = Grid();
  const TTextGrid::Line& line = grid.lines[static_cast<std::size_t>(row)];
  std::vector<TTextCell> cells;
  for (std::size_t c = 0; c < line.cells.size(); ++c)
    if (!line.cells[c].empty()) cells.push_back({grid.columns[c], line.cells[c]});
  return box_->DescribeLine(row, cells);
}

std::string TAccessibleTable::Summary() const {
  return box_->Summarize ? box_->Summarize() : std::string();
}
