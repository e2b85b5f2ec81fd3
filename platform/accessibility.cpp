// Screen readers' view of a form: the window, each paint box as a table of the texts it shows, and change events.
#include "platform/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/dispatch.h"
#include "platform/qt_bridge.h"

namespace platform_detail {
namespace {

class BoxAccessible;
class LineAccessible;

// What the accessibility layer keeps of a form: the interfaces of its paint boxes, made when a
// screen reader first asks for them, and what each box showed when it was last announced.
struct AccessibleForm {
  QWidget* window;
  TTextModel* texts;
  const TComponent* form;
  std::map<const TPaintBox*, QAccessible::Id> boxes;
  std::map<const TPaintBox*, TTextGrid> told;
};

std::map<const QObject*, AccessibleForm>& Forms() {
  static std::map<const QObject*, AccessibleForm> forms;  // by the form's widget
  return forms;
}

// The form's paint boxes, in creation order.
std::vector<const TPaintBox*> PaintBoxes(const AccessibleForm& entry) {
  std::vector<const TPaintBox*> boxes;
  for (const TComponent* c : entry.form->Components())
    if (const auto* box = dynamic_cast<const TPaintBox*>(c)) boxes.push_back(box);
  return boxes;
}

AccessibleForm* FindForm(const QObject* widget) {
  auto& forms = Forms();
  const auto it = forms.find(widget);
  return it == forms.end() ? nullptr : &it->second;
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

template <class Ids>
int IndexOf(const Ids& ids, const QAccessibleInterface* child) {
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (ids[i] != 0 && QAccessible::accessibleInterface(ids[i]) == child)
      return static_cast<int>(i);
  return -1;
}

QRect OnScreen(const QWidget* widget, const QRect& client) {
  if (widget == nullptr) return {};
  return QRect(widget->mapToGlobal(client.topLeft()), client.size());
}

// A cell of a box's table: the texts of one line in one column.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
  CellAccessible(const LineAccessible* line, int column) : line_(line), column_(column) {}

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.readOnly = true;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                : nullptr;
  }

  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override;
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override;

private:
  const LineAccessible* line_;
  int column_;
};

// A row of a box's table: one line of its texts. Its name is the line as one text; its
// description is what the box's DescribeLine makes of it.
class LineAccessible : public QAccessibleInterface {
public:
  LineAccessible(const BoxAccessible* box, int index) : box_(box), index_(index) {}
  ~LineAccessible() override {
    for (QAccessible::Id cell : cells_) QAccessible::deleteAccessibleInterface(cell);
  }

  const BoxAccessible* Box() const { return box_; }
  int Index() const { return index_; }
  // The line as the box shows it now; false if the box has no such line any more.
  bool Read(TTextGrid::Line& line, std::vector<int>& columns) const;
  CellAccessible* Cell(int column) const {
    if (column < 0 || column >= childCount()) return nullptr;
    if (cells_.size() <= static_cast<std::size_t>(column)) cells_.resize(column + 1, 0);
    return Kept<CellAccessible>(&cells_[column], [&] { return new CellAccessible(this, column); });
  }

  // A row lives until its box's content changes (then it goes, see DropLines); a line that has
  // meanwhile left the box reads as empty.
  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int index) const override { return Cell(index); }
  int childCount() const override {
    TTextGrid::Line line;
    std::vector<int> columns;
    return Read(line, columns) ? static_cast<int>(line.cells.size()) : 0;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return IndexOf(cells_, child);
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i)
      if (Cell(i)->rect().contains(x, y)) return Cell(i);
    return nullptr;
  }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::Row; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.readOnly = true;
    return s;
  }

private:
  const BoxAccessible* box_;
  int index_;
  mutable std::vector<QAccessible::Id> cells_;
};

// A paint box as a table of the lines of text it shows, read from the form's text model each time
// a screen reader asks, so that it always says what the pixels show.
class BoxAccessible : public QAccessibleInterface, public QAccessibleTableInterface {
public:
  BoxAccessible(QWidget* window, const TTextModel* texts, const TPaintBox* box)
      : window_(window), texts_(texts), box_(box) {}
  ~BoxAccessible() override { DropLines(false); }

