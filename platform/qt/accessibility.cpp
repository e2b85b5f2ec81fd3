// Screen readers' view of a form: the window, each paint box as a table of the texts it shows, the status line, change and focus events.
#include "platform/qt/accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/accessible_table.h"
#include "platform/qt/dispatch.h"
#include "platform/qt/qt_bridge.h"

namespace platform_detail {
namespace {

class BoxAccessible;

// What the accessibility layer keeps of a form: the interfaces of its paint boxes, made when a
// screen reader first asks for them, what each box showed when it was last announced, and which
// paint box or button holds the keyboard focus a screen reader follows (neither: the window
// itself; at most one of them).
struct AccessibleForm {
  QWidget* window;
  TTextModel* texts;
  const TComponent* form;
  std::map<const TPaintBox*, QAccessible::Id> boxes;
  std::map<const TPaintBox*, TTextGrid> told;
  const TPaintBox* focus = nullptr;
  const QWidget* focusButton = nullptr;
  // Whether a screen reader has asked where a cell lies since Tab last moved its focus: it gathers
  // the places of what the window shows (a flat review does, so does Orca's reading of a
  // notification), and may keep what it gathered until its focus moves to another object. A press
  // that refocuses its button (RunPress) leaves the mark, so that the presses in a row are told
  // alike.
  bool gathered = false;
};

std::map<const QObject*, AccessibleForm>& Forms() {
  static std::map<const QObject*, AccessibleForm> forms;  // by the form's widget
  return forms;
}

std::set<const QObject*>& StatusLines() {
  static std::set<const QObject*> labels;
  return labels;
}

// The form's paint boxes, in creation order.
std::vector<const TPaintBox*> PaintBoxes(const AccessibleForm& entry) {
  std::vector<const TPaintBox*> boxes;
  for (const TComponent* c : entry.form->Components())
    if (const auto* box = dynamic_cast<const TPaintBox*>(c)) boxes.push_back(box);
  return boxes;
}

// The form's buttons' widgets, in creation order (the window's tab order).
std::vector<QWidget*> Buttons(const AccessibleForm& entry) {
  std::vector<QWidget*> buttons;
  for (const TComponent* c : entry.form->Components())
    if (const auto* button = dynamic_cast<const TBitBtn*>(c))
      if (QWidget* widget = button->Handle()) buttons.push_back(widget);
  return buttons;
}

AccessibleForm* FindForm(const QObject* widget) {
  auto& forms = Forms();
  const auto it = forms.find(widget);
  return it == forms.end() ? nullptr : &it->second;
}

// The form's status line, if it has one: the first label made one.
const QLabel* StatusLine(const AccessibleForm& entry) {
  for (const TComponent* c : entry.form->Components())
    if (const auto* label = dynamic_cast<const TLabel*>(c); label && label->IsStatusLine())
      return qobject_cast<const QLabel*>(label->Handle());
  return nullptr;
}

// What the status line of the form of `window` says now; "" without one.
QString StatusText(const QWidget* window) {
  const AccessibleForm* entry = window != nullptr ? FindForm(window) : nullptr;
  const QLabel* status = entry != nullptr ? StatusLine(*entry) : nullptr;
  return status != nullptr ? status->text() : QString();
}

// Interfaces without an object of their own are registered with Qt, which owns them from then
// on; they are kept by id, so that one Qt has already deleted (the toolkit going down) is never
// touched again.
template <class T>
T* Interface(QAccessible::Id id) {
  return static_cast<T*>(QAccessible::accessibleInterface(id));
}

// The interface with id `*id`, made by make() and registered if there is none yet.
template <class T, class Make>
T* Kept(QAccessible::Id* id, Make make) {
  if (T* iface = *id != 0 ? Interface<T>(*id) : nullptr) return iface;
  T* iface = make();
  *id = QAccessible::registerAccessibleInterface(iface);
  return iface;
}

QRect OnScreen(const QWidget* widget, const QRect& client) {
  if (widget == nullptr) return {};
  return QRect(widget->mapToGlobal(client.topLeft()), client.size());
}

void Tell(QAccessibleInterface* iface, QAccessible::Event kind) {
  if (iface == nullptr) return;
  QAccessibleEvent event(iface, kind);
  QAccessible::updateAccessibility(&event);
}

QAccessible::State ReadOnly() {
  QAccessible::State s;
  s.readOnly = true;
  return s;
}

// A piece of text that belongs to a box's table without being one of its cells: a column's header
// or the table's caption. Its text is asked of the box each time.
// What a box's header, caption and cells have in common: a leaf of the box's table, no object of
// its own, read-only, in the box's window.
class BoxPartAccessible : public QAccessibleInterface {
public:
  explicit BoxPartAccessible(const BoxAccessible* box) : box_(box) {}

  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

protected:
  const BoxAccessible* box_;
};

class BoxTextAccessible : public BoxPartAccessible {
public:
  BoxTextAccessible(const BoxAccessible* box, QAccessible::Role role, int column)
      : BoxPartAccessible(box), role_(role), column_(column) {}

