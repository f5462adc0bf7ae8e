/*
 * Builds the EZ Data Entry dialog and routes its keys: the off-screen key catcher, the point list
 * and the lift box all filter their key presses into Key, which nudges, estimates or moves the
 * row. SelectPoint is where the row changes; it asks MoveEzRow for the move and mirrors the result
 * into the list, the lift box and, through the hooks, the main grid. Lifts reach the lobe through
 * Write, from a nudge, an estimate or a checked typed value, and each write is passed on with
 * liftWritten. filling_ is up whenever this code changes the list, so the list's row signal
 * doesn't re-enter SelectPoint.
 */
#include "ui/acquisition/ez_entry_window.h"
#include "ui/help/help_window.h"
#include "ui/help/tip_window.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "acquisition/ez_entry.h"
#include "model/test_facts.h"
#include "shell/wheel_flow.h"
#include "ui/qt_text.h"

namespace lobrix::ui {

EzEntryWindow::EzEntryWindow(AppContext& ctx, EzGridHooks hooks, QWidget* parent)
    : QDialog(parent), ctx_(ctx), hooks_(std::move(hooks)) {
  setObjectName("frmVentrixCam");
  setWindowTitle("EZ Data Entry");
  auto* top = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  menu->addAction("Close", this, &QDialog::accept);
  menu->addAction("Help", this, [this] { ShowHelp(ctx_.folder, 510); })->setShortcut(QKeySequence(Qt::Key_F1));
  top->setMenuBar(menu);

  auto* body = new QHBoxLayout;
  points_ = new QListWidget(this);
  points_->setObjectName("lstPoints");
  points_->setMinimumWidth(150);
  points_->installEventFilter(this);
  // List indexes are 0-based and rows 1-based, so index 0 asks for row 1.
  connect(points_, &QListWidget::currentRowChanged, this, [this](int index) {
    if (!filling_) SelectPoint(index + 1);
  });
  body->addWidget(points_);
  auto* spin = new QVBoxLayout;
  auto* up = new QToolButton(this);
  up->setObjectName("spnUp");
  up->setArrowType(Qt::UpArrow);
  auto* down = new QToolButton(this);
  down->setObjectName("spnDown");
  down->setArrowType(Qt::DownArrow);
  // The buttons act and hand the keys back; Tab never parks the focus on
  // one of them, where the arrows and Insert would do nothing.
  for (QToolButton* b : {up, down}) b->setFocusPolicy(Qt::NoFocus);
  connect(up, &QToolButton::clicked, this, [this] { SelectPoint(row_ - 1); });
  connect(down, &QToolButton::clicked, this, [this] { SelectPoint(row_ + 1); });
  spin->addWidget(up);
  spin->addWidget(down);
  spin->addStretch();
  body->addLayout(spin);

  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel("Valve Lift", this));
  lift_ = new QLineEdit(this);
  lift_->setObjectName("txtLift");
  lift_->installEventFilter(this);
  right->addWidget(lift_);
  // Each button is never a default button and never takes the focus, so Enter can't press one.
  auto addButton = [&](const char* name, const char* caption, void (EzEntryWindow::*slot)()) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, slot);
    right->addWidget(b);
  };
  addButton("cmdEstimate", "Estimate Next Lift (insert)", &EzEntryWindow::Estimate);
  addButton("cmdNudgeUp", "Nudge Up >", &EzEntryWindow::NudgeUp);
  addButton("cmdNudgeDown", "Nudge Down <", &EzEntryWindow::NudgeDown);
  right->addStretch();
  body->addLayout(right);
  top->addLayout(body, 1);

  auto* hint = new QLabel(
      "You can use the Left or Right arrow keys to 'Nudge' Lifts up or down.  Use the Insert key to estimate the "
      "next Valve lift point.  Click on Help for more info.",
      this);
  hint->setWordWrap(true);
  top->addWidget(hint);

  // Off to the side, where nobody sees it: it holds the focus so that the
  // arrow and Insert keys always reach the window.
  keys_ = new QWidget(this);
  keys_->setObjectName("keyCatcher");
  keys_->setFocusPolicy(Qt::StrongFocus);
  keys_->setGeometry(-50, -50, 1, 1);
  keys_->installEventFilter(this);

  // Without a loaded test the list and the lift box are hidden, yet the rows are still filled and
  // a point selected from the current lobe.
  const bool loaded = ctx_.run.testLoaded;
  points_->setVisible(loaded);
  lift_->setVisible(loaded);
  {
    filling_ = true;
    const LobeData& lobe = ctx_.test.Current();
    for (const auto& e : EzPointEntries(lobe, static_cast<int>(WheelTypeOf(ctx_.test)))) points_->addItem(Q(e));
    filling_ = false;
  }
  // The grid's row is clamped into 1..pointCount: with 30 points a grid row of 45 starts at 30,
  // and with no points the start is row 1 all the same.
  int row = hooks_.currentRow ? hooks_.currentRow() : 1;
  SelectPoint(std::max(1, std::min(row, ctx_.test.Current().pointCount)));
  resize(430, 300);
}

void EzEntryWindow::CatchKeys() { keys_->setFocus(); }