  // What the box shows now; read again only after the model changed.
  const TTextGrid& Grid() const {
    if (!haveGrid_ || gridVersion_ != texts_->Version()) {
      grid_ = texts_->Grid(box_->Left(), box_->Top(), box_->Left() + box_->Width(),
                           box_->Top() + box_->Height());
      gridVersion_ = texts_->Version();
      haveGrid_ = true;
    }
    return grid_;
  }
  const TPaintBox& Box() const { return *box_; }
  QWidget* Widget() const { return window_; }
  // The box's content changed: rows and cells read so far are gone, so that no screen reader
  // keeps the text of a line that is no longer there under the old object.
  // With `tell`, each row says it goes before it does.
  void DropLines(bool tell) {
    for (QAccessible::Id line : lines_) {
      if (QAccessibleInterface* iface = QAccessible::accessibleInterface(line); iface && tell) {
        QAccessibleEvent gone(iface, QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&gone);
      }
      QAccessible::deleteAccessibleInterface(line);
    }
    lines_.clear();
  }
  LineAccessible* Line(int index) const {
    if (index < 0 || index >= rowCount()) return nullptr;
    if (lines_.size() <= static_cast<std::size_t>(index)) lines_.resize(index + 1, 0);
    return Kept<LineAccessible>(&lines_[index], [&] { return new LineAccessible(this, index); });
  }

  bool isValid() const override { return true; }  // it goes with its box
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return Widget() != nullptr ? Widget()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return Widget() != nullptr ? QAccessible::queryAccessibleInterface(Widget()) : nullptr;
  }
  QAccessibleInterface* child(int index) const override { return Line(index); }
  int childCount() const override { return rowCount(); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return IndexOf(lines_, child);
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < rowCount(); ++i)
      if (Line(i)->rect().contains(x, y)) return Line(i);
    return nullptr;
  }
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return {};
    return ToQString(box_->AccessibleName.empty() ? box_->Name() : box_->AccessibleName);
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    return OnScreen(Widget(), QRect(box_->Left(), box_->Top(), box_->Width(), box_->Height()));
  }
  QAccessible::Role role() const override { return QAccessible::Table; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.readOnly = true;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                            : nullptr;
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    LineAccessible* line = Line(row);
    return line != nullptr ? line->Cell(column) : nullptr;
  }
  int selectedCellCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QString columnDescription(int) const override { return {}; }
  QString rowDescription(int row) const override {
    LineAccessible* line = Line(row);
    return line != nullptr ? line->text(QAccessible::Description) : QString();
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
  QWidget* window_;
  const TTextModel* texts_;
  const TPaintBox* box_;
  mutable std::vector<QAccessible::Id> lines_;
  mutable TTextGrid grid_;
  mutable unsigned long gridVersion_ = 0;
  mutable bool haveGrid_ = false;
};

bool LineAccessible::Read(TTextGrid::Line& line, std::vector<int>& columns) const {
  const TTextGrid& grid = box_->Grid();
  if (index_ >= static_cast<int>(grid.lines.size())) return false;
  line = grid.lines[index_];
  columns = grid.columns;
  return true;
}

QWindow* LineAccessible::window() const { return box_->window(); }
QAccessibleInterface* LineAccessible::parent() const { return const_cast<BoxAccessible*>(box_); }

QString LineAccessible::text(QAccessible::Text t) const {
  TTextGrid::Line line;
  std::vector<int> columns;
  if (!Read(line, columns)) return {};
  std::vector<TTextCell> cells;
  for (std::size_t c = 0; c < line.cells.size(); ++c)
    if (!line.cells[c].empty()) cells.push_back({columns[c], line.cells[c]});
  if (t == QAccessible::Name) {
    // The line as one text, its cells two blanks apart as they stand apart on the screen.
    std::string joined;
    for (const TTextCell& cell : cells) joined += (joined.empty() ? "" : "  ") + cell.text;
    return ToQString(joined);
  }
  if (t == QAccessible::Description && box_->Box().DescribeLine) {
    std::string description;
    Dispatch([&] { description = box_->Box().DescribeLine(index_, cells); });
    return ToQString(description);
  }
  return {};
}

QRect LineAccessible::rect() const {
  TTextGrid::Line line;
  std::vector<int> columns;
  if (!Read(line, columns)) return {};
  const TPaintBox& box = box_->Box();
  return OnScreen(box_->Widget(),
                  QRect(box.Left(), box.Top() + line.top, box.Width(), line.bottom - line.top));
}

