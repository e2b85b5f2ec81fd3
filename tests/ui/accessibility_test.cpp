// The window as a screen reader sees it, through Qt's accessibility interfaces: the listing as a table equal to crossings' listing, descriptions, buttons, change events.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/search.h"
#include "tests/ui/window_fixture.h"
#include "ui/Unit1.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

std::string Trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string()
                                    : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Every solution as the command-line tool lists it: rows of number, near bank, crossing, far bank.
std::vector<Rows> CrossingsListing() {
  std::vector<Rows> solutions;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(RC_CROSSINGS, "r"), pclose);
  if (!pipe) return solutions;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.starts_with("Solution ")) {
      solutions.emplace_back();
    } else if (!line.empty() && !solutions.empty()) {
      line.resize(std::max<std::size_t>(line.size(), 21), ' ');  // columns at 0, 4, 12 and 21
      solutions.back().push_back({Trim(line.substr(0, 2)), Trim(line.substr(4, 6)),
                                  Trim(line.substr(12, 7)), Trim(line.substr(21))});
    }
  }
  return solutions;
}

std::string Text(QAccessibleInterface* iface, QAccessible::Text t = QAccessible::Name) {
  return iface != nullptr ? iface->text(t).toStdString() : "<none>";
}

class Accessibility : public WindowFixture {
protected:
  static QAccessibleInterface* Window() {
    return QAccessible::queryAccessibleInterface(Form1->Handle());
  }
  static QAccessibleInterface* Listing() {
    QAccessibleInterface* window = Window();
    for (int i = 0; i < window->childCount(); ++i)
      if (window->child(i)->role() == QAccessible::Table) return window->child(i);
    return nullptr;
  }
  // The table's cells, row by row, through the table interface.
  static Rows TableRows() {
    QAccessibleTableInterface* table = Listing()->tableInterface();
    Rows rows(static_cast<std::size_t>(table->rowCount()));
    for (int r = 0; r < table->rowCount(); ++r)
      for (int c = 0; c < table->columnCount(); ++c) rows[r].push_back(Text(table->cellAt(r, c)));
    return rows;
  }
  static QAccessibleInterface* Cell(int r, int c) {
    return Listing()->tableInterface()->cellAt(r, c);
  }
  static std::string Message() { return Form1->msglabel->Caption(); }
};

// The window is named by its caption; the listing comes first, a table named for what it shows,
// then the labels and the two buttons as Qt presents them.
TEST_F(Accessibility, WindowHoldsTheListingLabelsAndButtons) {
  QAccessibleInterface* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(Text(window), "river crossing problem (1)");
  ASSERT_EQ(window->childCount(), 6);
  QAccessibleInterface* listing = window->child(0);
  EXPECT_EQ(listing->role(), QAccessible::Table);
  EXPECT_EQ(Text(listing), "Solution listing");
  EXPECT_EQ(listing->parent(), window);
  EXPECT_EQ(window->indexOfChild(listing), 0);
  EXPECT_EQ(listing->rect(), QRect(Form1->Handle()->mapToGlobal(QPoint(328, 8)), QSize(360, 600)));

  std::vector<std::pair<QAccessible::Role, std::string>> others;
  for (int i = 1; i < window->childCount(); ++i) {
    others.emplace_back(window->child(i)->role(), Text(window->child(i)));
    EXPECT_EQ(window->indexOfChild(window->child(i)), i);
  }
  const std::vector<std::pair<QAccessible::Role, std::string>> expected = {
      {QAccessible::Notification, "press GO for solution"},
      {QAccessible::StaticText, "A, B, C :  husbands"},
      {QAccessible::StaticText, "a,  b,  c :  wives"},
      {QAccessible::Button, "restart"},
      {QAccessible::Button, "GO"},
  };
  EXPECT_EQ(others, expected);
  // "Where am I" on the window says the message.
  EXPECT_EQ(Text(window, QAccessible::Description), "press GO for solution");
  Go(1);
  EXPECT_EQ(Text(window, QAccessible::Description), "Solution 1. Press GO for more");
}

// After each GO the table holds exactly the rows crossings lists for that solution, for every
// one of the 1560: numbers, both banks and the crossing, "" where the window draws nothing.
TEST_F(Accessibility, TableEqualsCrossingsAfterEveryGo) {
  const std::vector<Rows> solutions = CrossingsListing();
  ASSERT_EQ(solutions.size(), 1560u) << "could not run " << RC_CROSSINGS;
  for (std::size_t n = 0; n < solutions.size(); ++n) {
    Go(1);
    ASSERT_EQ(TableRows(), solutions[n]) << "solution " << n + 1;
  }
}