void EzEntryWindow::SelectPoint(int row) {
  int top = hooks_.topRow ? hooks_.topRow() : 1;
  // MoveEzRow decides whether the move is allowed, whether to beep and which row the grid shows at
  // the top; a refused move leaves row_, the list and the grid as they were.
  EzRowMove m = MoveEzRow(row, ctx_.test.Current().pointCount, top);
  if (m.beep) QApplication::beep();
  if (m.moved) {
    row_ = m.row;
    filling_ = true;
    points_->setCurrentRow(row_ - 1);
    lift_->setText(Q(ctx_.test.Current().Point(row_).lift));
    filling_ = false;
    if (hooks_.selectRow) hooks_.selectRow(row_, m.topRow);
  }
  CatchKeys();
}

void EzEntryWindow::Write(const std::string& text) {
  // A lift that WriteEzLift refuses changes nothing: the box keeps its text and the grid is not
  // told.
  if (!WriteEzLift(ctx_.test, row_, text)) return;
  NoteReadingsChanged(ctx_.run.mainScreen);
  lift_->setText(Q(text));
  if (hooks_.liftWritten) hooks_.liftWritten(row_);
}

void EzEntryWindow::Nudge(bool up) {
  // row_ stays 0 until a first move succeeds; with no point selected there is no lift to nudge.
  if (row_ < 1) return;
  double inc = EzIncrement(ctx_.prefs.Item(Preferences::EzIncrement), ctx_.prefs.metric);
  EzLift r = NudgeLift(ctx_.test.Current().Point(row_).lift, inc, up ? NudgeDirection::Up : NudgeDirection::Down);
  if (r.beep) QApplication::beep();
  Write(r.text);
  CatchKeys();
}

void EzEntryWindow::NudgeUp() { Nudge(true); }
void EzEntryWindow::NudgeDown() { Nudge(false); }

void EzEntryWindow::Estimate() {
  if (row_ < 1) return;
  double inc = EzIncrement(ctx_.prefs.Item(Preferences::EzIncrement), ctx_.prefs.metric);
  EzEstimate e = EstimateNextLift(ctx_.test.Current(), row_, inc);
  if (!e.ok)
    ctx_.dialogs.Message(e.message);
  else
    Write(e.text);
  CatchKeys();
}

void EzEntryWindow::LeaveLiftBox() {
  std::string typed = lift_->text().toStdString();
  // Text unchanged since the box took the focus is neither checked nor written again.
  if (typed == previous_) return;
  LeaveCheckResult r = CheckEzLift(typed, ctx_.prefs.metric, previous_);
  // A refused value puts back the text CheckEzLift returns, warns, and keeps the focus in the box.
  if (!r.accepted) {
    lift_->setText(Q(r.text));
    ctx_.dialogs.Message(r.warning, "Warning");
    lift_->setFocus();
    return;
  }
  if (typed.empty()) return;
  previous_ = r.text;
  Write(r.text);
}

bool EzEntryWindow::Key(int key, Qt::KeyboardModifiers modifiers) {
  switch (key) {
    case Qt::Key_Left: NudgeDown(); return true;
    case Qt::Key_Right: NudgeUp(); return true;
    case Qt::Key_Insert: Estimate(); return true;
    // 0 counts only from the keypad; the 0 of the main keys is left to the widget.
    case Qt::Key_0:
      if (!(modifiers & Qt::KeypadModifier)) return false;
      Estimate();
      return true;
    case Qt::Key_Up: SelectPoint(row_ - 1); return true;
    case Qt::Key_Down: SelectPoint(row_ + 1); return true;
    default: return false;
  }
}

bool EzEntryWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lift_) {
    if (e->type() == QEvent::FocusIn) previous_ = lift_->text().toStdString();
    if (e->type() == QEvent::FocusOut) LeaveLiftBox();
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      // Enter leaves the box, and the typed lift is checked and written through FocusOut.
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        CatchKeys();
        return true;
      }
      // The moves and the estimate work from the box too, once the typed
      // lift has been checked on the way out.
      if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down || k->key() == Qt::Key_Insert) {
        CatchKeys();
        // CatchKeys has just run LeaveLiftBox through FocusOut; if the typed lift was refused the
        // focus is back in the box, and the key is swallowed so the move or estimate doesn't act
        // past the warning.
        if (focusWidget() != lift_) Key(k->key(), k->modifiers());
        return true;
      }
    }
    return QDialog::eventFilter(watched, e);
  }
  // In the point list this takes the arrow keys from the list's own navigation, so each goes
  // through SelectPoint and MoveEzRow.
  if ((watched == keys_ || watched == points_) && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (Key(k->key(), k->modifiers())) return true;
  }
  return QDialog::eventFilter(watched, e);
}

void RunEzEntry(QWidget* parent, AppContext& ctx, EzGridHooks hooks, QPoint& place) {
  EzEntryWindow w(ctx, std::move(hooks), parent);
  if (!place.isNull()) w.move(place);
  // The screen's introductory tip, once it is on the screen.
  QTimer::singleShot(0, &w, [&w, &ctx] { MaybeShowTip(&w, ctx, kTipEzEntry); });
  w.exec();
  place = w.pos();
}

}  // namespace lobrix::ui
