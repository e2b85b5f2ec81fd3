// What a paint box shows to assistive technology, as a table (names, headers, cells, row descriptions, summary), whatever the front end.
#pragma once

#include <string>

#include "platform/controls.h"
#include "platform/text_model.h"

// A paint box read as a table of the lines of text its form's text model holds inside the box: one
// row per line, one column per band of x (TTextGrid). Both front ends present this one reading
// (the desktop through its accessibility interfaces, the page as a DOM table), so that a screen
// reader hears the same words on either. The program's callbacks (DescribeLine, NameColumn,
// Summarize) are called directly: a front end that guards handlers wraps its calls.
// The model and the box must outlive the table.
class TAccessibleTable {
public:
  TAccessibleTable(const TTextModel& texts, const TPaintBox& box) : texts_(&texts), box_(&box) {}

  // What the box shows now; read again only after the model changed.
  const TTextGrid& Grid() const;
  int Rows() const { return static_cast<int>(Grid().lines.size()); }
  int Columns() const { return static_cast<int>(Grid().columns.size()); }
  const TPaintBox& Box() const { return *box_; }

  // The table's name: the box's AccessibleName, or its component name.
  std::string Name() const;
  // Whether the columns have headers (the box names them).
  bool HasHeaders() const { return static_cast<bool>(box_->NameColumn); }
  // The header of a column; "" without headers or outside the table.
  std::string ColumnName(int column) const;
  // The texts of a cell; "" outside the table.
  std::string Cell(int row, int column) const;
  // How a speech synthesiser should say a row: the box's DescribeLine of the row's non-empty cells
  // (left edge and text, left to right); "" without one or outside the table.
  std::string RowDescription(int row) const;
  // What the box shows as a whole (its caption); "" without one.
  std::string Summary() const;

private:
  const TTextModel* texts_;
  const TPaintBox* box_;
  mutable TTextGrid grid_;
  mutable unsigned long version_ = 0;
  mutable bool read_ = false;
};