  bool isValid() const override { return true; }  // it goes with its box
  QString text(QAccessible::Text t) const override;
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return role_; }
  QAccessible::State state() const override { return ReadOnly(); }

private:
  QAccessible::Role role_;
  int column_;
};

// A cell of a box's table: the texts of one line in one column. Its description is what the
// box's DescribeLine makes of its whole line, the form a speech synthesiser says well.
class CellAccessible : public BoxPartAccessible, public QAccessibleTableCellInterface {
public:
  CellAccessible(const BoxAccessible* box, int row, int column);

  bool isValid() const override;
  QString text(QAccessible::Text t) const override;
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                : nullptr;
  }

  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override;

  // Whether the cell was made while its box showed `columns` and, on the cell's row, `line`.
  bool MadeFrom(const std::vector<int>& columns, const TTextGrid::Line& line) const {
    return madeColumns_ == columns && madeLine_ == line;
  }

private:
  bool InGrid() const;
  bool Current() const;  // the current cell of a box holding the focus
  int row_, column_;
  std::vector<int> madeColumns_;
  TTextGrid::Line madeLine_{};
};

// A paint box as a table of the lines of text it shows, read from the form's text model each time
// a screen reader asks, so that it always says what the pixels show. Its cells are its children,
// row by row; a cell object lives while its line stays as it was (see Update).
class BoxAccessible : public QAccessibleInterface, public QAccessibleTableInterface {
public:
  BoxAccessible(QWidget* window, const TTextModel* texts, const TPaintBox* box)
      : window_(window), table_(*texts, *box) {}
  ~BoxAccessible() override {
    for (QAccessible::Id id : cells_) QAccessible::deleteAccessibleInterface(id);
    for (QAccessible::Id id : headers_) QAccessible::deleteAccessibleInterface(id);
    QAccessible::deleteAccessibleInterface(caption_);
  }

  // What the box shows now (the shared reading of a paint box as a table).
  const TTextGrid& Grid() const { return table_.Grid(); }
  const TAccessibleTable& Table() const { return table_; }
  const TPaintBox& Box() const { return table_.Box(); }
  QWidget* Widget() const { return window_; }

  // The box's content changed from `told` to what it shows now: the cells of every line that
  // changed go (except those made since from the line as it is now), and new lines get new objects, so that no screen reader keeps the text of a line
  // that is no longer there under an old object, and lines that stayed keep their objects. New
  // columns renumber every cell: all go. What went is told once, by the first cell that goes
  // (told as gone before it does), and each new line once, by its first cell: a screen reader
  // reads a line as a whole, and an event per cell would flood it (Orca drops what waits, the
  // message among it, once more than 50 wait; a full listing cleared was 72).
  void Update(const TTextGrid& told) {
    const TTextGrid& now = Grid();
    const int columns = static_cast<int>(now.columns.size());
    const bool sameLayout = cellColumns_ == columns;  // cells_ indexed as the box is now
    const bool sameColumns = told.columns == now.columns && sameLayout;
    std::vector<bool> changed(now.lines.size(), true);
    bool toldGone = false;
    for (int row = 0; row < RowsKept(); ++row) {
      const bool same = sameColumns && row < static_cast<int>(now.lines.size()) &&
                        row < static_cast<int>(told.lines.size()) &&
                        told.lines[row] == now.lines[row];
      if (same) {
        changed[row] = false;
        continue;
      }
      for (int column = 0; column < cellColumns_; ++column) {
        QAccessible::Id& id = cells_[row * cellColumns_ + column];
        if (id == 0) continue;
        // A cell a screen reader asked for after the change (the change is told a moment later)
        // already belongs to the new line: it stays, or the reader would find it gone while it
        // reads (flat review lost the lines it had just gathered).
        if (sameLayout && row < static_cast<int>(now.lines.size()) &&
            static_cast<const CellAccessible*>(QAccessible::accessibleInterface(id))
                ->MadeFrom(now.columns, now.lines[row]))
          continue;
        if (!toldGone) Tell(QAccessible::accessibleInterface(id), QAccessible::ObjectDestroyed);
        toldGone = true;
        QAccessible::deleteAccessibleInterface(id);
        id = 0;
      }
    }
    if (!sameColumns) {
      for (QAccessible::Id id : headers_) QAccessible::deleteAccessibleInterface(id);
      headers_.clear();
      if (!sameLayout) cells_.clear();  // every cell went above
    }
    cellColumns_ = columns;
    cells_.resize(now.lines.size() * static_cast<std::size_t>(columns), 0);
    for (int row = 0; row < static_cast<int>(now.lines.size()); ++row)
      if (changed[row]) Tell(cellAt(row, 0), QAccessible::ObjectCreated);
    const QString summary = Summary();
    if (summary != toldSummary_) {
      toldSummary_ = summary;
      Tell(this, QAccessible::DescriptionChanged);
    }
    row_ = std::clamp(row_, 0, std::max(rowCount() - 1, 0));
    column_ = std::clamp(column_, 0, std::max(columnCount() - 1, 0));
  }
  void Told() { toldSummary_ = Summary(); }

