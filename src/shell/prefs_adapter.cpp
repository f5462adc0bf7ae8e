#include "shell/prefs_adapter.h"

namespace lobrix {

void ReadStartupPreferences(AppContext& ctx) {
  ReadPreferences(ctx.folder, ctx.prefs);
  ApplyStartupDefaults(ctx.prefs);
  // The logo path lives in the configuration file, not in "pref".
  ctx.prefs.logoPath = ctx.run.config.prefsFolder;
  ctx.run.historySize = ctx.prefs.HistorySize();
}

}  // namespace lobrix
