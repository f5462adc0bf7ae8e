// The main screen's ways into the degree-wheel screen and EZ Data Entry:
// the Watch Cam/Follower and Show/Hide Degree Wheel buttons, the Find TDC
// menu, and what the main screen notes after either window changed a
// reading.
#pragma once

#include <string>

#include "shell/app_context.h"

namespace lobrix {

enum class WatchCamAction {
  OpenEzEntry,
  OpenGenerate,  // no degree column yet and the user wants one now
  Nothing,
};
// Watch Cam/Follower: EZ Data Entry needs the degree column; without one
// the user is asked whether to generate it first.
WatchCamAction ClickWatchCam(AppContext& ctx);

// The Find TDC menu: true when the screen opens; a test measured with the
// electronics gets the message instead.
bool FindTdcAllowed(AppContext& ctx);

// Show/Hide Degree Wheel.
void ToggleShowWheel(MainScreenState& screen);
std::string ShowWheelCaption(const MainScreenState& screen);

// Where the main screen's wheel sketch points: the stored degree of the
// grid row, -1 when the row has none.
double WheelSketchPointer(const CamTest& test, int row);

// A reading changed by the wheel screen or EZ entry: the next refresh
// generates the specs again.
void NoteReadingsChanged(MainScreenState& screen);

}  // namespace lobrix
