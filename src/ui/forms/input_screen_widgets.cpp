/*
 * Builds one caption and one editor per screen control, a drop-down for list controls and a text
 * box for the rest, and keeps them in step with the test's spec values. Values flow in through
 * Fill, FillControl and RefillList, which run under the filling guard so the user-change paths
 * stay quiet. User input flows out through Choose on a list pick and through Leave when a text box
 * loses the focus; both write the spec, mark the test changed and call `changed`. The event filter
 * also puts each control's help on the help line when it gets the focus.
 */
#include "ui/forms/input_screen_widgets.h"

#include <QEvent>

#include "ui/qt_text.h"

namespace lobrix::ui {

QLabel* MakeHelpLine(QWidget* parent) {
  auto* line = new QLabel(parent);
  line->setObjectName("helpLine");
  line->setWordWrap(true);
  line->setFrameShape(QFrame::Panel);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

InputScreenControls::InputScreenControls(InputScreen& screen, CamTest& test, Dialogs& dialogs, QLabel* helpLine,
                                         QWidget* parent)
    : QObject(parent), screen_(screen), test_(test), dialogs_(dialogs), helpLine_(helpLine) {
  // Index i is the control's position on the screen, and captions_, editors_ and choices_ are each
  // pushed once per control, so the same index works in all three.
  for (int i = 0; i < screen_.Count(); ++i) {
    const ScreenControl& c = screen_.Control(i);
    auto* caption = new QLabel(Q(c.def.name), parent);
    QWidget* editor = nullptr;
    if (c.kind == ControlKind::List) {
      auto* list = new QComboBox(parent);
      // activated comes only from a user pick, so setCurrentIndex calls made while filling never
      // reach Choose.
      connect(list, &QComboBox::activated, this, [this, i](int index) { Choose(i, index); });
      editor = list;
    } else {
      auto* box = new QLineEdit(parent);
      // textEdited fires for typing and not for setText, and the filling_ check keeps an edit
      // during a fill from marking the test changed.
      connect(box, &QLineEdit::textEdited, this, [this] {
        if (!filling_) test_.MarkChanged();
      });
      editor = box;
    }
    editor->setObjectName(QString("spec_%1_%2").arg(c.spec.menu).arg(c.spec.item));
    // Lets eventFilter see the focus changes of every editor.
    editor->installEventFilter(this);
    caption->setBuddy(editor);
    captions_.push_back(caption);
    editors_.push_back(editor);
    // -1 stands for no choice yet; FillControl stores the real index.
    choices_.push_back(-1);
  }
  // Runs only after every editor exists. RefillList returns at once for text boxes, so they stay
  // empty until Fill or FillControl runs.
  for (int i = 0; i < screen_.Count(); ++i) RefillList(i);
}

QLineEdit* InputScreenControls::Box(int control) const { return qobject_cast<QLineEdit*>(Editor(control)); }
QComboBox* InputScreenControls::List(int control) const { return qobject_cast<QComboBox*>(Editor(control)); }

void InputScreenControls::RefillList(int control) {
  QComboBox* list = List(control);
  if (!list) return;
  FillingControls guard(filling_);
  list->clear();
  for (const auto& e : screen_.Control(control).entries) list->addItem(Q(e));
  FillControl(control);
}

void InputScreenControls::Fill() {
  FillingControls guard(filling_);
  for (int i = 0; i < screen_.Count(); ++i) {
    Caption(i)->setText(Q(screen_.Control(i).def.name));
    FillControl(i);
  }
}

void InputScreenControls::FillControl(int control) {
  FillingControls guard(filling_);
  const std::string& value = test_.Spec(screen_.Control(control).spec);
  if (QComboBox* list = List(control)) {
    // The stored spec text becomes the drop-down index. It is also kept in choices_, so Choose can
    // tell a real change and can put this index back on a veto.
    int choice = screen_.ListChoice(control, value);
    list->setCurrentIndex(choice);
    choices_[static_cast<size_t>(control)] = choice;
  } else {
    // A value the spec table counts as blank shows as an empty box.
    Box(control)->setText(SpecTable::IsBlankText(value) ? QString() : Q(value));
  }
}

int InputScreenControls::ControlOf(QObject* editor) const {
  for (size_t i = 0; i < editors_.size(); ++i)
    if (editors_[i] == editor) return static_cast<int>(i);
  return -1;
}

bool InputScreenControls::eventFilter(QObject* watched, QEvent* event) {
  int control = ControlOf(watched);
  if (control >= 0 && event->type() == QEvent::FocusIn) {
    if (helpLine_) helpLine_->setText(Q(screen_.HelpLine(control)));
    // The text on entry is kept, so Leave can skip the check when nothing was typed.
    if (QLineEdit* box = Box(control)) screen_.Control(control).previous = box->text().toStdString();
  } else if (control >= 0 && event->type() == QEvent::FocusOut && Box(control) && !filling_) {
    Leave(control);
  }
  return QObject::eventFilter(watched, event);
}

void InputScreenControls::Leave(int control) {
  QLineEdit* box = Box(control);
  std::string typed = box->text().toStdString();
  // Unchanged text runs no check and writes nothing.
  if (typed == screen_.Control(control).previous) return;
  LeaveCheckResult r = screen_.Leave(control, typed);
  {
    FillingControls guard(filling_);
    // The box shows the text the check returned, accepted or not. It is set under the guard, so a
    // focus-out during it is not checked again.
    box->setText(Q(r.text));
  }
  // On rejection previous keeps its old value, so the next focus-out checks the text again. The
  // focus goes back to the box only when it is enabled.
  if (!r.accepted) {
    dialogs_.Message(r.warning, "Warning");
    if (box->isEnabled()) box->setFocus();
    return;
  }
  screen_.Control(control).previous = r.text;
  test_.SetSpec(screen_.Control(control).spec, r.text);
  test_.MarkChanged();
  if (changed) changed(control);
}

void InputScreenControls::Choose(int control, int index) {
  if (filling_) return;
  // A reference into choices_, so an accepted pick is stored in place.
  int& previous = choices_[static_cast<size_t>(control)];
  if (index == previous) return;
  // A veto puts the earlier index back under the guard, so no change is stored or reported.
  if (allowChoice && !allowChoice(control, previous, index)) {
    FillingControls guard(filling_);
    List(control)->setCurrentIndex(previous);
    return;
  }
  previous = index;
  // The spec holds the list index as decimal text: the third entry is stored as "2".
  test_.SetSpec(screen_.Control(control).spec, std::to_string(index));
  test_.MarkChanged();
  if (changed) changed(control);
}

}  // namespace lobrix::ui
