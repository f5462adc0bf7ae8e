/*
 * Holds the File-menu text, the preparation before the graph and report menus open, and the
 * cam-file command's test check. Each works only through the AppContext it is given, and
 * PrepareOutputMenu leaves the test's changed flag as it found it.
 */
#include "shell/menu_commands.h"

#include "shell/library_flow.h"

namespace lobrix {

std::string BlankWorksheetMessage() {
  return "To print a blank worksheet, click on 'Report' at the top of the Main Screen.  Then select to make most any "
         "type of Report from the Report Options menu.  Note:  You must be currently working with a test (the name "
         "will be in brackets [] at the top of the Main Screen) to be able to click on Reports.\r\n\r\n"
         "At the Report screen, click on 'Print' at the top of the screen to bring up the Print Options menu, which "
         "will include the 'Print Blank Worksheet' options.";
}

void PrepareOutputMenu(AppContext& ctx, OutputMenu which, const std::function<void()>& writeCurrentTest) {
  ctx.analysis.ClearShownWarnings();
  // Saved so that whatever the history record or the writer does to the flag, it is put back after
  // them.
  const bool changed = ctx.test.changed;
  if (which == OutputMenu::Reports || ctx.run.testLoaded) RecordInHistory(ctx, HistoryRow::Current);
  if (writeCurrentTest) writeCurrentTest();
  ctx.test.changed = changed;
}

bool MayCreateCamFile(AppContext& ctx) {
  if (ctx.run.testLoaded) return true;
  ctx.dialogs.Message(kCamDrWithoutDataMessage);
  return false;
}

}  // namespace lobrix
