// What the program does around the Preferences window: OK with everything
// that follows from new preferences, and restarting the help tips.
#pragma once

#include <array>
#include <string>

#include "setup/preferences_form.h"
#include "shell/app_context.h"

namespace lobrix {

// Runs the OK flow on `edited`; when it goes through, the run takes the new
// history size, a converted electronics test is analysed again, and a
// failed write of "pref" is reported.
PreferencesOkResult ApplyPreferences(AppContext& ctx, Preferences& edited,
                                     const std::array<std::string, kUserLifts>& liftsBeforeUnitSwitch);

// Every one-time tip is shown again.
void RestartHelpTips(AppContext& ctx);

}  // namespace lobrix
