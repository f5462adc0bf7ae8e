// The start-up's reach into the preferences: reads "pref" and derives what
// the run keeps from it.
#pragma once

#include "shell/app_context.h"

namespace lobrix {

// Reads the preferences file into ctx.prefs and derives the history size.
void ReadStartupPreferences(AppContext& ctx);

}  // namespace lobrix