  // The current cell while the box holds the keyboard focus (screen readers only).
  bool focused = false;
  int CurrentRow() const { return row_; }
  int CurrentColumn() const { return column_; }
  // Moves the current cell by (rows, columns), kept inside the table; true if there is one.
  bool Move(int rows, int columns) {
    if (rowCount() == 0 || columnCount() == 0) return false;
    row_ = std::clamp(row_ + rows, 0, rowCount() - 1);
    column_ = std::clamp(column_ + columns, 0, columnCount() - 1);
    return true;
  }
  // The current cell if there is one, else the table itself: what holds the focus.
  QAccessibleInterface* FocusTarget() {
    QAccessibleInterface* cell = cellAt(row_, column_);
    return cell != nullptr ? cell : this;
  }

  // The program's callbacks run as handlers do (an exception is reported, not unwound into Qt).
  QString Summary() const {
    std::string summary;
    Dispatch([&] { summary = table_.Summary(); });
    return ToQString(summary);
  }
  QString ColumnName(int column) const {
    std::string name;
    Dispatch([&] { name = table_.ColumnName(column); });
    return ToQString(name);
  }
  QString RowDescription(int row) const {
    std::string description;
    Dispatch([&] { description = table_.RowDescription(row); });
    return ToQString(description);
  }
  QAccessibleInterface* Header(int column) const {
    if (!table_.HasHeaders() || column < 0 || column >= columnCount()) return nullptr;
    if (headers_.size() <= static_cast<std::size_t>(column)) headers_.resize(column + 1, 0);
    return Kept<BoxTextAccessible>(&headers_[column], [&] {
      return new BoxTextAccessible(this, QAccessible::ColumnHeader, column);
    });
  }

