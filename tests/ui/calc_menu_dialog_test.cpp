// The calculation-menu dialog on the offscreen platform: the widgets follow
// the menu model and forward keys, focus changes and the first button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "base/clock.h"
#include "base/scripted_dialogs.h"
#include "shell/calc_menus.h"
#include "shell/startup.h"
#include "support/temp_dir.h"
#include "ui/calc/calc_menu_dialog.h"

namespace lobrix {
namespace {

// Fills a fresh program folder from the installation data before building the context on it; the
// hooks stay default-constructed.
struct CalcDesk {
  TempDir home;
  std::string root = home.Path("lobrix");
  ScriptedDialogs dialogs;
  FakeClock clock;
  std::unique_ptr<AppContext> ctx;
  CalcMenuHooks hooks;

  CalcDesk() {
    EXPECT_EQ(PrepareProgramFolder(root, LOBRIX_INSTALL_DATA), "");
    // Created only after PrepareProgramFolder, so the context opens a folder that is already
    // filled.
    ctx = std::make_unique<AppContext>(ProgramFolder(root), dialogs, clock);
  }
};

// Sends only a key press, with no release; sendEvent delivers it synchronously, so its effect can
// be checked on the next line.
void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

TEST(CalcMenuDialog, TimeMenuSetsTheTestTime) {
  CalcDesk d;
  // The clock's time at 12:30 pm shows up in the first output as "12:30 pm  12/13/2026".
  d.clock.now = {2026, 12, 13, 12, 30, 0};
  auto session = OpenCalcMenu(*d.ctx, CalcMenuNumber::Time, d.hooks);
  ui::CalcMenuDialog dialog(*session, d.dialogs);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Test Time and Date");
  EXPECT_EQ(dialog.FirstButton()->text(), "Use New Time");
  EXPECT_EQ(dialog.Output(1)->text(), "12:30 pm  12/13/2026");
  EXPECT_TRUE(dialog.Output(2)->isVisible());
  EXPECT_FALSE(dialog.Output(3)->isVisible());

  // Up and Down move between fields without changing a list's choice.
  QComboBox* minute = dialog.List(2);
  minute->setFocus();
  Key(minute, Qt::Key_Down);
  // The minute list was already at index 30 (minute 30); Down moves the focus and leaves the index
  // at 30.
  EXPECT_EQ(minute->currentIndex(), 30);

  dialog.List(1)->setCurrentIndex(0);
  // Setting the index alone emits no activated signal, so it is emitted by hand to make the dialog
  // recompute; index 0 of the hour list gives "1:30 pm".
  emit dialog.List(1)->activated(0);
  EXPECT_EQ(dialog.Output(1)->text(), "1:30 pm  12/13/2026");
  dialog.PressFirstButton();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Accepting stores the time and the date in two separate fields of the test.
  EXPECT_EQ(d.ctx->test.testTime, "1:30 pm");
  EXPECT_EQ(d.ctx->test.testDate, "12/13/2026");
}

// Keyboard first: the first button is the default, Enter on a focused
// button presses it, F1 is the Help button.
TEST(CalcMenuDialog, EnterAndF1ReachTheButtons) {
  CalcDesk d;
  auto session = OpenCalcMenu(*d.ctx, CalcMenuNumber::AngleDistance1, d.hooks);
  ui::CalcMenuDialog dialog(*session, d.dialogs);
  dialog.show();
  EXPECT_TRUE(dialog.FirstButton()->isDefault());
  auto* help = dialog.findChild<QPushButton*>("cmdHelp");
  auto* cancel = dialog.findChild<QPushButton*>("cmdCancel");
  ASSERT_TRUE(help && cancel);
  int helpPressed = 0;
  QObject::connect(help, &QPushButton::clicked, [&helpPressed] { ++helpPressed; });
  QShortcut* f1 = nullptr;
  // The F1 shortcut is found among the dialog's shortcut children by its key; emitting activated
  // must click Help exactly once.
  for (auto* sc : dialog.findChildren<QShortcut*>())
    if (sc->key() == QKeySequence(Qt::Key_F1)) f1 = sc;
  ASSERT_TRUE(f1);
  emit f1->activated();
  EXPECT_EQ(helpPressed, 1);
  EXPECT_TRUE(cancel->autoDefault());
  cancel->setFocus();
  // Cancel is auto-default, so Return while it has focus presses it, which rejects and hides the
  // dialog.
  Key(cancel, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
}

// No caption or list entry is cut, and every row lies inside its frame and
// the window, whatever the font does to the places made in twips.
TEST(CalcMenuDialog, NoTextIsCutAndNoRowSitsOnAFrame) {
  // The dialog is never shown here; the geometry being checked is the one set when the dialog is
  // built.
  for (CalcMenuNumber n : {CalcMenuNumber::Graph, CalcMenuNumber::Report, CalcMenuNumber::Time,
                           CalcMenuNumber::CamNumber, CalcMenuNumber::Edit, CalcMenuNumber::Operator}) {
    SCOPED_TRACE(static_cast<int>(n));
    CalcDesk d;
    auto session = OpenCalcMenu(*d.ctx, n, d.hooks);
    // Drops any dialogs recorded while the menu was opened, so only the dialog's own behaviour is
    // seen.
    d.dialogs.Clear();
    ui::CalcMenuDialog dialog(*session, d.dialogs);
    const QRect inside = dialog.rect();
    for (int r = 1; r <= session->Menu().RowCount(); ++r) {
      if (!session->Menu().Row(r).visible) continue;
      QLabel* caption = dialog.Caption(r);
      ASSERT_TRUE(caption);
      SCOPED_TRACE(caption->text().toStdString());
      // The caption's text, measured in its own font, must fit its width; the same check is made
      // on each list's size hint.
      EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->width());
      QWidget* editor = caption->buddy();
      ASSERT_TRUE(editor);
      if (auto* list = qobject_cast<QComboBox*>(editor)) {
        EXPECT_LE(list->sizeHint().width(), list->width());
      }
      for (QWidget* w : {static_cast<QWidget*>(caption), editor}) {
        EXPECT_TRUE(inside.contains(w->geometry()));
        for (int g = 1; g <= 2; ++g) {
          QGroupBox* frame = dialog.Group(g);
          if (frame->isHidden()) continue;
          const QRect f = frame->geometry();
          // A widget whose top-left corner lies inside a visible frame must also end above that
          // frame's bottom edge.
          if (w->y() >= f.top() && w->y() < f.bottom() && w->x() >= f.left() && w->x() < f.right()) {
            EXPECT_LT(w->geometry().bottom(), f.bottom()) << "frame " << g;
          }
        }
      }
    }
  }
}

TEST(CalcMenuDialog, RangeWarningPutsThePreviousTextBack) {
  CalcDesk d;
  auto session = OpenCalcMenu(*d.ctx, CalcMenuNumber::AngleDistance1, d.hooks);
  ui::CalcMenuDialog dialog(*session, d.dialogs);
  dialog.show();
  QLineEdit* a = dialog.Box(1);
  QFocusEvent in(QEvent::FocusIn);
  // The focus-in event lets the dialog remember the empty text as the value to restore.
  QApplication::sendEvent(a, &in);
  a->setText("500");
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(a, &out);
  EXPECT_EQ(d.dialogs.Messages(),
            (std::vector<std::string>{"Distance Across (a) = 500.  Value must be between -100 and  100 ."}));
  EXPECT_EQ(a->text(), "");
  EXPECT_EQ(dialog.Output(1)->text(), "");
}

TEST(CalcMenuDialog, ReportMenuShowsItsGroupsAndHidesThePassedOnRow) {
  CalcDesk d;
  auto session = OpenCalcMenu(*d.ctx, CalcMenuNumber::Report, d.hooks);
  ui::CalcMenuDialog dialog(*session, d.dialogs);
  dialog.show();
  EXPECT_EQ(dialog.Group(2)->title(), "Cylinders to Report");
  EXPECT_TRUE(dialog.Group(2)->isVisible());
  EXPECT_FALSE(dialog.List(9)->isVisible());
  // Row 9's list is hidden and row 13's box is disabled, yet both keep their places in the layout.
  EXPECT_FALSE(dialog.Box(13)->isEnabled());
  // Rows go down the window in order, inside it, above the buttons.
  for (int r = 2; r <= 13; ++r) {
    // Row 9 is hidden, so it is skipped, and row 10 is compared with row 8 instead; row 13 is a
    // box, the others are lists.
    if (r == 9) continue;
    QWidget* w = r == 13 ? static_cast<QWidget*>(dialog.Box(r)) : static_cast<QWidget*>(dialog.List(r));
    QWidget* before = r - 1 == 9 ? dialog.List(8) : dialog.List(r - 1);
    EXPECT_GT(w->y(), before->y()) << r;
    EXPECT_LT(w->geometry().bottom(), dialog.FirstButton()->y()) << r;
  }
  EXPECT_LE(dialog.FirstButton()->geometry().bottom(), dialog.height());
  // A table report disables the rows it does not use.
  const int duration = dialog.List(1)->findText("Int & Exh Duration Report");
  ASSERT_GE(duration, 0);
  dialog.List(1)->setCurrentIndex(duration);
  // As in the time menu, activated is emitted by hand; the duration report turns off row 2 and
  // leaves row 12 on.
  emit dialog.List(1)->activated(duration);
  EXPECT_FALSE(dialog.List(2)->isEnabled());
  EXPECT_TRUE(dialog.List(12)->isEnabled());
}

// The graph options open with the first field ready for the keys.
TEST(CalcMenuDialog, GraphOptionsOpenWithTheFirstFieldFocused) {
  CalcDesk d;
  auto session = OpenCalcMenu(*d.ctx, CalcMenuNumber::Graph, d.hooks);
  ui::CalcMenuDialog dialog(*session, d.dialogs);
  dialog.show();
  // Row 1 is either a list or a box depending on the menu model, so the expected focus widget is
  // chosen the same way.
  QWidget* first = session->Menu().Row(1).IsList() ? static_cast<QWidget*>(dialog.List(1))
                                                   : static_cast<QWidget*>(dialog.Box(1));
  EXPECT_EQ(dialog.focusWidget(), first);
}

}  // namespace
}  // namespace lobrix
