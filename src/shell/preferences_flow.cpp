/*
 * Wraps the Preferences window's OK flow and the tip reset; ApplyPreferences runs PreferencesOk
 * and, only when that closes the window, carries the result into the run state.
 */
#include "shell/preferences_flow.h"

#include "analysis/make_output.h"
#include "model/test_facts.h"

namespace lobrix {

PreferencesOkResult ApplyPreferences(AppContext& ctx, Preferences& edited,
                                     const std::array<std::string, kUserLifts>& liftsBeforeUnitSwitch) {
  PreferencesOkResult r = PreferencesOk(ctx.prefs, edited, liftsBeforeUnitSwitch, ctx.folder, ctx.test, ctx.dialogs);
  // A refused OK returns before anything is applied, so the run keeps its old history size.
  if (!r.close) return r;
  ctx.run.historySize = ctx.prefs.HistorySize();
  if (r.unitChanged && IsElectronicsTest(ctx.test)) SummarizeAllLobes(ctx);
  if (!r.writeError.empty()) ctx.dialogs.Message("The preferences could not be saved: " + r.writeError);
  return r;
}

void RestartHelpTips(AppContext& ctx) {
  ctx.run.config.tipFlags.fill(0);
  ctx.dialogs.Message(kTipsRestartedMessage);
}

}  // namespace lobrix