  bool isValid() const override { return true; }  // it goes with its box
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return Widget() != nullptr ? Widget()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return Widget() != nullptr ? QAccessible::queryAccessibleInterface(Widget()) : nullptr;
  }
  QAccessibleInterface* child(int index) const override {
    const int columns = columnCount();
    return columns == 0 || index < 0 ? nullptr : cellAt(index / columns, index % columns);
  }
  int childCount() const override { return rowCount() * columnCount(); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t i = 0; i < cells_.size(); ++i)
      if (cells_[i] != 0 && QAccessible::accessibleInterface(cells_[i]) == child) {
        const int row = static_cast<int>(i) / cellColumns_,
                  column = static_cast<int>(i) % cellColumns_;
        return row < rowCount() && column < columnCount() ? row * columnCount() + column : -1;
      }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i)
      if (child(i)->rect().contains(x, y)) return child(i);
    return nullptr;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description) return Summary();
    if (t != QAccessible::Name) return {};
    return ToQString(table_.Name());
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const TPaintBox& box = Box();
    return OnScreen(Widget(), QRect(box.Left(), box.Top(), box.Width(), box.Height()));
  }
  QAccessible::Role role() const override { return QAccessible::Table; }
  QAccessible::State state() const override {
    QAccessible::State s = ReadOnly();
    s.focusable = QAccessible::isActive();
    s.focused = focused && rowCount() == 0;  // with cells, the current cell holds the focus
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                            : nullptr;
  }

  QAccessibleInterface* caption() const override {
    if (!Box().Summarize) return nullptr;
    return Kept<BoxTextAccessible>(
        &caption_, [&] { return new BoxTextAccessible(this, QAccessible::StaticText, -1); });
  }
  QAccessibleInterface* summary() const override { return caption(); }
  QAccessibleInterface* cellAt(int row, int column) const override {
    const int columns = columnCount();
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns) return nullptr;
    if (cellColumns_ != columns) {  // the table was never read with these columns
      for (QAccessible::Id id : cells_) QAccessible::deleteAccessibleInterface(id);
      cells_.clear();
      cellColumns_ = columns;
    }
    const std::size_t index = static_cast<std::size_t>(row * columns + column);
    if (cells_.size() <= index) cells_.resize(static_cast<std::size_t>(rowCount() * columns), 0);
    return Kept<CellAccessible>(&cells_[index],
                                [&] { return new CellAccessible(this, row, column); });
  }
  int selectedCellCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QString columnDescription(int column) const override { return ColumnName(column); }
  QString rowDescription(int row) const override {
    return row >= 0 && row < rowCount() ? RowDescription(row) : QString();
  }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override { return static_cast<int>(Grid().columns.size()); }
  int rowCount() const override { return static_cast<int>(Grid().lines.size()); }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
  int RowsKept() const {
    return cellColumns_ == 0 ? 0 : static_cast<int>(cells_.size()) / cellColumns_;
  }

  QWidget* window_;
  TAccessibleTable table_;
  mutable std::vector<QAccessible::Id> cells_;  // row * cellColumns_ + column
  mutable int cellColumns_ = 0;
  mutable std::vector<QAccessible::Id> headers_;
  mutable QAccessible::Id caption_ = 0;
  QString toldSummary_;
  int row_ = 0, column_ = 0;
};

CellAccessible::CellAccessible(const BoxAccessible* box, int row, int column)
    : BoxPartAccessible(box), row_(row), column_(column) {
  const TTextGrid& grid = box->Grid();
  madeColumns_ = grid.columns;
  if (row < static_cast<int>(grid.lines.size()))
    madeLine_ = grid.lines[static_cast<std::size_t>(row)];
}

QWindow* BoxPartAccessible::window() const { return box_->window(); }
QAccessibleInterface* BoxPartAccessible::parent() const { return const_cast<BoxAccessible*>(box_); }
QString BoxTextAccessible::text(QAccessible::Text t) const {
  if (t != QAccessible::Name) return {};
  return role_ == QAccessible::ColumnHeader ? box_->ColumnName(column_) : box_->Summary();
}

// A cell lives until its line changes (then it goes, see Update), and is told as gone while it
// still exists: a cell whose line has meanwhile left the box reads as empty.
bool CellAccessible::isValid() const { return true; }

bool CellAccessible::InGrid() const {
  return row_ < box_->rowCount() && column_ < box_->columnCount();
}
QAccessibleInterface* CellAccessible::table() const { return const_cast<BoxAccessible*>(box_); }
QList<QAccessibleInterface*> CellAccessible::columnHeaderCells() const {
  QAccessibleInterface* header = box_->Header(column_);
  return header != nullptr ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}

bool CellAccessible::Current() const {
  return box_->focused && box_->CurrentRow() == row_ && box_->CurrentColumn() == column_;
}

// A cell that shows no text is not showing, unless it is the current one: readers that gather
// what the window shows (flat review, its say-all) name an object without a name by its
// description, and would say the row's description once for each of its empty cells.
QAccessible::State CellAccessible::state() const {
  QAccessible::State s = ReadOnly();
  s.focusable = QAccessible::isActive();
  s.focused = Current();
  s.invisible = !s.focused && (!InGrid() || box_->Table().Cell(row_, column_).empty());
  return s;
}

// The current cell's description goes on with the form's message, so that "where am I" in the
// listing says it, as it does on the window and its buttons.
QString CellAccessible::text(QAccessible::Text t) const {
  if (!InGrid()) return {};
  if (t == QAccessible::Name) return ToQString(box_->Table().Cell(row_, column_));
  if (t != QAccessible::Description) return {};
  const QString description = box_->RowDescription(row_);
  const QString message = Current() ? StatusText(box_->Widget()) : QString();
  if (message.isEmpty()) return description;
  return description.isEmpty() ? message : description + QLatin1String(". ") + message;
}

