// The rules of the Preferences window (frmPref): its captions and lists,
// the six user lifts and the lift unit, and what OK does in order. The
// window binds these to controls.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "forms/install_data.h"
#include "model/cam_test.h"
#include "setup/preferences.h"

namespace lobrix {

struct PreferenceItemDef {
  int item = 0;
  const char* caption = "";
  std::vector<std::string> entries;
};
// Items 0 to 22 as the window shows them; item 16's list follows the unit.
std::vector<PreferenceItemDef> PreferenceItemDefs(bool metric);
std::vector<std::string> EzIncrementEntries(bool metric);
std::vector<std::string> PrintedGraphWidthEntries();

// The note under the six user lifts, in the lift unit.
std::string DefaultLiftsNote(bool metric);

// The six user lifts rewritten in the other unit when the unit list
// changes in the window.
std::array<std::string, kUserLifts> ConvertUserLifts(const std::array<std::string, kUserLifts>& lifts, bool toMetric);

// Leaving one of the six user lifts: .002 to 1.000 inch (10.000 mm).
LeaveCheckResult CheckUserLift(const std::string& typed, const std::string& previous, bool metric);

inline constexpr const char* kTipsRestartedMessage = "Info Tips will start being displayed again.";

struct PreferencesOkResult {
  bool close = false;        // false: an answer kept the window open
  bool unitChanged = false;  // the current test was converted; its history entry needs refreshing
  std::string writeError;    // "pref" could not be written (the old file stays)
};

// "OK": the alternate-location question, the unit question, then store,
// convert the current test to a new unit (the lobes of an electronic test
// named again; the caller analyses them again) and write "pref". A No
// answer puts the edited value back (the unit's No also brings back the
// user lifts as they were before the unit was switched) and keeps the
// window open. `edited` holds what the window shows; `stored` the
// preferences in force, which become `edited` when OK goes through.
PreferencesOkResult PreferencesOk(Preferences& stored, Preferences& edited,
                                  const std::array<std::string, kUserLifts>& liftsBeforeUnitSwitch,
                                  const ProgramFolder& folder, CamTest& test, Dialogs& dialogs);

}  // namespace lobrix
