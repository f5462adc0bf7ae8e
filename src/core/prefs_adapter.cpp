/*
 * Sets the run state's history size to 25 at startup.
 */
#include "core/prefs_adapter.h"

namespace lobrix {

void ReadStartupPreferences(AppContext& ctx) {
  ctx.run.historySize = 25;
}

}  // namespace lobrix