QRect CellAccessible::rect() const {
  if (AccessibleForm* entry = FindForm(box_->Widget())) entry->gathered = true;
  if (!InGrid()) return {};
  const TTextGrid& grid = box_->Grid();
  const TTextGrid::Line& line = grid.lines[static_cast<std::size_t>(row_)];
  // The column reaches from its left edge to the next column's, or to the box's right edge.
  const TPaintBox& box = box_->Box();
  const std::vector<int>& columns = grid.columns;
  const int right =
      column_ + 1 < static_cast<int>(columns.size()) ? columns[column_ + 1] : box.Width();
  return OnScreen(box_->Widget(), QRect(box.Left() + columns[column_], box.Top() + line.top,
                                        right - columns[column_], line.bottom - line.top));
}

// The interface of a box, made when a screen reader first asks for it. From then on changes to
// the form's texts are announced; what the box shows at that moment the reader is about to read.
BoxAccessible* BoxInterface(AccessibleForm& entry, const TPaintBox* box) {
  return Kept<BoxAccessible>(&entry.boxes[box], [&] {
    auto* iface = new BoxAccessible(entry.window, entry.texts, box);
    entry.told[box] = iface->Grid();
    iface->Told();
    entry.texts->Announced();
    return iface;
  });
}

// The window: named by its caption (Qt's own reading of a window), described by its status line,
// its paint boxes first, in creation order, then the labels and buttons as Qt presents them.
class FormAccessible : public QAccessibleWidget {
public:
  explicit FormAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description && FindForm(widget()) != nullptr) return StatusText(widget());
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return Boxes() + QAccessibleWidget::childCount(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0) return nullptr;
    AccessibleForm* entry = FindForm(widget());
    const std::vector<const TPaintBox*> boxes =
        entry != nullptr ? PaintBoxes(*entry) : std::vector<const TPaintBox*>();
    if (index < static_cast<int>(boxes.size()))
      return BoxInterface(*entry, boxes[static_cast<std::size_t>(index)]);
    return QAccessibleWidget::child(index - static_cast<int>(boxes.size()));
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (AccessibleForm* entry = FindForm(widget())) {
      const std::vector<const TPaintBox*> boxes = PaintBoxes(*entry);
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto it = entry->boxes.find(boxes[i]);
        if (it != entry->boxes.end() && QAccessible::accessibleInterface(it->second) == child)
          return static_cast<int>(i);
      }
    }
    const int index = QAccessibleWidget::indexOfChild(child);
    return index < 0 ? index : Boxes() + index;
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    // While a paint box or a button holds the keyboard focus, the window does not.
    if (const AccessibleForm* entry = FindForm(widget());
        entry && (entry->focus || entry->focusButton))
      s.focused = false;
    return s;
  }

private:
  int Boxes() const {
    const AccessibleForm* entry = FindForm(widget());
    return entry != nullptr ? static_cast<int>(PaintBoxes(*entry).size()) : 0;
  }
};

// The status line reads as a notification: screen readers speak a notification that shows, while
// they ignore a label's change of name.
class StatusLineAccessible : public QAccessibleWidget {
public:
  explicit StatusLineAccessible(QWidget* label)
      : QAccessibleWidget(label, QAccessible::Notification) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<QLabel*>(widget())->text();
    return QAccessibleWidget::text(t);
  }
};

// A button of a form: Qt's own reading, except that its press action clicks at once. Qt's
// animates the click over a tenth of a second and drops further presses in that time, so that
// presses by action in quick succession would be lost.
// Described by the form's status line, so that the message is heard again with the button
// ("where am I", or focus coming back to it); focused while Tab has left a screen reader on it.
class ButtonAccessible : public QAccessibleWidget {
public:
  explicit ButtonAccessible(QWidget* button) : QAccessibleWidget(button, QAccessible::Button) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name)
      return Button()->text().replace(QLatin1String("&&"), QLatin1String("&"));
    if (t == QAccessible::Description && FindForm(widget()->window()) != nullptr)
      return StatusText(widget()->window());
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.pressed = Button()->isDown();
    if (const AccessibleForm* entry = FindForm(widget()->window())) {
      s.focusable = s.focusable || QAccessible::isActive();
      s.focused = entry->focusButton == widget() || (s.focused && entry->focus == nullptr);
    }
    return s;
  }
  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == pressAction()) {
      if (Button()->isEnabled()) Button()->click();
      return;
    }
    QAccessibleWidget::doAction(action);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* FormFactory(const QString&, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  if (auto* button = qobject_cast<QAbstractButton*>(object);
      button != nullptr && FindForm(button->window()) != nullptr)
    return new ButtonAccessible(button);
  if (StatusLines().count(object) != 0)
    return new StatusLineAccessible(static_cast<QWidget*>(object));
  if (FindForm(object) == nullptr) return nullptr;
  return new FormAccessible(static_cast<QWidget*>(object));
}

