/*
 * Backs the main screen's degree-wheel buttons and the Find TDC menu. Decisions are returned to
 * the caller, which opens the windows, and readings changed elsewhere are flagged in
 * MainScreenState for the next refresh to pick up.
 */
#include "shell/wheel_flow.h"

#include <cmath>

#include "acquisition/find_tdc.h"
#include "base/text.h"
#include "model/test_facts.h"

namespace lobrix {

namespace {

bool HasDegreeColumn(const LobeData& lobe) {
  // Rows run from 1 to pointCount; a degree made only of blanks does not count.
  for (int i = 1; i <= lobe.pointCount; ++i)
    if (!Trim(lobe.Point(i).degree).empty()) return true;
  return false;
}

}  // namespace

WatchCamAction ClickWatchCam(AppContext& ctx) {
  if (HasDegreeColumn(ctx.test.Current())) return WatchCamAction::OpenEzEntry;
  Answer a = ctx.dialogs.Question(
      "The program will not let you enter Valve Lift data until you first 'Generate Degree Wheel Readings'.  Do you "
      "want to do this now?",
      "Generate Degree Wheel Readings First ?", QuestionButtons::YesNo, Answer::Yes);
  return a == Answer::Yes ? WatchCamAction::OpenGenerate : WatchCamAction::Nothing;
}

bool FindTdcAllowed(AppContext& ctx) {
  if (!IsElectronicsTest(ctx.test)) return true;
  ctx.dialogs.Message(ElectronicsFindTdcMessage(ctx.test));
  return false;
}

void ToggleShowWheel(MainScreenState& screen) { screen.showWheel = !screen.showWheel; }

std::string ShowWheelCaption(const MainScreenState& screen) {
  return screen.showWheel ? "Hide Degree Wheel" : "Show Degree Wheel";
}

double WheelSketchPointer(const CamTest& test, int row) {
  const LobeData& lobe = test.Current();
  // Out-of-range rows and blank degrees both give -1, which no wrapped degree in 0 to 360 can
  // equal.
  if (row < 1 || row > lobe.pointCount) return -1;
  const std::string& text = lobe.Point(row).degree;
  if (Trim(text).empty()) return -1;
  double v = ParseLeadingNumber(text);
  // fmod keeps the sign of its input, so a negative result is moved up: -30 gives 330, 725 gives
  // 5.
  v = std::fmod(v, 360);
  return v < 0 ? v + 360 : v;
}

void NoteReadingsChanged(MainScreenState& screen) { screen.specsChanged = true; }

}  // namespace lobrix