// The cells are the table's children, row by row (index = row x columns + column), so that every
// table call of a screen reader finds them; each names its column header and is described by the
// spoken form of its line; a point inside a cell finds that cell; the caption names the solution.
TEST_F(Accessibility, CellsAreTheTablesChildrenWithHeadersAndSpokenRows) {
  Go(1);
  QAccessibleInterface* listing = Listing();
  QAccessibleTableInterface* table = listing->tableInterface();
  ASSERT_EQ(table->columnCount(), 4);
  ASSERT_EQ(listing->childCount(), 12 * 4);
  struct Expected {
    int row;
    std::vector<std::string> cells;
    std::string description;
  };
  const Expected rows[] = {
      {0,
       {"1", "AaBbCc", "Aa -->", ""},
       "crossing 1: husband A and wife a go over; near bank: husbands A, B, C; wives a, b, c; far "
       "bank: empty"},
      {1,
       {"2", "BbCc", "<-- A", "Aa"},
       "crossing 2: husband A comes back; near bank: husbands B, C; wives b, c; far bank: husband "
       "A; wife a"},
      {9,
       {"10", "c", "<-- a", "AaBbC"},
       "crossing 10: wife a comes back; near bank: wife c; far bank: husbands A, B, C; wives a, b"},
      {11,
       {"", "", "", "AaBbCc"},
       "at the end: near bank: empty; far bank: husbands A, B, C; wives a, b, c"},
  };
  const std::vector<std::string> headers = {"number", "near bank", "crossing", "far bank"};
  for (const Expected& e : rows) {
    for (int c = 0; c < 4; ++c) {
      QAccessibleInterface* cell = listing->child(e.row * 4 + c);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell, Cell(e.row, c));
      EXPECT_EQ(cell->role(), QAccessible::Cell);
      EXPECT_EQ(Text(cell), e.cells[c]) << e.row << "," << c;
      EXPECT_EQ(Text(cell, QAccessible::Description), e.description);
      EXPECT_EQ(cell->parent(), listing);
      EXPECT_EQ(listing->indexOfChild(cell), e.row * 4 + c);
      QAccessibleTableCellInterface* tc = cell->tableCellInterface();
      ASSERT_NE(tc, nullptr);
      EXPECT_EQ(tc->rowIndex(), e.row);
      EXPECT_EQ(tc->columnIndex(), c);
      EXPECT_EQ(tc->table(), listing);
      ASSERT_EQ(tc->columnHeaderCells().size(), 1);
      EXPECT_EQ(Text(tc->columnHeaderCells()[0]), headers[c]);
      EXPECT_EQ(tc->columnHeaderCells()[0]->role(), QAccessible::ColumnHeader);
      // Hit testing: the middle of the cell's column band on its line finds it.
      EXPECT_EQ(listing->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    }
    EXPECT_EQ(table->rowDescription(e.row), QString::fromStdString(e.description));
  }
  for (int c = 0; c < 4; ++c) EXPECT_EQ(table->columnDescription(c).toStdString(), headers[c]);
  // Line 2 lies on the box's second 20-pixel line; the far bank's column ends at the box's edge.
  const QPoint box = Form1->Handle()->mapToGlobal(QPoint(328, 8));
  EXPECT_EQ(Cell(1, 1)->rect(), QRect(box + QPoint(60, 20), QSize(100, 18)));
  EXPECT_EQ(Cell(1, 3)->rect().right(), box.x() + 359);
  ASSERT_NE(table->caption(), nullptr);
  EXPECT_EQ(Text(table->caption()), "Solution 1, 11 crossings");
  EXPECT_EQ(Text(listing, QAccessible::Description), "Solution 1, 11 crossings");
  EXPECT_EQ(table->cellAt(12, 0), nullptr);
  EXPECT_EQ(table->cellAt(0, 4), nullptr);
}