// After drawing: each box whose texts differ from what it last told says which cells changed
// (screen readers then read them again). Cells rather than one reorder of the table: Qt 6.4's
// bridge sends a reorder with a signature AT-SPI clients reject.
void Announce(const QObject* widget) {
  AccessibleForm* entry = FindForm(widget);
  if (entry == nullptr) return;
  entry->texts->Announced();
  for (const TPaintBox* box : PaintBoxes(*entry)) {
    BoxAccessible* iface = BoxInterface(*entry, box);
    TTextGrid& told = entry->told[box];
    if (iface->Grid() == told) continue;
    iface->Update(told);
    told = iface->Grid();
  }
}

// How long the changes of the texts gather before they are told.
constexpr int announceDelayMs = 100;

// Moves the keyboard focus by Tab (forward) or Backtab: from the window into the first paint
// box, from box to box, on to each button in tab order, and from the last back to the window; the
// new holder is told as focused. Qt's own focus stays where it was (the buttons take none by
// Tab, and the window's pixels do not change).
void TabFocus(AccessibleForm& entry, bool forward) {
  struct Stop {
    const TPaintBox* box;
    const QWidget* button;
    bool operator==(const Stop&) const = default;
  };
  std::vector<Stop> stops{{nullptr, nullptr}};  // the window itself
  for (const TPaintBox* box : PaintBoxes(entry)) stops.push_back({box, nullptr});
  for (const QWidget* button : Buttons(entry)) stops.push_back({nullptr, button});
  const auto at = std::find(stops.begin(), stops.end(), Stop{entry.focus, entry.focusButton});
  const std::size_t here = at == stops.end() ? 0 : static_cast<std::size_t>(at - stops.begin());
  const std::size_t next = (here + (forward ? 1 : stops.size() - 1)) % stops.size();
  if (entry.focus != nullptr) BoxInterface(entry, entry.focus)->focused = false;
  entry.gathered = false;
  entry.focus = stops[next].box;
  entry.focusButton = stops[next].button;
  if (entry.focusButton != nullptr) {
    Tell(QAccessible::queryAccessibleInterface(const_cast<QWidget*>(entry.focusButton)),
         QAccessible::Focus);
    return;
  }
  if (entry.focus == nullptr) {
    Tell(QAccessible::queryAccessibleInterface(entry.window), QAccessible::Focus);
    return;
  }
  BoxAccessible* box = BoxInterface(entry, entry.focus);
  box->focused = true;
  Tell(box->FocusTarget(), QAccessible::Focus);
}

// Whether a button is being pressed by a key of the screen reader's user (PressFocusedButton):
// such a press is a command of its own, never a repeat of a click.
bool pressingByKey = false;

// Enter, Return or Space on the button holding the focus presses it, once per key press (a key
// held down repeats nothing). The focus stays on the button, so the next press is one key again.
bool PressFocusedButton(AccessibleForm& entry, const QKeyEvent& key) {
  const bool press =
      key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space;
  if (!press || key.isAutoRepeat()) return press;
  auto* button = qobject_cast<QAbstractButton*>(const_cast<QWidget*>(entry.focusButton));
  if (button == nullptr || !button->isEnabled()) return true;
  pressingByKey = true;
  button->click();
  pressingByKey = false;
  return true;
}

// A key for the box holding the focus: the arrows move by one cell, Home and End to the first
// and last column (with Ctrl: the first and last cell). False for any other key.
bool MoveInBox(AccessibleForm& entry, const QKeyEvent& key) {
  BoxAccessible* box = BoxInterface(entry, entry.focus);
  const bool ctrl = (key.modifiers() & Qt::ControlModifier) != 0;
  constexpr int far = 1 << 20;
  int rows = 0, columns = 0;
  switch (key.key()) {
    case Qt::Key_Up: rows = -1; break;
    case Qt::Key_Down: rows = 1; break;
    case Qt::Key_Left: columns = -1; break;
    case Qt::Key_Right: columns = 1; break;
    case Qt::Key_Home: columns = -far, rows = ctrl ? -far : 0; break;
    case Qt::Key_End: columns = far, rows = ctrl ? far : 0; break;
    default: return false;
  }
  box->Move(rows, columns);
  Tell(box->FocusTarget(), QAccessible::Focus);  // said again at an edge, as tables do
  return true;
}

