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
  static QAccessibleInterface* Row(int r) { return Listing()->child(r); }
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
      {QAccessible::StaticText, "press GO for solution"},
      {QAccessible::StaticText, "A, B, C :  husbands"},
      {QAccessible::StaticText, "a,  b,  c :  wives"},
      {QAccessible::Button, "restart"},
      {QAccessible::Button, "GO"},
  };
  EXPECT_EQ(others, expected);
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

// Rows: the line as one text, and a description to be spoken; the cells belong to their row.
TEST_F(Accessibility, RowsReadAsOneTextWithASpokenDescription) {
  Go(1);
  ASSERT_EQ(Listing()->childCount(), 12);
  struct Expected {
    int row;
    std::string name, description;
  };
  const Expected rows[] = {
      {0, "1  AaBbCc  Aa -->",
       "crossing 1: A and a go over; near bank A, a, B, b, C, c; far bank empty"},
      {1, "2  BbCc  <-- A  Aa", "crossing 2: A comes back; near bank B, b, C, c; far bank A, a"},
      {9, "10  c  <-- a  AaBbC", "crossing 10: a comes back; near bank c; far bank A, a, B, b, C"},
      {11, "AaBbCc", "at the end: near bank empty; far bank A, a, B, b, C, c"},
  };
  for (const Expected& e : rows) {
    QAccessibleInterface* row = Row(e.row);
    EXPECT_EQ(row->role(), QAccessible::Row);
    EXPECT_EQ(Text(row), e.name);
    EXPECT_EQ(Text(row, QAccessible::Description), e.description);
    EXPECT_EQ(Listing()->tableInterface()->rowDescription(e.row),
              QString::fromStdString(e.description));
    EXPECT_EQ(row->parent(), Listing());
    EXPECT_EQ(Listing()->indexOfChild(row), e.row);
  }
  QAccessibleInterface* cell = Listing()->tableInterface()->cellAt(1, 2);
  EXPECT_EQ(Text(cell), "<-- A");
  EXPECT_EQ(cell->parent(), Row(1));
  ASSERT_NE(cell->tableCellInterface(), nullptr);
  EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 1);
  EXPECT_EQ(cell->tableCellInterface()->columnIndex(), 2);
  EXPECT_EQ(cell->tableCellInterface()->table(), Listing());
  // The row of line 2 lies on the box's second 20-pixel line.
  EXPECT_EQ(Row(1)->rect().top(), Form1->Handle()->mapToGlobal(QPoint(0, 8 + 20)).y());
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
  EXPECT_EQ(Text(Row(0), QAccessible::Description),
            "at the start: near bank A, a, B, b, C, c; far bank empty");
}

// GO and restart pressed through their accessible actions; the message label's name follows.
// (Change events need an active accessibility bridge, which offscreen Qt lacks: the AT-SPI end
// to end test sees them arrive.)
TEST_F(Accessibility, ActionsPressTheButtons) {
  QAccessibleInterface* window = Window();
  QAccessibleInterface* go = window->child(5);
  ASSERT_EQ(Text(go), "GO");
  ASSERT_NE(go->actionInterface(), nullptr);
  for (int press = 1; press <= 3; ++press) {
    go->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // A press through the action is an animated click: it completes after a short delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return solutionCount == press; }, 2000));
    EXPECT_EQ(Text(window->child(1)), "Solution " + std::to_string(press) + ". Press GO for more");
    EXPECT_EQ(Listing()->childCount(), depth + 1);  // the crossings and the final line
  }
  EXPECT_EQ(Text(Row(1)), "2  BbCc  <-- A  Aa");

  QAccessibleInterface* restart = window->child(4);
  ASSERT_EQ(Text(restart), "restart");
  restart->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(QTest::qWaitFor([] { return solutionCount == 0; }, 2000));
  EXPECT_EQ(Text(window->child(1)), "press GO for solution");
  EXPECT_EQ(Listing()->childCount(), 0);
}

}  // namespace