// A cell that shows no text is not showing: readers that gather what the window shows name an
// object without a name by its description, and would say a row's description once for each of
// its empty cells. The others show; every cell keeps its row's description.
TEST_F(Accessibility, EmptyCellsAreNotShowing) {
  Go(1);
  const Rows rows = TableRows();
  int empty = 0;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < 4; ++c) {
      const bool blank = rows[r][c].empty();
      empty += blank;
      EXPECT_EQ(Cell(r, c)->state().invisible, blank) << r << "," << c;
      EXPECT_FALSE(Text(Cell(r, c), QAccessible::Description).empty()) << r << "," << c;
    }
  EXPECT_EQ(empty, 4);  // the first row's far bank, the last row's first three columns
}

// After drawing, the cells of the lines that changed are new objects (told as gone and as new
// where a screen reader listens: the AT-SPI test sees those events); lines that stayed keep their
// objects, and a repaint that draws the same texts keeps them all.
TEST_F(Accessibility, CellsOfChangedLinesAreNewObjects) {
  Go(1);
  auto ids = [] {
    std::vector<QAccessible::Id> all;
    for (int i = 0; i < Listing()->childCount(); ++i)
      all.push_back(QAccessible::uniqueId(Listing()->child(i)));
    return all;
  };
  const std::vector<QAccessible::Id> before = ids();
  Repaint();
  QTest::qWait(250);  // changes are told a moment after drawing
  EXPECT_EQ(ids(), before) << "a repaint with the same texts replaced cells";

  // Solution 2 keeps solution 1's first lines and ends differently.
  Go(1);
  QTest::qWait(250);
  const std::vector<QAccessible::Id> after = ids();
  ASSERT_EQ(after.size(), before.size());
  int kept = 0;
  for (std::size_t i = 0; i < after.size(); ++i) kept += after[i] == before[i];
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(kept % 4, 0) << "lines keep or lose all their cells";
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, static_cast<int>(after.size()));
}

// Restart leaves the table empty; a repaint then shows the start row alone.
TEST_F(Accessibility, RestartEmptiesAndRepaintShowsTheStartRow) {
  Go(3);
  Form1->resetBtnClick(Form1->resetBtn);
  QApplication::processEvents();
  EXPECT_EQ(Listing()->tableInterface()->rowCount(), 0);
  EXPECT_EQ(Listing()->childCount(), 0);

  Repaint();
  EXPECT_EQ(TableRows(), (Rows{{"AaBbCc"}}));
  EXPECT_EQ(Text(Cell(0, 0), QAccessible::Description),
            "at the start: near bank: husbands A, B, C; wives a, b, c; far bank: empty");
  EXPECT_EQ(Text(Listing()->tableInterface()->caption()), "no solution shown");
}

// GO and restart pressed through their accessible actions: each press is one click, at once, also
// in quick succession; the message label's name follows.
TEST_F(Accessibility, ActionsPressTheButtonsOncePerPress) {
  QAccessibleInterface* window = Window();
  QAccessibleInterface* go = window->child(5);
  ASSERT_EQ(Text(go), "GO");
  ASSERT_NE(go->actionInterface(), nullptr);
  ASSERT_EQ(go->actionInterface()->actionNames().value(0),
            QAccessibleActionInterface::pressAction());
  for (int press = 1; press <= 3; ++press)
    go->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(solutionCount, 3);
  EXPECT_EQ(Text(window->child(1)), "Solution 3. Press GO for more");
  EXPECT_EQ(Listing()->childCount(), (depth + 1) * 4);  // the crossings and the final line

  QAccessibleInterface* restart = window->child(4);
  ASSERT_EQ(Text(restart), "restart");
  restart->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(solutionCount, 0);
  EXPECT_EQ(Text(window->child(1)), "press GO for solution");
  EXPECT_EQ(Listing()->childCount(), 0);
}

// Without a screen reader the keys do what they always did: Tab, the arrows and Space change
// nothing, no cell takes the focus. (With one, the AT-SPI and Orca tests walk the listing.)
TEST_F(Accessibility, KeysAreUnchangedWithoutAScreenReader) {
  ASSERT_FALSE(QAccessible::isActive());
  Go(1);
  QWindow* window = Form1->Handle()->windowHandle();
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Right, Qt::Key_Space, Qt::Key_Backtab})
    QTest::keyClick(window, key);
  for (int i = 0; i < Listing()->childCount(); ++i)
    EXPECT_FALSE(Listing()->child(i)->state().focused);
  EXPECT_TRUE(Window()->state().focused || !Form1->Handle()->isActiveWindow());
  EXPECT_EQ(solutionCount, 1);
  EXPECT_EQ(Form1->ActiveControl(), nullptr);
}

}  // namespace