bool CellAccessible::isValid() const { return column_ < line_->childCount(); }
QWindow* CellAccessible::window() const { return line_->window(); }
QAccessibleInterface* CellAccessible::parent() const { return const_cast<LineAccessible*>(line_); }
int CellAccessible::rowIndex() const { return line_->Index(); }
QAccessibleInterface* CellAccessible::table() const {
  return const_cast<BoxAccessible*>(line_->Box());
}

QString CellAccessible::text(QAccessible::Text t) const {
  TTextGrid::Line line;
  std::vector<int> columns;
  if (t != QAccessible::Name || !line_->Read(line, columns) ||
      column_ >= static_cast<int>(line.cells.size()))
    return {};
  return ToQString(line.cells[column_]);
}

QRect CellAccessible::rect() const {
  TTextGrid::Line line;
  std::vector<int> columns;
  if (!line_->Read(line, columns) || column_ >= static_cast<int>(columns.size())) return {};
  // The column reaches from its left edge to the next column's, or to the box's right edge.
  const TPaintBox& box = line_->Box()->Box();
  const int right =
      column_ + 1 < static_cast<int>(columns.size()) ? columns[column_ + 1] : box.Width();
  return OnScreen(line_->Box()->Widget(), QRect(box.Left() + columns[column_], box.Top() + line.top,
                                                right - columns[column_], line.bottom - line.top));
}

// The interface of a box, made when a screen reader first asks for it. From then on changes to
// the form's texts are announced; what the box shows at that moment the reader is about to read.
BoxAccessible* BoxInterface(AccessibleForm& entry, const TPaintBox* box) {
  return Kept<BoxAccessible>(&entry.boxes[box], [&] {
    auto* iface = new BoxAccessible(entry.window, entry.texts, box);
    entry.told[box] = iface->Grid();
    entry.texts->Announced();
    return iface;
  });
}

// The window: named by its caption (Qt's own reading of a window), its paint boxes first, in
// creation order, then the labels and buttons as Qt presents them.
class FormAccessible : public QAccessibleWidget {
public:
  explicit FormAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}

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

private:
  int Boxes() const {
    const AccessibleForm* entry = FindForm(widget());
    return entry != nullptr ? static_cast<int>(PaintBoxes(*entry).size()) : 0;
  }
};

QAccessibleInterface* FormFactory(const QString&, QObject* object) {
  if (object == nullptr || !object->isWidgetType() || FindForm(object) == nullptr) return nullptr;
  return new FormAccessible(static_cast<QWidget*>(object));
}

// After drawing: each box whose texts differ from what it last told says that its content
// changed, as its old rows removed and its new rows added (screen readers then read it again).
// Rows rather than one reorder of the table: Qt 6.4's bridge sends a reorder with a signature
// AT-SPI clients reject.
void Announce(const QObject* widget) {
  AccessibleForm* entry = FindForm(widget);
  if (entry == nullptr) return;
  entry->texts->Announced();
  for (const TPaintBox* box : PaintBoxes(*entry)) {
    BoxAccessible* iface = BoxInterface(*entry, box);
    TTextGrid grid = iface->Grid();
    TTextGrid& told = entry->told[box];
    if (grid == told) continue;
    told = std::move(grid);
    iface->DropLines(true);
    for (int row = 0; row < iface->rowCount(); ++row) {
      QAccessibleEvent added(iface->Line(row), QAccessible::ObjectCreated);
      QAccessible::updateAccessibility(&added);
    }
  }
}

}  // namespace

void RegisterAccessibleForm(QWidget* window, TTextModel* texts, const TComponent* form) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(FormFactory);
    return true;
  }();
  static_cast<void>(factoryInstalled);
  AccessibleForm& entry = Forms()[window];  // a map's entries stay where they are
  entry = AccessibleForm{window, texts, form, {}, {}};
  // Drawing tells the model of every text; the first change after an announcement schedules the
  // next one, after the handler that draws has finished. Until a screen reader has asked for a
  // paint box there is no one to tell: the model stays marked as changed, so that drawing costs
  // nothing more, and asking for a box clears the mark.
  texts->SetOnChange([window, &entry] {
    if (entry.boxes.empty()) return;
    QMetaObject::invokeMethod(
        window, [window] { Announce(window); }, Qt::QueuedConnection);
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
  }
}

}  // namespace platform_detail
