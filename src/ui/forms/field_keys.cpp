/*
 * Makes Return, Enter and Down move focus to the next field in a list and Up to the previous one,
 * by filtering the key presses of each field. Fields are visited in the order they were added;
 * FieldsInTabOrder builds such a list from a window's focus chain, keeping only its line edits and
 * combo boxes.
 */
#include "ui/forms/field_keys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

namespace lobrix::ui {

FieldKeys::FieldKeys(std::vector<QWidget*> fields, QObject* parent) : QObject(parent) {
  for (QWidget* f : fields) Add(f);
}

void FieldKeys::Add(QWidget* field) {
  fields_.push_back(field);
  field->installEventFilter(this);
}

std::vector<QWidget*> FieldKeys::FieldsInTabOrder(QWidget* window) {
  std::vector<QWidget*> fields;
  for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
    // Widgets of other windows met in the focus chain are left out.
    if (w->window() != window) continue;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) fields.push_back(w);
  }
  return fields;
}

bool FieldKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* field = qobject_cast<QWidget*>(watched);
  auto* key = static_cast<QKeyEvent*>(event);
  // A key with any modifier but the keypad one goes on to the widget, so keypad Enter is still
  // handled here.
  if (key->modifiers() & ~Qt::KeypadModifier) return QObject::eventFilter(watched, event);
  // An open drop-down keeps its own keys.
  if (auto* list = qobject_cast<QComboBox*>(field); list && list->view()->isVisible()) return false;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down: Move(field, 1); return true;
    case Qt::Key_Up: Move(field, -1); return true;
    default: return QObject::eventFilter(watched, event);
  }
}

void FieldKeys::Move(QWidget* from, int step) {
  auto at = std::find(fields_.begin(), fields_.end(), from);
  if (at == fields_.end()) return;
  const auto count = static_cast<long>(fields_.size());
  long i = at - fields_.begin();
  for (long tries = 0; tries < count; ++tries) {
    // Wraps both ways: from the last field a step of 1 gives 0, and adding count keeps 0 - 1 from
    // going negative.
    i = (i + step + count) % count;
    QWidget* next = fields_[static_cast<size_t>(i)];
    // Hidden or disabled fields are skipped; after count tries with none found, focus stays where
    // it was.
    if (next->isVisibleTo(next->window()) && next->isEnabled()) {
      next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  }
}

}  // namespace lobrix::ui