// Keys of a form's window while a screen reader runs: Tab and Backtab move the focus between the
// window, its paint boxes and its buttons; a box with the focus takes its navigation keys, a
// button Enter and Space. They go no further (no control, no key handler sees them); any other
// key, and every key without a screen reader, goes on as before.
class KeyNavigation : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !QAccessible::isActive()) return false;
    for (auto& [widget, entry] : Forms()) {
      if (entry.window->windowHandle() != watched) continue;
      const auto* key = static_cast<const QKeyEvent*>(event);
      const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
      if ((key->key() == Qt::Key_Tab && mods == Qt::NoModifier) ||
          (key->key() == Qt::Key_Backtab && (mods & ~Qt::ShiftModifier) == Qt::NoModifier)) {
        TabFocus(entry, key->key() == Qt::Key_Tab);
        return true;
      }
      if (entry.focusButton != nullptr) return PressFocusedButton(entry, *key);
      return entry.focus != nullptr && MoveInBox(entry, *key);
    }
    return false;
  }
};

QtMessageHandler bridgeHandler = nullptr;  // the handler in place before BridgeMessageHandler

// Qt's AT-SPI bridge hands each key to the screen reader first and waits for its answer; when a
// busy screen reader answers late, the bridge says so on standard error and delivers the key
// itself, as it would have anyway. Nothing went wrong for the user: the line is not passed on.
void BridgeMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QLatin1String("QSpiApplication::keyEventError"))) return;
  if (bridgeHandler != nullptr) bridgeHandler(type, context, text);
}

}  // namespace

void RegisterAccessibleForm(QWidget* window, TTextModel* texts, const TComponent* form) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(FormFactory);
    bridgeHandler = qInstallMessageHandler(BridgeMessageHandler);
    return true;
  }();
  static_cast<void>(factoryInstalled);
  static KeyNavigation* navigation = nullptr;
  if (navigation == nullptr && QCoreApplication::instance() != nullptr) {
    // Owned by the application, so it goes with it; installed after the forms' own key filters,
    // so it sees a key first.
    navigation = new KeyNavigation;
    navigation->setParent(QCoreApplication::instance());
    QObject::connect(navigation, &QObject::destroyed, [] { navigation = nullptr; });
    QCoreApplication::instance()->installEventFilter(navigation);
  }
  AccessibleForm& entry = Forms()[window];  // a map's entries stay where they are
  entry = AccessibleForm{window, texts, form, {}, {}, nullptr};
  // Drawing tells the model of every text; the first change after an announcement schedules the
  // next one, a moment after the handler that draws has finished: the changes of a burst of
  // presses (a script, a held key) are told once, as where they ended, rather than flooding the
  // screen reader with cells that are gone before it reads them. Until a screen reader has asked
  // for a paint box there is no one to tell: the model stays marked as changed, so that drawing
  // costs nothing more, and asking for a box clears the mark.
  texts->SetOnChange([window, &entry] {
    if (entry.boxes.empty()) return;
    QTimer::singleShot(announceDelayMs, window, [window] { Announce(window); });
  });
}

void UnregisterAccessibleForm(QWidget* window) {
  AccessibleForm* entry = FindForm(window);
  if (entry == nullptr) return;
  entry->texts->SetOnChange({});
  for (auto& [box, id] : entry->boxes) QAccessible::deleteAccessibleInterface(id);
  Forms().erase(window);
}

void ForgetAccessibleBox(const TPaintBox* box) {
  for (auto& [window, entry] : Forms()) {
    if (const auto it = entry.boxes.find(box); it != entry.boxes.end()) {
      QAccessible::deleteAccessibleInterface(it->second);
      entry.boxes.erase(it);
    }
    entry.told.erase(box);
    if (entry.focus == box) entry.focus = nullptr;
  }
}

void RegisterStatusLine(QWidget* label) {
  StatusLines().insert(label);
  // An interface made before the label became one is Qt's plain label: make it again.
  QAccessible::deleteAccessibleInterface(
      QAccessible::uniqueId(QAccessible::queryAccessibleInterface(label)));
}

