// The application context: the one current test, the preferences, the run
// state and the ports. There are no mutable globals; every screen and engine
// routine gets the context by reference, and a test builds a fresh one.
#pragma once

#include "analysis/analysis_state.h"
#include "base/clock.h"
#include "base/dialogs.h"
#include "base/program_folder.h"
#include "core/cam_test.h"
#include "setup/preferences.h"

namespace lobrix {

struct RunState {
  // Set while code (not the user) fills controls; change and leave handlers
  // do nothing while it is set.
  bool fillingControls = false;
  bool testLoaded = false;
};

struct AppContext {
  AppContext(ProgramFolder folder_, Dialogs& dialogs_, Clock& clock_)
      : folder(std::move(folder_)), dialogs(dialogs_), clock(clock_) {}

  ProgramFolder folder;
  Dialogs& dialogs;
  Clock& clock;

  CamTest test;
  Preferences prefs;
  RunState run;
  AnalysisState analysis;
};

}  // namespace lobrix
