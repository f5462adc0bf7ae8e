// `RefreshMainScreen`: the one update of the main screen that every command
// ends with. It applies a pending lobe move, generates the specs of a
// changed hand test, writes the current-test file and decides what shows.
#pragma once

#include <functional>
#include <string>

#include "shell/app_context.h"

namespace lobrix {

// The engine calls the refresh makes (the front end and tests fill them).
struct MainScreenHooks {
  // Spec generation for a hand test (the intake and exhaust passes).
  std::function<void(AppContext&)> generateSpecs;
  // The summary of a lobe computed without changing the test.
  std::function<LobeSummary(AppContext&, int lobe)> lobeSummary;
  // Writes the current-test file; empty on success.
  std::function<std::string(AppContext&)> writeCurrentTest;
};

struct RefreshResult {
  bool busy = false;       // specs were generated and the file written
  bool testShown = false;  // frames shown; else the start message
  bool showRecordCommand = false;
  bool handButtons = false;  // Watch Cam/Follower and Generate shown
  bool handButtonsEnabled = false;
  bool followerButton = false;
  std::string followerLabel;
  bool reopenRecording = false;
  std::string startMessage;
};

void ApplyLobeStep(AppContext& ctx, MainScreenState& screen);
RefreshResult RefreshMainScreen(AppContext& ctx, MainScreenState& screen, const MainScreenHooks& hooks);

// The text shown when no test is loaded.
std::string NoTestMessage();

}  // namespace lobrix