namespace {

// The button being pressed while its press is told by the focus coming to it (RunPress): the
// status line's own announcement would say the message a second time.
const QWidget* pressTellsFocus = nullptr;

// The button takes the focus a screen reader follows, told under a new accessible object: a
// reader takes a focus event for the object it already follows as nothing new, and keeps what
// it gathered (Orca's flat review keeps the listing it read until the focus moves to another
// object). The reader then reads the button, and with it the message (its description).
void RefocusButton(QWidget* button) {
  AccessibleForm* entry = FindForm(button->window());
  if (entry == nullptr || !QAccessible::isActive()) return;
  if (entry->focus != nullptr) BoxInterface(*entry, entry->focus)->focused = false;
  entry->focus = nullptr;
  entry->focusButton = button;
  QAccessible::deleteAccessibleInterface(
      QAccessible::uniqueId(QAccessible::queryAccessibleInterface(button)));
  Tell(QAccessible::queryAccessibleInterface(button), QAccessible::Focus);
}

}  // namespace

// A screen reader handles the click it saw, and may take the object under the pointer as the
// one it follows, in that moment (Orca does, silently); the button is told as focused after it.
constexpr int clickSettleMs = 250;

void RunPress(QWidget* button, bool mouse, const std::function<void()>& handler) {
  const AccessibleForm* entry = FindForm(button->window());
  // A press by the action is a script's (a screen reader's own comes after its click, and is
  // dropped): it goes on holding the object it pressed through.
  const bool byKey = pressingByKey;
  if (entry == nullptr || !entry->gathered || (!mouse && !byKey) || !QAccessible::isActive()) {
    handler();
    return;
  }
  // After a click the reader may miss the new object in that race, so the status line still
  // announces the press; after a key it follows the focus event, which then says the message.
  if (byKey) pressTellsFocus = button;
  handler();
  pressTellsFocus = nullptr;
  QTimer::singleShot(byKey ? 0 : clickSettleMs, button, [button] { RefocusButton(button); });
}

// Qt's label already told the new name; a notification that shows is what screen readers speak.
void AnnounceStatusLine(QWidget* label) {
  if (pressTellsFocus != nullptr && pressTellsFocus->window() == label->window()) return;
  QAccessibleEvent shown(label, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // Qt's own announcement, where there is one, for readers that listen for it.
  QAccessibleAnnouncementEvent announcement(label, static_cast<QLabel*>(label)->text());
  QAccessible::updateAccessibility(&announcement);
#endif
}

void ForgetStatusLine(QWidget* label) { StatusLines().erase(label); }

namespace {

// The last press of a button that counted while a screen reader ran: a mouse click (where it was
// released) or an accessibility action.
struct LastClick {
  const QWidget* button = nullptr;
  QElapsedTimer when;
  QPoint at;
  bool byAction = false;
};

LastClick& Last() {
  static LastClick last;
  return last;
}

// A screen reader's fallbacks follow its first click within a second (the first attempt may take
// most of one to return); a person means a press as a new one after that.
constexpr qint64 repeatMs = 1500;
constexpr int repeatDistance = 4;
// The clicks a screen reader sent before its action and that reach the program after it come
// within a moment; a person's own click after an action press is a press of its own.
constexpr qint64 lateClickMs = 400;

}  // namespace

bool RepeatedPress(const QWidget* button, bool mouse, QPoint at) {
  if (!QAccessible::isActive() || pressingByKey) return false;
  LastClick& last = Last();
  const bool recent = last.button == button && last.when.isValid() &&
                      last.when.elapsed() < (last.byAction ? lateClickMs : repeatMs);
  // After a click: its fallbacks, a click at (nearly) the same point or the action. After an
  // action: the clicks the screen reader had sent before it and that arrive late; a second action
  // is a press of its own (a script's presses in quick succession).
  const bool near = (at - last.at).manhattanLength() <= repeatDistance;
  if (recent && (last.byAction ? mouse : !mouse || near)) return true;
  last.button = button;
  last.when.start();
  last.at = at;
  last.byAction = !mouse;
  return false;
}

void ForgetButton(const QWidget* button) {
  if (Last().button == button) Last().button = nullptr;
  for (auto& [window, entry] : Forms())
    if (entry.focusButton == button) entry.focusButton = nullptr;
}

}  // namespace platform_detail
