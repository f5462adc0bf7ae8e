// The application context: the one current test, the preferences, the run
// state and the ports. There are no mutable globals; every screen and engine
// routine gets the context by reference, and a test builds a fresh one.
#pragma once

#include "analysis/lobe_analysis.h"
#include "base/clock.h"
#include "base/dialogs.h"
#include "base/program_folder.h"
#include "base/version.h"
#include "files/config_file.h"
#include "files/test_file.h"
#include "forms/tips.h"
#include "interchange/cam_file_import.h"
#include "model/cam_test.h"
#include "setup/preferences.h"
#include "setup/test_setup.h"
#include "shell/main_screen_state.h"
#include "shell/output_menu_memory.h"

namespace lobrix {

struct RunState {
  // Set while code (not the user) fills controls; change and leave handlers
  // do nothing while it is set.
  bool fillingControls = false;
  // A test is loaded and valid; saved in the configuration file.
  bool testLoaded = false;
  // The user level "Beginner User"; saved in the configuration file.
  bool beginnerMode = false;
  // The one-time start-up work has run.
  bool startupDone = false;
  // Times the main window became active in this run, counted up to 100.
  int activeCount = 0;
  // Iterations of an empty loop that fit in 0.6 seconds, measured once.
  long long speedCount = 0;
  // The fixed part of the main window's title.
  std::string productTitle = "  Tervane " + ProductName();
  // The settings carried from one run to the next (testLoaded and
  // beginnerMode above are the live copies of theirs).
  Configuration config;
  ViewerPaths viewerPaths;
  bool beginnerHelpShown = false;
  bool warningShown = false;
  // The hint on leaving the manual's viewer is given once per run.
  bool manualHintShown = false;
  // The main screen's state (tabs, pending lobe move, the edited cell).
  MainScreenState mainScreen;
  // Preferences item 2 derives it: 25 x (item + 1) history slots.
  int historySize = 25;
  // The Test/Cam setup's advice given once per run.
  SetupRunFlags setupFlags;
  // A cam file of another program opened by name, waiting for the cam-file
  // menu to make it a test.
  std::optional<CamFileSource> pendingCamFile;
  // The one-time tips' state beside their flags (the flags are in config).
  TipRunState tips;
  // The graph and report menus' type texts and cylinder lists.
  OutputMenuMemory outputMenus;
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

  // The parts each subsystem takes: no routine below the shell sees the
  // whole context.
  operator TestFileContext() { return {test, folder, prefs, dialogs}; }
  operator AnalysisContext() { return {test, prefs, analysis, dialogs}; }
};

}  // namespace lobrix
