/*
 * Builds the Edit menu on the given menu bar and runs every command between the hooks' before and
 * after calls. The hooks are moved into one shared object that each action's closure and the
 * menu's aboutToShow handler hold, so they stay alive after this call returns. The undo and redo
 * captions and the enabled state of every entry are worked out each time the menu is about to
 * open, not when it is built.
 */
#include "ui/editing/edit_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "shell/edit_commands.h"

namespace lobrix::ui {

QMenu* AddEditMenu(QMenuBar* bar, AppContext& ctx, MainScreenState& screen, EditMenuHooks hooks) {
  QMenu* menu = bar->addMenu("&Edit");
  menu->setObjectName("mnuEdit");
  // Shared rather than copied into each closure, so every action and the aboutToShow handler use
  // the same hooks, and copyOrSwapLobes is asked the same thing at click time and at menu opening.
  auto h = std::make_shared<EditMenuHooks>(std::move(hooks));
  // The connected lambda captures h and the command by value, so a triggered action refers to none
  // of this function's locals.
  auto add = [&](const char* name, const char* caption, std::function<void()> command) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    QObject::connect(a, &QAction::triggered, menu, [h, command] {
      if (h->before) h->before();
      command();
      if (h->after) h->after();
    });
    return a;
  };
  Dialogs& d = ctx.dialogs;
  // Pointers are captured so each closure copies only an address; ctx and screen must outlive the
  // menu.
  AppContext* c = &ctx;
  MainScreenState* s = &screen;

  QAction* undo = add("mnuUndo", "&Undo", [c, s] { UndoEdit(*c, *s); });
  undo->setShortcut(QKeySequence("Ctrl+Z"));
  QAction* redo = add("mnuRedo", "&Redo", [c, s] { RedoEdit(*c, *s); });
  redo->setShortcut(QKeySequence("Ctrl+Y"));
  menu->addSeparator();

  // copyOrSwapLobes hands back the function that opens the menu, or an empty one; only a non-empty
  // result is called.
  QAction* copySwap = add("mnuCopySwap", "Copy or Swap Lobes", [h] {
    if (h->copyOrSwapLobes)
      if (auto open = h->copyOrSwapLobes()) open();
  });
  add("mnuEditRows", "Add/Delete Rows of Data", [&d] { ShowEditPointer(d, EditPointer::Rows); });
  add("mnuEditDegrees", "Adv/Ret/Delete Deg Wheel Readings", [&d] { ShowEditPointer(d, EditPointer::DegreeReadings); });
  add("mnuEditLifts", "Copy/Delete/Paste Tappet Lifts", [&d] { ShowEditPointer(d, EditPointer::Lifts); });
  menu->addSeparator();
  // Returns a closure bound to one LiftTransform, so each of the five entries below runs
  // RunLiftTransform with its own value.
  auto transform = [c, s](LiftTransform t) { return [c, s, t] { RunLiftTransform(*c, *s, t); }; };
  add("mnuToMillimeters", "Convert Lift Inches to Millimeters", transform(LiftTransform::InchesToMillimeters));
  add("mnuToInches", "Convert Lift Millimeters to Inches", transform(LiftTransform::MillimetersToInches));
  add("mnuMultiply", "Multiply Lift by a Factor", transform(LiftTransform::Multiply));
  add("mnuAdd", "Add to/Subtract from Lift", transform(LiftTransform::Add));
  add("mnuRound", "Round Off Lift", transform(LiftTransform::Round));
  add("mnuCenterlines", "Make Centerlines Equal (0 advance)", [&d] { ShowCenterlinesNotAvailable(d); });
  add("mnuMirror", "Make Mirror Image", [c, s] { RunMirrorImage(*c, *s); });

  // The undo entries name what they act on when the menu opens.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, c, s, h, undo, redo, copySwap] {
    // The "&" puts the mnemonic back on the first letter of whatever caption the shell now gives.
    undo->setText("&" + QString::fromStdString(UndoCaption(*c, *s)));
    redo->setText("&" + QString::fromStdString(RedoCaption(*c, *s)));
    // Without a test only undo and redo are of use.
    for (QAction* a : menu->actions())
      if (a != undo && a != redo) a->setEnabled(c->run.testLoaded);
    // Set after the loop so it overrides it: the entry needs a loaded test, a connected hook and a
    // non-empty function from that hook.
    copySwap->setEnabled(c->run.testLoaded && h->copyOrSwapLobes && h->copyOrSwapLobes());
  });
  return menu;
}

}  // namespace lobrix::ui
