// The main window's Edit menu: undo and redo, the row, degree and lift
// pointers, the lift transforms and the mirror image. Built on its own so
// the menu bar can be laid out anew around it.
#pragma once

#include <functional>

#include "shell/app_context.h"

class QMenu;
class QMenuBar;
class QWidget;

namespace lobrix::ui {

struct EditMenuHooks {
  // Before each command (the grid's edit box is committed) and after it
  // (the main screen's refresh).
  std::function<void()> before;
  std::function<void()> after;
  // "Copy or Swap Lobes": the calculation menu that copies and swaps
  // lobes. The entry is disabled while it is not connected.
  std::function<std::function<void()>()> copyOrSwapLobes;
};

QMenu* AddEditMenu(QMenuBar* bar, AppContext& ctx, MainScreenState& screen, EditMenuHooks hooks);

}  // namespace lobrix::ui
