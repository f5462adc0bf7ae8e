/*
 * Lays items out left to right at their size hints and starts a new row when the next one would
 * pass the right edge. Arrange does both the measuring for heightForWidth and the placing for
 * setGeometry, so the height reported always matches the placement. The layout owns its items and
 * deletes them in its destructor.
 */
#include "ui/flow_layout.h"

#include <QWidget>

namespace lobrix::ui {

FlowLayout::FlowLayout(QWidget* parent, int horizontalGap, int verticalGap)
    : QLayout(parent), horizontalGap_(horizontalGap), verticalGap_(verticalGap) {}

FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* FlowLayout::itemAt(int index) const {
  // Out-of-range indexes give nullptr, which is what ends the destructor's takeAt(0) loop.
  return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

// Only the width matters; Arrange measures without moving anything.
int FlowLayout::heightForWidth(int width) const { return Arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const {
  // As narrow as the widest item; the height follows from heightForWidth.
  QSize size;
  for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const { return minimumSize(); }

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect, true);
}

// Places the items row by row inside `rect`; returns the height they take.
int FlowLayout::Arrange(const QRect& rect, bool move) const {
  const QMargins m = contentsMargins();
  const QRect area = rect.marginsRemoved(m);
  int x = area.x();
  int y = area.y();
  int rowHeight = 0;
  for (QLayoutItem* item : items_) {
    // Widgets hidden within the parent take no space and leave no gap.
    if (item->widget() && !item->widget()->isVisibleTo(parentWidget())) continue;
    const QSize size = item->sizeHint();
    // The x > area.x() test keeps the first item of a row on that row even when it is wider than
    // the area. Example: width 100, gap 6, items 60 and 50 wide: the second would start at 66 and
    // end at 116, past 100, so it wraps.
    if (x > area.x() && x + size.width() > area.right() + 1) {
      x = area.x();
      y += rowHeight + verticalGap_;
      rowHeight = 0;
    }
    if (move) item->setGeometry(QRect(QPoint(x, y), size));
    x += size.width() + horizontalGap_;
    rowHeight = std::max(rowHeight, size.height());
  }
  // Counted from rect's top, so the top margin is included; with rows 20 high, gap 4 and no
  // margins, two rows give 24 + 20 = 44.
  return y + rowHeight - rect.y() + m.bottom();
}

}  // namespace lobrix::ui
